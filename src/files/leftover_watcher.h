#pragma once
// The watcher: a small process of its own that removes the files a replace-whole
// write leaves on its way (an export's, the settings store's) when the
// application's process ends before it could (a quit while a share holds the
// write, which the system lets go only when the share answers; a signal; a
// crash), and finishes a save of the settings store the application could not
// (watchSettings). It is forked first thing in main, while the process is small
// and has no threads, and holds nothing of the application's but its console's
// error channel, where it says what it leaves undone. The application tells it
// of each such file over a socket; once the application's end of the socket has
// closed (the whole process has gone, its last held write returned), it removes
// those still told, finishes the saves, then ends. A terminal's Ctrl+C or
// hang-up and a logout's SIGTERM are the application's to answer: the watcher
// ends with it, not before. Once it finishes what the application left, a
// SIGTERM ends it: what it has not written yet is given up (the console says
// which choices), and a second one ends it at once. A store's save it finishes
// is given up as any file call is, once the share has interrupted a call of it
// for a bound of minutes.
//
// Nothing of the application waits on the watcher: a message is sent without
// waiting, and a watcher that does not take it (stopped: a debugger, a task
// manager's pause) is taken for gone and killed. A thread of the application's
// hears a watcher's end (killed, the system out of memory) as it comes, and
// starts another in its place: the program started again, named as the program,
// which startLeftoverWatcher turns into a watcher, told everything still on its
// way before it starts. It counts as watching once it says so; one killed before
// (a signal, or by the application after its silence) is replaced again, a few
// times in a row with a growing pause; where one ends of itself before (its
// libraries gone), or too many in a row are killed, none takes its place
// (leftoverWatcherLost), and the process removes the files still on their way
// itself as it ends, and says which settings choices may be lost.
//
// Without a watcher (a platform without fork, a process that never started
// one, as the tests' own) the calls below change nothing.
#include <string>
#include <vector>

#include "files/settings_entry.h"
#include "files/system_calls.h"

namespace app {

// How the watcher finishes a settings save the application could not: sets the
// entries in the store's file at the path (settings_file::save), only where the
// store is still what the application's save found (null: not told), its calls
// going as `going` allows (given up on at a SIGTERM).
using FinishSettings = void (*)(const std::string& path, const std::vector<settings_file::Entry>& entries,
                                const settings_file::Found* found, io::Abandon& going);

// Forks the watcher. Call it before anything else in main: in a process started
// as a watcher's replacement it becomes that watcher and never returns.
void startLeftoverWatcher(FinishSettings finish);

// A file on its way at `path`: told before the file is made, so that a create
// the file system holds counts as well. A relative path is taken from the
// working folder. False once the process, with no watcher left, has removed
// what was on its way itself at its end: the file is not to be made then.
bool watchLeftover(const std::string& path);
// The file at `path` is gone, renamed over its target, or was never made: the
// watcher leaves that name alone.
void forgetLeftover(const std::string& path);

// A save of the settings store's file at `path` on its way: the entries it sets
// (settings_file.h), told before it is written and again with every choice made
// while it is on its way. If the application's process ends before
// settingsSettled(path) (a quit or a signal while a share holds the write, a
// crash), the watcher sets the last entries told in the file as the save would
// have, once the process has gone: for a held write, once the share has let it
// go. Its own write waits on the share as long as the share holds it, and is
// made only where the store is still what this process last found
// (settingsFound); a store another program saved since is newer and stays as
// it is (the watcher's console says so).
void watchSettings(const std::string& path, const std::vector<settings_file::Entry>& entries);
// The save has come back from the store, written or refused (and told).
void settingsSettled(const std::string& path);
// The store's file at `path` as this process last found it (read, or locked by
// a save before it writes; settings_file.h): a save the watcher finishes is
// written only where the store is still that.
void settingsFound(const std::string& path, const settings_file::Found& found);

// Whether a watcher was started and none can take a gone one's place any more:
// what is on its way when the process ends is not finished then (a settings
// save a share holds is lost unless the share answers before the process ends).
bool leftoverWatcherLost();
// A descriptor that becomes readable, and stays so, once the watcher is lost;
// -1 where none was started.
int leftoverWatcherLostNotice();

}  // namespace app
