// The build-transfer buttons: "Paste Build", "Import Data" and "Export Data".
#include "view/transfer/transfer.h"

#include <algorithm>

#include "share/buildtext.h"
#include "share/file_errors.h"
#include "share/json_input.h"
#include "share/shown_text.h"
#include "view/home/slots.h"
#include "view/messages.h"

namespace view::transfer {

void applyBuild(Context& ctx, const share::CheckedBuild& build) {
    ctx.update([&](calc::MyHomePageState& s) {
        ctx.setThemeIndex(build.themeIndex);
        share::applyBuild(s, build, [&](const std::string& line) { ctx.services().log(line); });
    });
}

std::optional<share::Message> setbuild(Context& ctx, std::string_view text) {
    share::BuildCheck check = share::checkBuildText(text);
    if (!check.build) return check.why;
    applyBuild(ctx, *check.build);
    return std::nullopt;
}

// Where the system has no file dialog that can be shown.
constexpr const char* kNoFileDialog = "the file dialog could not be opened";

FileDialogWords fileDialogWords(const Env& env, std::string_view title, std::string_view accept) {
    return {env.tr(title),       env.tr(accept),   env.tr("Cancel"),
            env.tr("File name"), env.tr("Filter"), env.tr("Text files")};
}

namespace {
constexpr const char* kReplaced = "replace";
}  // namespace

// The question's words: the first time the name alone; asked again, what
// changed, and for a link the file a yes replaces.
share::Message replaceWords(const ReplaceAsk& ask) {
    using C = ReplaceAsk::Change;
    const share::Message name = share::named(share::shownPath(ask.name));
    switch (ask.change) {
    case C::None: break;
    case C::Changed: return share::words("%1 has changed since you were asked. Replace it?", {name});
    case C::AnotherFile:
        return share::words("%1 has changed since you were asked: it is now another file. Replace it?", {name});
    case C::NowLink:
        return share::words("%1 has changed since you were asked: it is now a link to %2. Replace %2?",
                            {name, share::named(share::shownPath(ask.linkTo))});
    }
    return share::words("Replace %1?", {name});
}

Node replaceQuestion(const Env& env, const ReplaceAsk& ask) {
    auto answer = [](std::optional<std::string> result) {
        return [result](Context& ctx, const Value&) { ctx.close(result); };
    };
    // The name may be long: it wraps in the body, where a title would cut it.
    const float width = static_cast<float>(std::min(420.0, std::max(120.0, env.width - 128)));
    return dialog(
        "",
        {box(
            {.width = width},
            column({text(say(env, replaceWords(ask)), {.color = kBlack, .size = 16, .lineHeight = 1.2f})
                        .keyed("question"),
                    vgap(24),
                    // Cancel is the default: Return keeps the file.
                    row({button("keepfile", env.tr("Cancel"), "",
                                {.foreground = env.theme.primary, .outline = env.theme.primary}, answer(std::nullopt))
                             .focusedOnOpen(),
                         hgap(8), button(kReplaced, env.tr("Replace"), "", {}, answer(kReplaced))},
                        {.main = Align::End})},
                   {.cross = Align::Stretch}))});
}

void askReplace(Context& ctx, const ReplaceAsk& ask, std::function<void(bool)> answer) {
    ctx.openDialog([ask](const calc::MyHomePageState&, const Env& env) { return replaceQuestion(env, ask); },
                   [answer = std::move(answer)](Context&, const std::optional<std::string>& result) {
                       answer(result == kReplaced);
                   });
}

void showError(Context& ctx, const share::Message& message) {
    ctx.services().showSnackBar(sayAfter(ctx.env(), "Error: ", message), SnackKind::Error);
}

void showError(Context& ctx, const std::string& message) { showError(ctx, share::words(message)); }

}  // namespace view::transfer

namespace view::home {

// The home page's context lives as long as the store, so the replies below may
// keep it.
void pastebuild(Context& ctx) {
    ctx.services().readClipboard([&ctx](std::optional<std::string> text) {
        if (!text || text->empty()) return;
        share::BuildCheck check = share::checkBuildText(*text);
        if (!check.build) {
            // The clipboard may hold anything (a password): only its length is logged.
            ctx.services().log("Paste Build: refused a clipboard text of " + std::to_string(text->size()) +
                               " bytes: " + check.error);
            transfer::showError(ctx, check.why);
            return;
        }
        ctx.services().log(share::clipped(*text));
        transfer::applyBuild(ctx, *check.build);
    });
}

void importbuildfile(Context& ctx) {
    // A build text is about 4 KB: a longer file is another one picked by mistake
    // (a log, say), refused before it is read.
    constexpr std::uint64_t kMaxImportBytes = 1 << 20;
    ctx.services().pickFile(
        "txt", kMaxImportBytes, transfer::fileDialogWords(ctx.env(), "Import Data", "Open"), [&ctx](PickResult r) {
            using S = PickResult::Status;
            if (r.status == S::NoDialog) return transfer::showError(ctx, transfer::kNoFileDialog);
            if (r.status == S::TooLarge) {
                ctx.services().log("Import Data: refused a file of " + std::to_string(r.size) + " bytes");
                return transfer::showError(ctx, "the file is larger than 1 MB");
            }
            if (r.status == S::Failed)
                return transfer::showError(
                    ctx, share::words("could not read %1: %2",
                                      {share::named(share::shownPath(r.path)), share::fileFailureMessage(r.error)}));
            if (r.status != S::Read) return;  // dismissed
            if (!share::isUtf8(r.bytes)) {
                ctx.services().log("Import Data: the file is not UTF-8 text; nothing imported");
                return;
            }
            // The player may have picked another file than a build: only its length is logged.
            ctx.services().log("Import Data: read a file of " + std::to_string(r.bytes.size()) + " bytes");
            if (auto error = transfer::setbuild(ctx, r.bytes)) transfer::showError(ctx, *error);
        });
}

void exportbuildfile(Context& ctx) {
    const std::string name = ctx.state().currentcharacter + ".txt";
    auto ask = [&ctx](const ReplaceAsk& asked, std::function<void(bool)> answer) {
        transfer::askReplace(ctx, asked, std::move(answer));
    };
    ctx.services().saveFile(
        name, share::buildText(ctx.state()), transfer::fileDialogWords(ctx.env(), "Export Data", "Save"), ask,
        [&ctx, name](SaveResult r) {
            if (r.status == SaveResult::Status::NoDialog) transfer::showError(ctx, transfer::kNoFileDialog);
            // The file the player chose, which need not bear the suggested name.
            const std::string& chosen = r.path.empty() ? name : r.path;
            const share::Message file = share::named(share::shownPath(chosen));
            if (r.status == SaveResult::Status::Saved && r.late)
                ctx.services().showSnackBar(say(ctx.env(), share::words("The file answered: %1 is saved", {file})),
                                            SnackKind::Plain);
            if (r.status == SaveResult::Status::Failed)
                transfer::showError(
                    ctx, !r.error.failed()
                             ? share::words("could not save %1", {file})
                             : share::words("could not save %1: %2", {file, share::fileFailureMessage(r.error)}));
        });
}

}  // namespace view::home
