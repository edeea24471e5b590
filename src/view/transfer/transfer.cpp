// The build-transfer buttons: "Paste Build", "Import Data" and "Export Data".
#include "view/transfer/transfer.h"

#include "share/buildtext.h"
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
        ctx.services().log(*text);
        transfer::applyBuild(ctx, *check.build);
    });
}

void importbuildfile(Context& ctx) {
    ctx.services().pickFile("txt", [&ctx](std::optional<std::string> bytes) {
        if (!bytes) return;  // dismissed, or the file could not be read
        if (!share::isUtf8(*bytes)) {
            ctx.services().log("Import Data: the file is not UTF-8 text; nothing imported");
            return;
        }
        ctx.services().log(*bytes);
        if (auto error = transfer::setbuild(ctx, *bytes)) transfer::showError(ctx, *error);
    });
}

void exportbuildfile(Context& ctx) {
    const std::string name = ctx.state().currentcharacter + ".txt";
    ctx.services().saveFile(name, share::buildText(ctx.state()), [&ctx, name](SaveResult r) {
        if (r.status == SaveResult::Status::Failed)
            transfer::showError(ctx, r.error.empty() ? share::words("could not save %1", {share::named(name)})
                                                     : share::words("could not save %1: %2",
                                                                    {share::named(name), share::words(r.error)}));
    });
}

}  // namespace view::home
