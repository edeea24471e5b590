#pragma once
// What actions may reach: the store (Context) and the outside world (Services).
// The application implements both with Qt; tests use view::Store with
// view::testing::RecordingServices, so a test can fire an action, recompute and
// look at the new tree without any toolkit.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "share/file_errors.h"
#include "view/env.h"
#include "view/locale.h"
#include "view/node.h"

namespace calc {
class MyHomePageState;
}

namespace view {

// Lays out one root (the home page, a dialog, a pushed page) from the state.
using Layout = std::function<Node(const calc::MyHomePageState&, const Env&)>;
// Called when a dialog closes, with the value it closed with (none when dismissed).
using CloseHandler = std::function<void(Context&, const std::optional<std::string>&)>;

enum class SnackKind {
    Plain,     // confirmation, default style, short
    Error,     // red, lasts until closed with the white "×"
    Progress,  // blue "Loading.....", lasts until closed or replaced
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::map<std::string, std::string> headers;
    std::string body;  // sent as UTF-8
    // A request of a kind replaces the one of the same kind and owner that is
    // still running: that one is aborted and its `done` never runs. "" for a
    // request nothing replaces.
    std::string kind;
};
// What became of a save dialog.
struct SaveResult {
    enum class Status { Saved, Cancelled, Failed, NoDialog };
    Status status = Status::Saved;
    share::FileFailure error;  // why it failed, and what became of the file it was to replace
    std::string path;          // where the player chose to write; "" when cancelled
    bool late = false;         // the late answer of a save the player was told may still be written
};
// What a file dialog shows, in the player's language.
struct FileDialogWords {
    std::string title;
    std::string accept, cancel;    // its buttons
    std::string fileName, filter;  // the captions of its name field and of its filter
    std::string fileKind;          // the files it lists, before their pattern: "Text files"
};
// What a save asks about before it replaces a file: the file's name and, when
// it asks again because what lies there is no longer what the player answered
// about, what changed.
struct ReplaceAsk {
    enum class Change {
        None,         // asked for the first time
        Changed,      // the same file, changed since (written, its mode)
        AnotherFile,  // another file stands at the name now
        NowLink,      // a link stands at the name now (or ends elsewhere than before)
    };
    std::string name;
    Change change = Change::None;
    std::string linkTo;  // NowLink: the file the link ends at, which a yes replaces
};
// Asked before a save replaces a file; `answer` to call once, with true to
// replace it.
using ReplaceQuestion = std::function<void(const ReplaceAsk& ask, std::function<void(bool)> answer)>;
// What became of an open dialog. NoDialog: none could be shown on this system.
struct PickResult {
    enum class Status { Read, Cancelled, Failed, TooLarge, NoDialog };
    Status status = Status::Cancelled;
    std::string bytes;         // the file's content when Read
    std::uint64_t size = 0;    // the file's length when Read or TooLarge
    share::FileFailure error;  // why it could not be read, when Failed
    std::string path;          // the file the player chose; "" when cancelled
};

struct HttpResponse {
    int status = 0;     // 0 when no reply came (network error, timeout)
    std::string body;   // decoded as UTF-8
    std::string error;  // why no reply came; "" otherwise
};

class Services {
public:
    virtual ~Services() = default;

    // The text is shown as given (translate before), in place of the bar showing.
    virtual void showSnackBar(const std::string& text, SnackKind kind) = 0;
    // The same, but the bar waits until the one showing is closed or has timed
    // out (shown at once when none shows); bars that wait show in turn.
    virtual void queueSnackBar(const std::string& text, SnackKind kind) = 0;
    // Hides the bar showing; the first bar that waits shows next.
    virtual void hideSnackBar() = 0;

    virtual void readClipboard(std::function<void(std::optional<std::string>)> done) = 0;
    virtual void writeClipboard(const std::string& text) = 0;

    // Open dialog for one file with the extension; done gets its bytes, or why
    // not. A file longer than maxBytes is refused before it is read.
    virtual void pickFile(const std::string& extension, std::uint64_t maxBytes, const FileDialogWords& words,
                          std::function<void(PickResult)> done) = 0;
    // Save dialog with a suggested file name (its extension is the one a name
    // typed without one gets); done (optional) learns whether the bytes were
    // written, the user cancelled, the write failed or no dialog could be shown.
    // A file that is there is replaced only once `askReplace` has had a yes,
    // unless the platform's own dialog has asked already; never without it.
    virtual void saveFile(const std::string& suggestedName, const std::string& bytes, const FileDialogWords& words,
                          ReplaceQuestion askReplace, std::function<void(SaveResult)> done = {}) = 0;

    // Only http and https addresses are opened; false for anything else.
    virtual bool canLaunchUrl(const std::string& url) = 0;
    virtual bool launchUrl(const std::string& url) = 0;

    // Asynchronous; done runs on the UI thread unless `owner` has expired by
    // then (its page or dialog closed), in which case the reply is dropped.
    // Redirects are not followed: a 3xx is the reply. A reply that runs out of
    // time, outgrows the size limit or is cut off comes as no reply.
    virtual void startRequest(HttpRequest request, std::function<void(HttpResponse)> done,
                              std::weak_ptr<void> owner = {}) = 0;

    // Runs `done` once after `ms` milliseconds unless `owner` has expired.
    virtual void startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner = {}) = 0;

    // Launcher-icon channel (phones only); done(ok, error text).
    virtual void changeAppIcon(const std::string& iconName, std::function<void(bool, std::string)> done) = 0;

    // Diagnostic output to the console.
    virtual void log(const std::string& line) = 0;

    // The outside services' secrets, read at run time; "" when not set. Never
    // log, show or store them.
    virtual const Secrets& secrets() const = 0;
};

// The store as an action sees it. Every write to the state goes through
// update(), which runs the body, the compute phase, the layout of every open
// root and the renderer once.
class Context {
public:
    virtual ~Context() = default;

    virtual const calc::MyHomePageState& state() const = 0;
    virtual void update(const std::function<void(calc::MyHomePageState&)>& body) = 0;
    void rebuild() {
        update([](calc::MyHomePageState&) {});
    }

    // Theme index = current character; persisted. Out of range falls back to 0.
    virtual int themeIndex() const = 0;
    virtual void setThemeIndex(int index) = 0;
    // Persisted; a locale that is not supported is ignored; the current one changes nothing.
    virtual const Locale& locale() const = 0;
    virtual void setLocale(const Locale& locale) = 0;

    virtual const Env& env() const = 0;
    virtual Services& services() = 0;

    // Roots on top of the home page. Pages keep their own state in what their
    // layout captures; a dialog's close handler runs after it has closed.
    virtual void openDialog(Layout layout, CloseHandler onClose = {}) = 0;
    virtual void openPage(Layout layout) = 0;
    // Closes the root that the running action belongs to (no-op for the home page).
    virtual void close(const std::optional<std::string>& result = std::nullopt) = 0;
    virtual bool closed() const = 0;
    // Expires when this root closes: hand it to startRequest/startTimer so a late
    // reply for a closed page or dialog is dropped.
    virtual std::weak_ptr<void> owner() const = 0;

    // The rebuild trigger: a null text does nothing; any other text is stored in
    // the state's hidden label and every open root is laid out again.
    virtual void setLabel(const std::optional<std::string>& text) = 0;

    // What a stateful piece of this root keeps across its passes, by the piece's
    // key: made on first use, gone when the root closes.
    template <class T>
    T& keep(const std::string& key) {
        std::any& slot = kept(key);
        if (T* held = std::any_cast<T>(&slot)) return *held;
        return slot.emplace<T>();
    }

protected:
    virtual std::any& kept(const std::string& key) = 0;
};

// True for http and https addresses (any case), the only ones ever launched
// or asked.
bool isWebUrl(std::string_view url);
// Why nothing is asked of another address (a translation key).
inline constexpr std::string_view kNotWebAddress = "the address is not an http or https address";

}  // namespace view
