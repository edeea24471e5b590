#pragma once
// The file reads and writes of the file dialogs, off the window's thread: each
// call on a thread of its own, given up on when the file does not answer in
// time (a write that has begun replacing the file is finished, and its late
// answer told). The calls themselves (the system's interruptions asked again, a
// replaced file never lost) are system_calls.h's and file_replace.h's; an
// export's unfinished files are removed by the leftover watcher
// (leftover_watcher.h) when the process has gone.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "files/system_calls.h"
#include "view/services.h"

namespace app {

class QtServices;

// The file calls of one QtServices: its timers and answers go to it, its
// fileAnswerMs says how long a file has to answer and its log is told of failures.
class FileCalls {
public:
    explicit FileCalls(QtServices& services) : services_(services) {}
    // The window has gone: every file call still on its way is given up.
    ~FileCalls();
    FileCalls(const FileCalls&) = delete;
    FileCalls& operator=(const FileCalls&) = delete;

    // Reads the file the player picked; `done` gets its bytes, or why not.
    void read(const QString& file, std::uint64_t maxBytes, std::function<void(view::PickResult)> done);
    // Saves the bytes in the file the player chose, asking askReplace before it
    // replaces a file unless the platform's dialog has asked; `done` gets what
    // became of them.
    void save(const QString& file, const QByteArray& data, bool platformAsked, view::ReplaceQuestion askReplace,
              std::function<void(view::SaveResult)> done);
    // File calls on their way that the player still waits for.
    int fileWorkInFlight() const;

private:
    struct FileWork;
    struct Save;
    // Runs `call` off the window's thread; `done` gets its result on it, or
    // nullopt once fileAnswerMs have passed without one: the call is given up
    // on (it looks at `abandoned`). A call that has begun changing the file by
    // then (io::Abandon::beginChange) is not: `held` is called, and its answer
    // comes to `done` when it comes.
    template <class T>
    void offThread(std::function<T(io::Abandon& abandoned)> call, std::function<void(std::optional<T>)> done,
                   std::function<void()> held = {});

    QtServices& services_;
    std::vector<std::shared_ptr<FileWork>> fileWork_;
};

}  // namespace app
