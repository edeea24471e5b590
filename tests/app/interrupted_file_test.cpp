// Export Data and Import Data on a share that interrupts their calls (a signal
// on a share mounted with NFS's intr, CIFS, sshfs): a call interrupted once is
// made again, and the file is saved or read with nothing said. One interrupted
// every time is asked again until the player is told that the file does not
// answer; a rename the share was handed is asked again at a slow pace after
// that, and given up after the bound, said in red and on the console.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/qt_services.h"
#include "failing_file_system.h"
#include "file_dialog_window.h"
#include "interruption_clock.h"
#include "share/buildtext.h"

namespace app {
namespace {

using F = testing::FailingFileSystem;
using testing::FileDialogWindow;
using testing::waitUntil;

class InterruptedFile : public FileDialogWindow {
protected:
    // The window, its file calls told as not answering after 300 ms, and its red bars noted.
    void open(F& disk) {
        begin();
        snacks.clear();
        logs.clear();
        application->services().fileAnswerMs = 300;
        application->services().fileAnswer = [&disk] {
            return std::optional<QString>(QString::fromStdString(disk.path("old.txt")));
        };
        application->services().watch.snack = [this](const std::string& text, view::SnackKind kind) {
            if (kind == view::SnackKind::Error) snacks.push_back(text);
        };
    }
    // No file call on its way that the player waits for.
    bool idle() { return application->services().fileWorkInFlight() == 0; }
    std::vector<std::string> snacks;
};

TEST_F(InterruptedFile, AnExportInterruptedOnceIsSavedAndOneInterruptedEveryTimeIsGivenUpAndSaidSo) {
    struct Case {
        const char* name;
        F::Faults faults;
        std::vector<const char*> snacks;  // %1: the file
        const char* log;                  // "" for none; %1: the file
    };
    const char* const notAnswering =
        "Error: could not save %1: the file does not answer. The old file is kept as it was";
    const Case cases[] = {
        {"the create once", {.failCalls = F::kCreate, .callErrors = 1}, {}, ""},
        {"a write once", {.failCalls = F::kWrite, .callErrors = 1}, {}, ""},
        {"the sync once", {.failCalls = F::kFsync, .callErrors = 1}, {}, ""},
        {"the rename once", {.failCalls = F::kRename, .callErrors = 1}, {}, ""},
        {"the create every time", {.failCalls = F::kCreate}, {notAnswering}, ""},
        {"the rename every time",
         {.failCalls = F::kRename},
         {"Error: could not save %1: the file does not answer; it may still be written when it answers",
          "Error: could not save %1: Interrupted system call. The old file is kept as it was"},
         "cannot save %1: Interrupted system call. The old file is kept as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F disk("old", c.faults);
        REQUIRE_MOUNT(disk);
        const QString path = QString::fromStdString(disk.path("old.txt"));
        testing::HeldInterruptions clock;
        open(disk);
        press("exportdata");
        ASSERT_TRUE(waitUntil([&] { return item("replace") != nullptr; }));
        press("replace");
        // The bound runs once the player has been told.
        ASSERT_TRUE(waitUntil([&] { return !snacks.empty() || idle(); }, 30000));
        clock.letGo();
        ASSERT_TRUE(waitUntil([&] { return snacks.size() == c.snacks.size() && idle(); }, 30000)) << snacks.size();
        std::vector<std::string> said;
        for (const char* s : c.snacks) said.push_back(QString::fromUtf8(s).arg(path).toStdString());
        EXPECT_EQ(snacks, said);
        if (*c.log) {
            EXPECT_NE(std::find(logs.begin(), logs.end(), QString::fromUtf8(c.log).arg(path).toStdString()),
                      logs.end());
        }
        EXPECT_GT(disk.callsFailed(), 0);
        EXPECT_EQ(
            disk.files(),
            (std::map<std::string, std::string>{{"old.txt", c.snacks.empty() ? share::buildText(state()) : "old"}}));
    }
}

TEST_F(InterruptedFile, AnImportInterruptedOnceIsReadAndOneInterruptedEveryTimeIsGivenUpWhenThePlayerIsTold) {
    struct Case {
        const char* name;
        F::Faults faults;
        const char* snack;  // "" for none; %1: the file
    };
    const Case cases[] = {
        {"the open once", {.failCalls = F::kOpen, .callErrors = 1}, ""},
        {"a read once", {.failCalls = F::kRead, .callErrors = 1}, ""},
        {"the open every time", {.failCalls = F::kOpen}, "Error: could not read %1: the file does not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F disk(testing::buildOf("yelan"), c.faults);
        REQUIRE_MOUNT(disk);
        const QString path = QString::fromStdString(disk.path("old.txt"));
        open(disk);
        ASSERT_NE(state().currentcharacter, "yelan");
        press("importdata");
        ASSERT_TRUE(waitUntil(
            [&] { return idle() && (*c.snack ? !snacks.empty() : state().currentcharacter == "yelan"); }, 30000));
        EXPECT_EQ(snacks, *c.snack ? std::vector<std::string>{QString::fromUtf8(c.snack).arg(path).toStdString()}
                                   : std::vector<std::string>{});
        EXPECT_GT(disk.callsFailed(), 0);
    }
}

}  // namespace
}  // namespace app
