// The driver lets time pass as the window does: what work on other threads
// answers between a script's lines (a store's late read, a held save that
// lands) is taken and told at its next line, or at once while the driver waits
// for that line, as a player sees it the moment it comes.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "file_helpers.h"
#include "mounts.h"
#include "stalled_fs.h"

namespace app {
namespace {

constexpr int kSafetyMs = 300000;  // only ends a wait on a driver or a share that hangs

// Until `what` holds, this thread's event loop left alone: what the window is
// sent meanwhile stays queued for the script's next line.
bool withoutEvents(const std::function<bool()>& what) {
    for (int waited = 0; !what() && waited < kSafetyMs; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return what();
}

std::string withFile(const char* form, const std::string& file) {
    return QString::fromUtf8(form).arg(QString::fromStdString(file)).toStdString();
}

const char* const kReadYet =
    "snack error: Error: could not read the settings %1 yet: the file does not answer. The defaults are used until it "
    "answers; the language and character you pick are saved then\n";
const char* const kReadLate = "log: settings: %1 answered late: what it holds is used\n";
const char* const kReadBar = "snack plain: The file answered: the settings %1 are read\n";

// The store's read answers after the window has started with the defaults:
// the next line takes it, a read as well as a rest, before it does its own
// work, with the console's line and the bar that say so.
TEST(DriveTime, AStoresLateAnswerIsTakenAtTheScriptsNextLine) {
    testing::qtApp();
    for (const char* next : {"get currentcharacter", "rest 10"}) {
        SCOPED_TRACE(next);
        testing::StalledFileSystem share("[General]\nlocale=en\nselectedThemeId=3\n", kSafetyMs);
        REQUIRE_MOUNT(share);
        std::ostringstream out;
        drive::Options options;
        options.settingsFile = QString::fromStdString(share.file());
        drive::Lines lines(out, options);
        ASSERT_EQ(lines.line("size 992 700"), "");
        ASSERT_EQ(lines.line("get currentcharacter"), "");
        ASSERT_NE(out.str().find(withFile(kReadYet, share.file()) + "currentcharacter=ganyu\n"), std::string::npos)
            << out.str();
        ASSERT_TRUE(withoutEvents([&] { return share.readsAsked() > 0; }));
        share.answerReads();
        // Its answer is in the window's queue.
        ASSERT_TRUE(withoutEvents([&] { return share.readersEnded(); }));
        const std::size_t before = out.str().size();
        ASSERT_EQ(lines.line(next), "");
        const std::string after = out.str().substr(before);
        EXPECT_NE(after.find(withFile(kReadLate, share.file())), std::string::npos) << after;
        EXPECT_NE(after.find(withFile(kReadBar, share.file())), std::string::npos) << after;
        ASSERT_EQ(lines.line("get currentcharacter"), "");
        EXPECT_TRUE(out.str().ends_with("currentcharacter=raiden\n")) << out.str();
    }
}

// The driver waiting for its script's next line goes on as the window does:
// a store's read, or a save, that the share held answers meanwhile and is
// told at once, with no line sent; `wait` returned at rest before, the share
// still holding it; a signal that quits ends the wait.
TEST(DriveTime, WhatAnswersWhileTheDriverWaitsForItsNextLineIsToldAtOnce) {
    struct Case {
        const char* what;
        const char* store;  // on the share: build.txt's reads are held, a slow file's writes
        const char* script;
        const char* told;  // the red bar before the share answers (%1: the store)
        const char* landed[2];
    };
    // clang-format off
    const Case cases[] = {
        {"a late read", "build.txt", "size 992 700\nget currentcharacter\nwait\nget level\n", kReadYet,
         {kReadLate, kReadBar}},
        {"a held save", "slow.ini", "size 992 700\ntap menu\ntap character-raiden\nwait\nget level\n",
         "snack error: Error: could not save the settings %1 yet: the file does not answer. The language and character "
         "you pick are saved once it answers\n",
         {"log: settings: %1 answered: what was chosen is saved\n", "snack plain: The file answered: %1 is saved\n"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StalledFileSystem share("[General]\nlocale=en\nselectedThemeId=3\n", kSafetyMs);
        REQUIRE_MOUNT(share);
        const std::string store = share.folder() + "/" + c.store;
        if (store != share.file()) {
            // Made under another name: a slow file's own writes are held.
            ASSERT_TRUE(testing::put(share.folder() + "/seed.ini", "[General]\nlocale=en\nselectedThemeId=1\n"));
            ASSERT_EQ(std::rename((share.folder() + "/seed.ini").c_str(), store.c_str()), 0);
        }
        testing::DriveProcess drive(c.script, {QStringLiteral("--settings"), QString::fromStdString(store)}, {},
                                    true);
        ASSERT_TRUE(drive.started());
        const auto printed = [&](const std::string& what) { return drive.printed().find(what) != std::string::npos; };
        EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] { return printed("level=80\n"); })) << drive.printed();
        EXPECT_TRUE(printed(withFile(c.told, store))) << drive.printed();
        if (store == share.file()) share.answerReads();
        else share.answerWrites();
        for (const char* line : c.landed)
            EXPECT_TRUE(testing::whileRunning(
                drive, [&] { return printed(withFile(line, store)); }, kSafetyMs))
                << drive.printed();
        drive.more("get currentcharacter\n");
        EXPECT_TRUE(testing::whileRunning(
            drive, [&] { return printed("currentcharacter=raiden\n"); }, kSafetyMs))
            << drive.printed();
        ASSERT_EQ(::kill(static_cast<pid_t>(drive.pid()), SIGTERM), 0);
        EXPECT_TRUE(testing::waitUntil([&] { return testing::mainThreadEnded(drive.pid()); }, kSafetyMs))
            << "its input still open: " << drive.printed();
        EXPECT_TRUE(drive.finish(kSafetyMs));
        EXPECT_TRUE(drive.endedWell()) << drive.printed();
        EXPECT_TRUE(printed("log: quitting on SIGTERM\n")) << drive.printed();
    }
}

}  // namespace
}  // namespace app
