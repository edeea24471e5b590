#pragma once
// Services for tests: records every call, answers from fields the test sets,
// and keeps requests and timers pending until the test lets them run.
#include <deque>
#include <string>
#include <vector>

#include "view/services.h"

namespace view::testing {

class RecordingServices : public Services {
public:
    struct Call {
        std::string what;  // "snack", "hideSnack", "clipboardRead", "clipboardWrite", "pickFile",
                           // "saveFile", "fileWritten", "launchUrl", "request", "timer", "appIcon", "log"
        std::string arg;   // text, url, file name ...
        std::string arg2;  // saved bytes, request body ...
        SnackKind snack = SnackKind::Plain;
    };
    struct PendingRequest {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
        std::weak_ptr<void> owner;
        bool owned = false;
    };
    struct PendingTimer {
        int ms;
        std::function<void()> done;
        std::weak_ptr<void> owner;
        bool owned = false;
    };

    // What the fakes answer.
    std::optional<std::string> clipboard;
    std::optional<std::string> pickedFile;  // nullopt: the user cancels
    bool appIconAvailable = false;
    SaveResult saveResult;         // what the save dialog reports
    bool savedFileExists = false;  // the chosen file is there: the save asks before it writes
    Secrets secretValues;

    std::vector<Call> calls;
    std::deque<PendingRequest> requests;
    std::deque<PendingTimer> timers;

    void showSnackBar(const std::string& text, SnackKind kind) override;
    // Recorded as "snack" with arg2 "waits".
    void queueSnackBar(const std::string& text, SnackKind kind) override;
    void hideSnackBar() override;
    void readClipboard(std::function<void(std::optional<std::string>)> done) override;
    void writeClipboard(const std::string& text) override;
    void pickFile(const std::string& extension, std::uint64_t maxBytes, const FileDialogWords& words,
                  std::function<void(PickResult)> done) override;
    void saveFile(const std::string& suggestedName, const std::string& bytes, const FileDialogWords& words,
                  ReplaceQuestion askReplace, std::function<void(SaveResult)> done) override;
    bool canLaunchUrl(const std::string& url) override;
    bool launchUrl(const std::string& url) override;
    void startRequest(HttpRequest request, std::function<void(HttpResponse)> done,
                      std::weak_ptr<void> owner) override;
    void startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner) override;
    void changeAppIcon(const std::string& iconName, std::function<void(bool, std::string)> done) override;
    void log(const std::string& line) override;
    const Secrets& secrets() const override { return secretValues; }

    // Answers the oldest pending request (dropped when its owner has gone).
    // False when none is pending.
    bool respond(HttpResponse response);
    // Answers the oldest pending request whose "METHOD url" holds the text.
    bool respondTo(std::string_view part, HttpResponse response);
    // Runs every pending timer once, oldest first; returns how many ran.
    int runTimers();

    // Calls of one kind, in order.
    std::vector<Call> callsOf(std::string_view what) const;
    // The snack bar showing, if any: the last shown and not hidden since, or
    // the first that waited for the place hidden last. (The window lets a bar
    // shown right after a hide go before one that waits; this does not.)
    std::optional<Call> visibleSnack() const;
};

}  // namespace view::testing
