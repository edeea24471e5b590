// Export Data's write itself, called as the save's thread calls it, with no
// window and no event loop: a file is replaced whole (mode and owner kept, a
// link followed and kept), a new file made, a device written where it is, a folder
// refused; nothing is written when what lies at the path has changed since the
// player was asked, or once the player has been told the file does not answer;
// nothing is ever left beside the file. On a dying device whose in-place write
// fails, the old file is said to be kept only when it was put back whole; else
// its old bytes are saved beside it where a file can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "files/file_replace.h"
#include "failing_file_system.h"
#include "file_helpers.h"
#include "interruption_clock.h"

namespace app::replace {
namespace {

namespace fs = std::filesystem;

using testing::bytesOf;
using testing::Folder;
using testing::namesIn;
using testing::put;

// A write nobody gives up on.
Written writeGoing(const std::string& path, std::string_view data, const Spot& expected) {
    io::Abandon untimed = io::Abandon::none();
    return writeFile(path, data, expected, untimed);
}

// A failure as the player would read it in English; "" for none.
std::string words(const share::FileFailure& f) { return share::fileFailureMessage(f).english(); }

TEST(ReplaceWrite, AFileIsReplacedWholeANewOneMadeALinkFollowedAndNothingLeftBeside) {
    Folder d;
    ASSERT_FALSE(d.path().empty());
    put(d / "old.txt", "old");
    ASSERT_EQ(::chmod((d / "old.txt").c_str(), 0640), 0);
    put(d / "target.txt", "old");
    ASSERT_EQ(::symlink("target.txt", (d / "link.txt").c_str()), 0);
    struct Case {
        const char* chosen;
        const char* written;  // where the bytes end up
        mode_t mode;          // its mode after
    };
    const mode_t made = 0666 & ~[] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    const Case cases[] = {
        {"old.txt", "old.txt", 0640}, {"new.txt", "new.txt", made}, {"link.txt", "target.txt", 0644}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        if (c.chosen == std::string("link.txt")) {
            ASSERT_EQ(::chmod((d / "target.txt").c_str(), 0644), 0);
        }
        const std::set<std::string> before = namesIn(d.path());
        const Spot asked = spotAt(d / c.chosen);
        ASSERT_FALSE(asked.error.failed());
        const Written w = writeGoing(d / c.chosen, "the new build", asked);
        EXPECT_EQ(words(w.failure), "");
        EXPECT_FALSE(w.nowThere);
        EXPECT_EQ(bytesOf(d / c.written), "the new build");
        struct stat st {};
        ASSERT_EQ(::stat((d / c.written).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        std::set<std::string> after = before;
        after.insert(c.written);
        EXPECT_EQ(namesIn(d.path()), after) << "a file was left beside it";
    }
    struct stat st {};
    ASSERT_EQ(::lstat((d / "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";

    // A player's file, replaced by the program run as root, stays the player's.
    if (::geteuid() != 0) return;
    ASSERT_EQ(::chown((d / "old.txt").c_str(), 4321, 4322), 0);
    EXPECT_EQ(words(writeGoing(d / "old.txt", "newer", spotAt(d / "old.txt")).failure), "");
    ASSERT_EQ(::stat((d / "old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// What the player was asked about is no longer there as it was: nothing is
// written, and the write tells what lies there now.
TEST(ReplaceWrite, WhatChangedSinceThePlayerWasAskedIsToldBackUnwritten) {
    Folder d;
    put(d / "victim.txt", "victim");
    struct Case {
        const char* name;
        void (*change)(const Folder&);
        bool link;  // what lies there now is a link
    };
    // clang-format off
    const Case cases[] = {
        {"swapped for a link", [](const Folder& f) { ::unlink((f / "old.txt").c_str()); ::symlink("victim.txt", (f / "old.txt").c_str()); }, true},
        {"swapped for another file", [](const Folder& f) { ::unlink((f / "old.txt").c_str()); put(f / "old.txt", "other"); }, false},
        {"its mode changed", [](const Folder& f) { ::chmod((f / "old.txt").c_str(), 0600); }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((d / "old.txt").c_str());
        put(d / "old.txt", "old");
        const Spot asked = spotAt(d / "old.txt");
        c.change(d);
        const std::set<std::string> before = namesIn(d.path());
        const std::string there = bytesOf(d / "old.txt");
        const Written w = writeGoing(d / "old.txt", "the new build", asked);
        EXPECT_EQ(words(w.failure), "");
        ASSERT_TRUE(w.nowThere);
        EXPECT_EQ(w.nowThere->link, c.link);
        EXPECT_TRUE(w.nowThere->isFile());
        EXPECT_EQ(bytesOf(d / "old.txt"), there);
        EXPECT_EQ(bytesOf(d / "victim.txt"), "victim");
        EXPECT_EQ(namesIn(d.path()), before);
    }
    // Nothing was there when the player chose the name; a file is there now.
    const Spot nothing = spotAt(d / "late.txt");
    ASSERT_FALSE(nothing.exists);
    put(d / "late.txt", "late");
    const Written w = writeGoing(d / "late.txt", "the new build", nothing);
    ASSERT_TRUE(w.nowThere);
    EXPECT_EQ(bytesOf(d / "late.txt"), "late");
}

TEST(ReplaceWrite, ADeviceIsWrittenAFolderRefusedAndNothingWrittenOnceGivenUp) {
    Folder d;
    fs::create_directory(d / "folder");
    put(d / "old.txt", "old");
    struct Case {
        std::string path;
        bool givenUp;
        const char* why;
    };
    const Case cases[] = {
        {"/dev/null", false, ""},
        {d / "folder", false, "it is not a plain file"},
        {d / "old.txt", true, "the file does not answer"},
        {d / "missing/x.txt", false, "No such file or directory"},
    };
    const std::set<std::string> before = namesIn(d.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        io::Abandon abandoned;
        if (c.givenUp) abandoned.giveUp();
        const Written w = writeFile(c.path, "the new build", spotAt(c.path), abandoned);
        EXPECT_EQ(words(w.failure), c.why);
        EXPECT_FALSE(w.nowThere);
    }
    EXPECT_EQ(bytesOf(d / "old.txt"), "old");
    EXPECT_EQ(namesIn(d.path()), before);
}

// The old file holds 3,000 bytes and the new text 5,000, so that a file beside
// it for the new text never fits: the write goes in place, and old.txt's
// device fails at byte 2,000.
TEST(ReplaceWrite, AFailedWriteInPlaceSaysKeptOnlyWhenTheOldBytesWentBackWhole) {
    using Old = share::FileFailure::OldFile;
    const std::string old(3000, 'o'), text(5000, 'n');
    struct Case {
        const char* name;
        testing::FailingFileSystem::Faults faults;
        Old became;
        const char* saved;  // the file beside holding the old bytes; "" for none
    };
    const Case cases[] = {
        // One write fails, the next ones work: the old bytes go back.
        {"a write fails once, no room beside", {.room = 0, .dieAt = 2000, .failOnce = true}, Old::PutBack, ""},
        // Every write after the first error fails: old.txt is spoilt.
        {"the device dies, no room beside", {.room = 0, .dieAt = 2000}, Old::NotPutBack, ""},
        {"the device dies, room beside for the old bytes",
         {.room = 4000, .dieAt = 2000},
         Old::NotPutBack,
         "old.txt.old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FailingFileSystem disk(old, c.faults);
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("old.txt");
        const Written w = writeGoing(path, text, spotAt(path));
        EXPECT_EQ(w.failure.cause, share::FileFailure::Cause::System);
        EXPECT_EQ(w.failure.code, EIO);
        EXPECT_EQ(w.failure.old, c.became);
        const std::map<std::string, std::string> files = disk.files();
        // (Compared whole, shown by name: the texts are long.)
        EXPECT_EQ(files.at("old.txt") == old, c.became == Old::PutBack) << "old.txt whole, or said not to be";
        EXPECT_EQ(w.failure.savedAt, *c.saved ? disk.path(c.saved) : "");
        std::set<std::string> names;
        for (const auto& [name, bytes] : files) names.insert(name);
        const std::set<std::string> left =
            *c.saved ? std::set<std::string>{"old.txt", c.saved} : std::set<std::string>{"old.txt"};
        EXPECT_EQ(names, left);
        if (*c.saved) {
            EXPECT_TRUE(files.at(c.saved) == old) << "the old bytes saved whole";
        }
    }
}

// A rename answered with an error may have been made all the same (a share that
// made it, then answered EIO, or ENOENT as an NFS retransmit answers): what lies
// at the name says what became of the file. A sync that fails keeps the old
// file; the folder's, after the rename, leaves it unknown, unless the folder
// cannot be synced at all. Nothing is left beside it.
TEST(ReplaceWrite, AFailedRenameOrSyncSaysWhatBecameOfTheFile) {
    using F = testing::FailingFileSystem;
    using Faults = F::Faults;
    struct Case {
        const char* name;
        Faults faults;
        const char* words;                 // as the player reads them in English
        std::optional<const char*> after;  // what old.txt holds; none: it is gone
    };
    const Case cases[] = {
        {"the rename made, then EIO", {.renameError = EIO}, "", "new"},
        {"the rename made, then ENOENT", {.renameError = ENOENT}, "", "new"},
        {"the rename not made",
         {.renameError = EIO, .renameRefused = true},
         "Input/output error. The old file is kept as it was",
         "old"},
        {"the rename made, then the name gone",
         {.renameError = EIO, .renameLoses = true},
         "Input/output error. It is not known whether the file was written",
         std::nullopt},
        {"the sync fails", {.fsyncError = EIO}, "Input/output error. The old file is kept as it was", "old"},
        {"the folder's sync fails after the rename",
         {.fsyncDirError = EIO},
         "Input/output error. It is not known whether the file was written",
         "new"},
        // A folder the process may write in but not read (a drop box) cannot be
        // opened to be synced, as one that cannot be synced at all: saved.
        {"the folder cannot be opened for its sync (EACCES)", {.openDirError = EACCES}, "", "new"},
        {"the folder cannot be opened for its sync (EPERM)", {.openDirError = EPERM}, "", "new"},
        {"the folder's open for its sync fails",
         {.openDirError = EIO},
         "Input/output error. It is not known whether the file was written",
         "new"},
        // Interrupted, and answered when made again.
        {"the folder's sync interrupted", {.fsyncDirError = EINTR, .dirErrors = 2}, "", "new"},
        {"the folder's open for its sync interrupted", {.openDirError = EINTR, .dirErrors = 2}, "", "new"},
        {"the create interrupted", {.failCalls = F::kCreate, .callErrors = 2}, "", "new"},
        {"a write interrupted", {.failCalls = F::kWrite, .callErrors = 2}, "", "new"},
        {"the sync interrupted", {.failCalls = F::kFsync, .callErrors = 2}, "", "new"},
        {"the rename interrupted", {.failCalls = F::kRename, .callErrors = 2}, "", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FailingFileSystem disk("old", c.faults);
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("old.txt");
        const Written w = writeGoing(path, "new", spotAt(path));
        EXPECT_EQ(words(w.failure), c.words);
        std::map<std::string, std::string> left;
        if (c.after) left["old.txt"] = *c.after;
        EXPECT_EQ(disk.files(), left);
    }
}

// Where no file can be made beside it (a full disk, a folder that takes no new
// file), the new text goes where the file is, but only once its room is taken
// first and its old bytes (up to 64 MiB) are read to be put back should a write
// fail. Where either cannot be, the file is kept as it was, and the reason no
// file could be made beside it told.
TEST(ReplaceWrite, WhereNoFileFitsBesideItTheFileIsWrittenWhereItIsOnlyOnceItsRoomIsTaken) {
    using F = testing::FailingFileSystem;
    using Faults = F::Faults;
    const std::string kept = "No space left on device. The old file is kept as it was";
    struct Case {
        const char* name;
        std::size_t oldSize;
        Faults faults;
        std::string words;  // "" when saved
    };
    const Case cases[] = {
        {"a folder that takes no new file (EACCES)", 3000, {.createError = EACCES}, ""},
        {"a folder that takes no new file (EPERM)", 3000, {.createError = EPERM}, ""},
        {"a full disk, the room taken", 3000, {.room = 0}, ""},
        {"a full disk, the old file's open, read and write interrupted",
         3000,
         {.room = 0, .failCalls = F::kOpen | F::kRead | F::kWrite, .callErrors = 1},
         ""},
        // Nothing fits past old.txt's end either.
        {"a full disk that refuses the room", 3000, {.room = 0, .dieAt = 3000, .fallocateError = ENOSPC}, kept},
        {"a full disk whose file system cannot take the room first",
         3000,
         {.room = 0, .dieAt = 3000, .fallocateError = EOPNOTSUPP},
         kept},
        {"a full disk, the file over 64 MiB", (64 << 20) + 1, {.room = 0}, kept},
    };
    const std::string text(5000, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old(c.oldSize, 'o');
        testing::FailingFileSystem disk(old, c.faults);
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("old.txt");
        const Written w = writeGoing(path, text, spotAt(path));
        EXPECT_EQ(words(w.failure), c.words);
        // (Compared whole, shown by name: the texts are long.)
        const std::map<std::string, std::string> files = disk.files();
        EXPECT_EQ(files.size(), 1u) << "a file left beside it";
        EXPECT_TRUE(files.contains("old.txt") && files.at("old.txt") == (c.words.empty() ? text : old))
            << (c.words.empty() ? "not written" : "not as it was");
    }
}

// A share that interrupts a call every time it is made: the call is asked again
// after a pause that grows to a quarter second, or to the slow pace once the
// player has been told the file does not answer, and given up once it has been
// interrupted for the bound, as the interruption it is. The file is kept, or
// where the rename was made, what became of it is not known; nothing is left
// beside it.
TEST(ReplaceWrite, ACallInterruptedEveryTimeIsAskedAtAPaceAndGivenUpAfterTheBound) {
    using F = testing::FailingFileSystem;
    struct Case {
        const char* name;
        F::Faults faults;
        const char* words;
        const char* after;
    };
    const Case cases[] = {
        {"the sync", {.failCalls = F::kFsync}, "Interrupted system call. The old file is kept as it was", "old"},
        {"the rename", {.failCalls = F::kRename}, "Interrupted system call. The old file is kept as it was", "old"},
        {"the folder's sync",
         {.fsyncDirError = EINTR},
         "Interrupted system call. It is not known whether the file was written",
         "new"},
    };
    for (const Case& c : cases) {
        for (const bool told : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (told ? ", the player told" : ""));
            F disk("old", c.faults);
            REQUIRE_MOUNT(disk);
            const testing::InstantInterruptions clock;
            const std::string path = disk.path("old.txt");
            io::Abandon abandoned;
            if (told) abandoned.tell();
            Written w;
            EXPECT_NO_THROW(w = writeFile(path, "new", spotAt(path), abandoned));
            EXPECT_EQ(words(w.failure), c.words);
            EXPECT_EQ(disk.files(), (std::map<std::string, std::string>{{"old.txt", c.after}}));
            const std::chrono::milliseconds pace = told ? io::kToldPause : io::kQuickPause;
            EXPECT_EQ(testing::InstantInterruptions::longestMs, pace.count());
            // Asked for the whole bound, and no faster than the pace once it is reached.
            EXPECT_GE(testing::InstantInterruptions::nowMs, (io::kGiveUpAfter - pace).count());
            EXPECT_LE(testing::InstantInterruptions::pauses, io::kGiveUpAfter / pace + 16);
        }
    }
}

// A file replaced, and the file that keeps a spoilt file's old bytes, last
// through a power cut as their bytes do: the folder is synced once the name is
// made.
TEST(ReplaceWrite, ANameMadeIsSyncedInItsFolder) {
    using Faults = testing::FailingFileSystem::Faults;
    struct Case {
        const char* name;
        std::size_t oldSize, newSize;
        Faults faults;
        bool (*makes)(const std::string& call);  // the call that makes the name
    };
    const Case cases[] = {
        {"a file replaced", 3, 3, {}, [](const std::string& call) { return call.ends_with(" old.txt"); }},
        // No room beside for the new text: written in place, its old bytes kept beside.
        {"the old bytes kept beside",
         3000,
         5000,
         {.room = 4000, .dieAt = 2000},
         [](const std::string& call) { return call == "fsync old.txt.old"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FailingFileSystem disk(std::string(c.oldSize, 'o'), c.faults);
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("old.txt");
        writeGoing(path, std::string(c.newSize, 'n'), spotAt(path));
        const std::vector<std::string> calls = disk.calls();
        const auto made = std::find_if(calls.begin(), calls.end(), c.makes);
        ASSERT_NE(made, calls.end());
        EXPECT_NE(std::find(made, calls.end(), "fsyncdir"), calls.end()) << "the folder is not synced after it";
    }
}

// The player is told that the file does not answer while the share holds the
// rename: the write can no longer be given up, and once the share answers the
// rename is made and the write says so.
TEST(ReplaceWrite, ARenameHandedToTheShareIsFinishedNotGivenUp) {
    testing::FailingFileSystem disk("old", {.holdRenames = true});
    REQUIRE_MOUNT(disk);
    const std::string path = disk.path("old.txt");
    io::Abandon abandoned;
    Written w;
    std::thread writer([&] { w = writeFile(path, "new", spotAt(path), abandoned); });
    while (disk.renamesHeld() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(abandoned.giveUp());
    disk.letRenamesGo();
    writer.join();
    EXPECT_EQ(words(w.failure), "");
    EXPECT_EQ(disk.files(), (std::map<std::string, std::string>{{"old.txt", "new"}}));
}

}  // namespace
}  // namespace app::replace
