// The settings store's file saved without Qt: the first save makes it and its
// folders; a later one keeps its permissions and owner and follows a link,
// waits for a lock another holds and keeps what the other left, and gives up
// busy on a store that never holds still. A folder that cannot be opened for
// its sync is no failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failing_file_system.h"
#include "file_helpers.h"
#include "interruption_clock.h"
#include "files/ini_text.h"
#include "files/settings_file.h"

namespace app {
namespace {

using settings_file::Entry;
using share::FileFailure;
using testing::bytesOf;
using testing::Folder;
using testing::namesIn;
using testing::put;

// A failure as the player would read it in English; "" for none.
std::string words(const FileFailure& f) { return share::fileFailureMessage(f).english(); }

// The first save makes the store and the folders it lies in (the platform's
// store on a new machine); a later one keeps the file's permissions and, where
// the process may give it (run as root), its owner; a link to the store stays a
// link, the file it ends at replaced; a name too long for the file beside it
// is saved all the same. Nothing is left beside the store.
TEST(SettingsFile, ASaveMakesTheStoreKeepsItsPermissionsAndFollowsALink) {
    const Folder d;
    ASSERT_FALSE(d.path().empty());
    const std::vector<Entry> ja{{"locale", settings_file::iniText("ja_JP")}};
    const std::string made = d / "Vantiro/deeper/DamageCalc.conf";
    EXPECT_FALSE(settings_file::save(made, ja).failed());
    EXPECT_EQ(bytesOf(made), "[General]\nlocale=ja_JP\n");

    ASSERT_TRUE(put(d / "own.ini", "[General]\nlocale=en\n"));
    ASSERT_EQ(::chmod((d / "own.ini").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("own.ini", (d / "link.ini").c_str()), 0);
    EXPECT_FALSE(settings_file::save(d / "link.ini", ja).failed());
    struct stat st {};
    ASSERT_EQ(::lstat((d / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((d / "own.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(bytesOf(d / "own.ini"), "[General]\nlocale=ja_JP\n");

    // A player's store, saved by the program run as root.
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(!root || ::chown((d / "own.ini").c_str(), 4321, 4322) == 0);
    EXPECT_FALSE(settings_file::save(d / "own.ini", {{"selectedThemeId", settings_file::iniNumber(3)}}).failed());
    ASSERT_EQ(::stat((d / "own.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }

    const std::string longName = std::string(250, 'n');
    ASSERT_TRUE(put(d / longName, "[General]\nlocale=en\n"));
    EXPECT_FALSE(settings_file::save(d / longName, ja).failed());
    EXPECT_EQ(bytesOf(d / longName), "[General]\nlocale=ja_JP\n");
    EXPECT_EQ(namesIn(d.path()), (std::set<std::string>{"Vantiro", "link.ini", longName, "own.ini"}));
}

// Another holds the store locked (a backup or sync tool, another instance's
// save: flock treats an open of the file of its own as another holder, as it
// does another process) and replaces it meanwhile: the save waits for the lock,
// and says so while it waits, then sets its key in what the other left.
TEST(SettingsFile, ASaveWaitsForALockAnotherHoldsThenSetsItsKeysInWhatTheOtherLeft) {
    const Folder d;
    ASSERT_FALSE(d.path().empty());
    const std::string store = d / "s.ini";
    ASSERT_TRUE(put(store, "[General]\nlocale=en\n"));
    const int other = ::open(store.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::mutex m;
    std::condition_variable told;
    bool waiting = false, done = false;
    FileFailure saved;
    std::thread saving([&] {
        const FileFailure f =
            settings_file::save(store, {{"selectedThemeId", settings_file::iniNumber(3)}}, [&](bool w) {
                std::lock_guard<std::mutex> hold(m);
                waiting = w;
                told.notify_all();
            });
        std::lock_guard<std::mutex> hold(m);
        saved = f;
        done = true;
        told.notify_all();
    });
    {
        std::unique_lock<std::mutex> hold(m);
        // (The bound only ends a wait for what never comes.)
        EXPECT_TRUE(told.wait_for(hold, std::chrono::minutes(5), [&] { return waiting || done; }));
        EXPECT_TRUE(waiting) << "the save did not wait for the lock";
    }
    ASSERT_TRUE(put(d / "other.ini", "[General]\nlocale=ja_JP\n"));
    ASSERT_EQ(::rename((d / "other.ini").c_str(), store.c_str()), 0);
    ::close(other);
    saving.join();
    EXPECT_FALSE(saved.failed());
    EXPECT_FALSE(waiting) << "not told that the wait ended";
    EXPECT_EQ(bytesOf(store), "[General]\nlocale=ja_JP\nselectedThemeId=3\n");
    EXPECT_EQ(namesIn(d.path()), std::set<std::string>{"s.ini"});
}

// A store in a folder that may be written in but not read (a drop box): the
// folder cannot be opened for its sync, as one that cannot be synced at all;
// saved, and nothing to say. A folder whose open fails otherwise leaves the
// save unknown.
TEST(SettingsFile, AFolderThatCannotBeOpenedForItsSyncIsNoFailure) {
    struct Case {
        int refused;
        const char* words;  // as the player reads them in English; "" for none
    };
    const Case cases[] = {
        {EACCES, ""},
        {EPERM, ""},
        {EIO, "Input/output error. It is not known whether the file was written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        testing::FailingFileSystem disk("[General]\nlocale=en\n", {.openDirError = c.refused});
        REQUIRE_MOUNT(disk);
        EXPECT_EQ(
            words(settings_file::save(disk.path("old.txt"), {{"selectedThemeId", settings_file::iniNumber(3)}})),
            c.words);
        EXPECT_EQ(disk.files(),
                  (std::map<std::string, std::string>{{"old.txt", "[General]\nlocale=en\nselectedThemeId=3\n"}}));
    }
}

// A store another program changes between every read and rename: the save
// reads it again a bounded number of times, then gives up busy, the store as
// the other left it and nothing beside it.
TEST(SettingsFile, ASaveOfAStoreThatNeverHoldsStillGivesUpBusy) {
    testing::FailingFileSystem disk("[General]\nlocale=en\n", {.oldChanges = true});
    REQUIRE_MOUNT(disk);
    EXPECT_EQ(words(settings_file::save(disk.path("old.txt"), {{"selectedThemeId", settings_file::iniNumber(3)}})),
              "Device or resource busy");
    EXPECT_EQ(disk.files(), (std::map<std::string, std::string>{{"old.txt", "[General]\nlocale=en\n"}}));
}

// The leftover watcher's save, once the application has gone, on a share that
// interrupts its every write: asked again at the slow pace (nobody is left to
// tell), given up after the bound, and the console names the choices not
// written and why; the store stays as it was, nothing beside it, and its lock is
// let go (the save returns).
TEST(SettingsFile, TheWatchersSaveOnAShareThatInterruptsEveryWriteIsGivenUpAndSaidSo) {
    using F = testing::FailingFileSystem;
    const std::string stored = "[General]\nlocale=en\n";
    F disk(stored, {.failCalls = F::kWrite});
    REQUIRE_MOUNT(disk);
    const testing::InstantInterruptions clock;
    io::Abandon going;
    going.tell();
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(settings_file::saveUntold(disk.path("old.txt"),
                                              {{"selectedThemeId", settings_file::iniNumber(3)}}, nullptr, going));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "leftover watcher: the settings " + disk.path("old.txt") +
                  " cannot be saved: Interrupted system call, and these are not written: selectedThemeId=3\n");
    EXPECT_EQ(testing::InstantInterruptions::longestMs, io::kToldPause.count());
    EXPECT_EQ(disk.files(), (std::map<std::string, std::string>{{"old.txt", stored}}));
}

}  // namespace
}  // namespace app
