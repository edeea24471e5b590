/*
 * Stands in for the platform services in tests: actions are appended to calls and answered from
 * the fields the test has set. Clipboard, file and icon callbacks run before the method returns,
 * except that a save may wait for the replace question. Requests and timers go into queues with a
 * weak owner and stay there until the test calls respond, respondTo or runTimers; a callback whose
 * owner has died by then is dropped. visibleSnack keeps no state of its own but replays calls, so
 * clearing that vector clears the snack bar too.
 */
#include "view/testing/recording_services.h"

namespace view::testing {
namespace {
// A default weak_ptr also reports expired(), so the flag is needed to let callbacks given without
// an owner run.
bool expired(const std::weak_ptr<void>& owner, bool owned) { return owned && owner.expired(); }
bool isOwned(const std::weak_ptr<void>& owner) {
    // A default weak_ptr has no owner; one taken from a shared_ptr has.
    return owner.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(owner);
}
}  // namespace

void RecordingServices::showSnackBar(const std::string& text, SnackKind kind) {
    calls.push_back({"snack", text, {}, kind});
}
void RecordingServices::queueSnackBar(const std::string& text, SnackKind kind) {
    calls.push_back({"snack", text, "waits", kind});
}
void RecordingServices::hideSnackBar() { calls.push_back({"hideSnack", {}, {}, {}}); }

void RecordingServices::readClipboard(std::function<void(std::optional<std::string>)> done) {
    calls.push_back({"clipboardRead", {}, {}, {}});
    if (done) done(clipboard);
}
void RecordingServices::writeClipboard(const std::string& text) {
    calls.push_back({"clipboardWrite", text, {}, {}});
    clipboard = text;
}

void RecordingServices::pickFile(const std::string& extension, std::uint64_t maxBytes, const FileDialogWords&,
                                 std::function<void(PickResult)> done) {
    calls.push_back({"pickFile", extension, std::to_string(maxBytes), {}});
    PickResult r;
    if (pickedFile) {
        r.size = pickedFile->size();
        // The limit itself is allowed: with maxBytes 10, ten bytes are Read and eleven are
        // TooLarge, which reports the size but does not fill in bytes.
        r.status = r.size > maxBytes ? PickResult::Status::TooLarge : PickResult::Status::Read;
        if (r.status == PickResult::Status::Read) r.bytes = *pickedFile;
    }
    if (done) done(r);
}
void RecordingServices::saveFile(const std::string& suggestedName, const std::string& bytes, const FileDialogWords&,
                                 ReplaceQuestion askReplace, std::function<void(SaveResult)> done) {
    calls.push_back({"saveFile", suggestedName, bytes, {}});
    // Copies its arguments because askReplace may keep it and answer after saveFile has returned.
    // saveResult is read when it runs, so the test can still change it in between.
    auto write = [this, suggestedName, bytes, done](bool go) {
        SaveResult r = saveResult;
        if (!go) r = {SaveResult::Status::Cancelled, {}, {}};
        else if (r.status == SaveResult::Status::Saved)
            calls.push_back({"fileWritten", r.path.empty() ? suggestedName : r.path, bytes, {}});
        if (done) done(r);
    };
    const bool chosen =
        saveResult.status != SaveResult::Status::Cancelled && saveResult.status != SaveResult::Status::NoDialog;
    if (chosen && savedFileExists) {
        // With no question to ask, the existing file is left alone and done gets Cancelled.
        if (askReplace) askReplace({suggestedName}, write);
        else write(false);
        return;
    }
    write(true);
}

bool RecordingServices::canLaunchUrl(const std::string& url) { return isWebUrl(url); }
bool RecordingServices::launchUrl(const std::string& url) {
    // As a system with nothing to open such a link with.
    bool ok = isWebUrl(url) && url.find("//refused.example/") == std::string::npos;
    calls.push_back({"launchUrl", url, ok ? "opened" : "refused", {}});
    return ok;
}

void RecordingServices::startRequest(HttpRequest request, std::function<void(HttpResponse)> done,
                                     std::weak_ptr<void> owner) {
    calls.push_back({"request", request.method + " " + request.url, request.body, {}});
    // Must come before the moves below: a moved-from weak_ptr is empty and would look unowned.
    bool owned = isOwned(owner);
    requests.push_back({std::move(request), std::move(done), std::move(owner), owned});
}

void RecordingServices::startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner) {
    calls.push_back({"timer", std::to_string(ms), {}, {}});
    bool owned = isOwned(owner);
    timers.push_back({ms, std::move(done), std::move(owner), owned});
}

void RecordingServices::changeAppIcon(const std::string& iconName, std::function<void(bool, std::string)> done) {
    calls.push_back({"appIcon", iconName, {}, {}});
    if (done) done(appIconAvailable, appIconAvailable ? "" : "not available on this platform");
}

void RecordingServices::log(const std::string& line) { calls.push_back({"log", line, {}, {}}); }

bool RecordingServices::respond(HttpResponse response) {
    return requests.empty() ? false : respondTo("", std::move(response));
}

bool RecordingServices::respondTo(std::string_view part, HttpResponse response) {
    for (auto it = requests.begin(); it != requests.end(); ++it) {
        if ((it->request.method + " " + it->request.url).find(part) == std::string::npos) continue;
        // Taken out of the queue before the callback runs, since the callback may start another
        // request and so invalidate the iterator.
        PendingRequest r = std::move(*it);
        requests.erase(it);
        // A request whose owner has gone is still used up and counts as found, so the result is
        // true though nothing ran.
        if (!expired(r.owner, r.owned) && r.done) r.done(std::move(response));
        return true;
    }
    return false;
}

int RecordingServices::runTimers() {
    std::deque<PendingTimer> due;
    // Timers started by a callback land in the emptied queue and wait for the next run; otherwise
    // one that restarts itself would keep the loop going.
    due.swap(timers);
    int n = 0;
    // Start order decides, not ms. The owner is checked right before each call, so a callback can
    // still cancel a later timer by releasing its owner.
    for (auto& t : due)
        if (!expired(t.owner, t.owned) && t.done) {
            t.done();
            ++n;
        }
    return n;
}

std::vector<RecordingServices::Call> RecordingServices::callsOf(std::string_view what) const {
    std::vector<Call> out;
    for (const auto& c : calls)
        if (c.what == what) out.push_back(c);
    return out;
}

std::optional<RecordingServices::Call> RecordingServices::visibleSnack() const {
    std::optional<Call> shown;
    std::deque<Call> waiting;
    // Example: show A, queue B, queue C gives A; a hide then gives B with C waiting; showing D
    // replaces B, and C still waits.
    for (const Call& c : calls) {
        if (c.what == "hideSnack") {
            shown.reset();
            if (!waiting.empty()) {
                shown = waiting.front();
                waiting.pop_front();
            }
        } else if (c.what == "snack") {
            if (c.arg2 == "waits" && (shown || !waiting.empty())) waiting.push_back(c);
            else shown = c;
        }
    }
    return shown;
}

}  // namespace view::testing
