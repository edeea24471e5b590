/*
 * Imports characters from a showcase service by uid. The dialog writes the typed digits to the
 * state, and a press on import sends a request whose reply is stored there as raw text together
 * with its character slots. The slots then appear as cards, and pressing one checks it against the
 * stored text before it is applied to the build. Requests and press numbers belong to the home
 * context and outlast the dialog, while the countdown on the button belongs to a single opening.
 */
#include "view/dialogs/showcase.h"

#include <map>
#include <memory>

#include "calc/data/characters.h"
#include "calc/format.h"
#include "share/address.h"
#include "share/json_input.h"
#include "share/showcase.h"
#include "view/home/frame.h"
#include "view/home/slots.h"
#include "view/messages.h"
#include "view/transfer/transfer.h"

namespace view {

using calc::MyHomePageState;

namespace {

// Counted in timer ticks of 1000 ms, so the number on the button runs 5, 4, 3, 2, 1 before the
// label returns.
constexpr int kCountdownSeconds = 5;
constexpr std::size_t kUidDigits = 10;
// The whole text is one translation key, line breaks included, so changing a character here also
// means changing the translation tables.
const char* const kHelp =
    "Uid begins with 2 or 5 are not supported.\r\n"
    "Please make sure you have made your profiles public in the game.\r\n"
    "Only characters fully equiped and support by this app will be shown.\r\n"
    "Only characters and artifacts mainsstat and substats will be set.\r\n";

// The countdown belongs to one opening of the dialog.
struct DialogState {
    // Above zero while the button shows the countdown. The layout, the press action and the timer
    // share this one object, so a tick is visible at the next rebuild.
    int secondsLeft = 0;
};

// Presses are numbered per store (its home context), across openings of the
// dialog, so that a late reply to an earlier press is recognised.
unsigned& newestPress(const Context& home) {
    // Ordering by owner keeps the map's order stable when a store ends, because it compares the
    // shared ownership and not the pointer, which can no longer be had from an expired entry.
    static std::map<std::weak_ptr<void>, unsigned, std::owner_less<std::weak_ptr<void>>> presses;
    std::erase_if(presses, [](const auto& kv) { return kv.first.expired(); });
    // A store seen for the first time starts at 0, so its first press gets number 1. The reference
    // stays valid while the store lives, as map entries do not move.
    return presses[home.owner()];
}

// Starts one timer, which starts the next from its own callback while seconds remain. The timers
// are given the dialog's owner, and the shared count stays alive as long as a callback holds it.
void tick(Context& home, std::shared_ptr<DialogState> ds, std::weak_ptr<void> dialog) {
    home.services().startTimer(
        1000,
        [&home, ds, dialog] {
            // The rebuild comes before the test so that zero is drawn too; without it the button
            // would stay at 1.
            --ds->secondsLeft;
            home.rebuild();
            if (ds->secondsLeft > 0) tick(home, ds, dialog);
        },
        dialog);
}

void showcasefailed(Context& home, const share::Message& what) {
    home.services().showSnackBar(sayAfter(home.env(), "Failed to get ", what), SnackKind::Error);
}

// A reason in brackets after "Failed to get ".
share::Message bracketed(share::Message why) { return share::words("(%1)", {std::move(why)}); }

// The press number is checked before anything else. After presses 1 and 2, the reply to 1 is
// dropped without hiding the progress bar, which by then stands for request 2.
void takeReply(Context& home, unsigned press, const HttpResponse& r) {
    Services& sv = home.services();
    if (press != newestPress(home)) {
        sv.log("showcase: dropped the reply to an earlier request");
        return;
    }
    sv.hideSnackBar();
    if (r.status == 0) {
        // The request address is built with the key, and an error text may quote it. The key is
        // therefore taken out once, before the text goes to both the log and the message.
        const std::string why = share::redactKey(r.error.empty() ? "no reply" : r.error, sv.secrets().showcaseKey);
        sv.log("showcase: no reply: " + why);
        showcasefailed(home, bracketed(noReplyReason(why)));
        return;
    }
    if (r.status != 200) {
        showcasefailed(home, share::named(calc::fmt::integer(r.status)));
        return;
    }
    share::ShowcaseReply reply = share::fillshowcaseslots(r.body);
    if (!reply.ok) {
        sv.log("showcase: " + reply.error);
        // The log gets the plain error; the player gets the translatable reason, or the error's
        // own words when there is none.
        showcasefailed(home, bracketed(reply.why.empty() ? share::words(reply.error) : reply.why));
        return;
    }
    sv.log(share::clipped(r.body));
    // The reply and its slots are stored together, also after the dialog closed.
    home.update([&](MyHomePageState& s) {
        // Both fields change in one update because a slot is later checked against this text;
        // slots from one reply beside the text of another would not match.
        s.showcasedata = r.body;
        s.showcasecharacters = std::move(reply.characters);
    });
}

Node importButton(const Env& env, int secondsLeft, Action press) {
    // The countdown replaces just the label. The button keeps its action meanwhile.
    Node face = secondsLeft > 0 ? showcasecountdown(secondsLeft)
                                : text(env.tr("import"), TextStyle{kWhite, 15}).keyed("label");
    BoxStyle st;
    st.height = 36;
    st.background = env.theme.primary;
    st.radius = 4;
    st.padding = Insets::symmetric(16, 0);
    st.align = Align::Center;
    return box(st, std::move(face)).keyed("import").onAction(std::move(press));
}

Node slotCards(const MyHomePageState& s) {
    std::vector<Node> cards;
    for (std::size_t i = 0; i < s.showcasecharacters.size(); ++i) {
        const auto& key = s.showcasecharacters[i];
        const calc::data::CharacterInfo* info = key ? calc::data::findCharacter(*key) : nullptr;
        // An empty slot or a character missing from the table gets no card, but the index still
        // counts it. If slot 0 is empty, the first card is "showcaseslot1" and selects slot 1.
        if (!info) continue;
        BoxStyle st;
        st.radius = 10;
        st.padding = Insets::all(4);
        cards.push_back(
            card(st, image(std::string(info->iconimage), {.width = 80, .height = 80, .fit = Fit::Contain}))
                .keyed("showcaseslot" + std::to_string(i))
                .onAction([i](Context& c, const Value&) { selectshowcaseslot(c, i); }));
    }
    return hscroll(row(std::move(cards), FlexStyle{8, Align::Start, Align::Center}).withPadding(Insets::all(4)))
        .keyed("showcaseslots");
}

Node showcaseDialog(const MyHomePageState& s, const Env& env, Context& home, const std::shared_ptr<DialogState>& ds) {
    // Typing goes to the field at once, and Return there imports.
    Node uid =
        numberField(
            "uid", s.uidcontroller.text, [](Context& c, const Value& v) { updateuid(c, asText(v)); }, 200, "UID:")
            .focusedOnOpen()
            .returnPresses("import");
    Node press = importButton(env, ds->secondsLeft, [&home, ds](Context& c, const Value&) {
        // A countdown is started only when none is running; a second chain of timers would take
        // two off per second. The fetch below runs on each press, and its new number makes earlier
        // replies stale.
        if (ds->secondsLeft <= 0) {
            ds->secondsLeft = kCountdownSeconds;
            // Here c is the dialog's context, so the timers are tied to this opening, whereas the
            // request is tied to the home context.
            tick(home, ds, c.owner());
            // Shows the 5 at once instead of waiting a second for the first tick.
            c.rebuild();
        }
        fetchshowcase(home);
    });
    std::vector<Node> content;
    content.push_back(std::move(uid));
    content.push_back(row({std::move(press)}));
    content.push_back(slotCards(s));
    // The key ends in a line break; shown, it would only add an empty line.
    std::string help = env.tr(kHelp);
    while (!help.empty() && (help.back() == '\n' || help.back() == '\r')) help.pop_back();
    content.push_back(text(std::move(help), TextStyle{kBlack, 13}).keyed("showcasehelp"));
    // The text is stored only after a reply was read successfully, so the hint does not appear
    // before there has been something to click.
    if (s.showcasedata)
        content.push_back(
            text(env.tr("Click the character icon to set the stats"), TextStyle{env.theme.primaryDark, 14})
                .keyed("showcasehint"));
    BoxStyle strip;
    strip.height = 40;
    strip.background = env.theme.primary;
    strip.align = Align::Center;
    content.push_back(
        box(strip, image("images/enka.png", {.height = 36, .fit = Fit::Contain})).keyed("showcasestrip"));
    // As wide as the share dialog, never wider than the window allows; the help wraps.
    BoxStyle width;
    width.width = static_cast<float>(env.dialogBodyWidth());
    Node body = box(width, column(std::move(content), FlexStyle{10, Align::Start, Align::Stretch}));
    return dialog(env.tr("Import from uid"), {std::move(body)});
}

}  // namespace

// Keeps the ASCII digits and cuts the rest after ten: "12 34a5" becomes "12345", and of twelve
// digits the last two are dropped.
std::string uidText(std::string_view typed) {
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() > kUidDigits) digits.resize(kUidDigits);
    return digits;
}

// The field's text and the uid are set to the same digits, so a typed letter disappears from the
// field and the request uses what the player sees.
void updateuid(Context& ctx, std::string_view typed) {
    const std::string digits = uidText(typed);
    ctx.update([&](MyHomePageState& s) {
        s.uidcontroller.text = digits;
        s.uid = digits;
    });
}

Node showcasecountdown(int secondsLeft) {
    BoxStyle st;
    // A radius of half the side makes a circle. With the margin it takes 30 of the import button's
    // height of 36.
    st.width = st.height = 26;
    st.radius = 13;
    st.background = kWhite;
    st.margin = Insets::all(2);
    st.align = Align::Center;
    return box(st, text(calc::fmt::integer(secondsLeft), TextStyle{kBlack, 15})).keyed("countdown");
}

void fetchshowcase(Context& home) {
    Services& sv = home.services();
    const std::string& base = home::buildSettings(home.env()).showcaseServer;
    if (base.empty()) {
        sv.showSnackBar(home.env().tr("The showcase service address is not set"), SnackKind::Error);
        return;
    }
    if (const auto fault = share::addressFault(base)) {  // (logged at the start)
        showcasefailed(home, bracketed(noReplyReason(share::playerWords(*fault))));
        return;
    }
    const std::string& key = sv.secrets().showcaseKey;
    HttpRequest req;
    req.url = share::showcaseUrl(base, home.state().uid, key);
    req.kind = "showcase";
    // Counted only after the address checks, so a press refused above does not make a pending
    // reply stale.
    const unsigned press = ++newestPress(home);
    // The log gets the form made for logging because the full address contains the key. This line
    // has to come before req is moved into the request.
    sv.log("showcase: GET " + share::loggedAddress(req.url));
    sv.showSnackBar(home.env().tr("Loading....."), SnackKind::Progress);
    sv.startRequest(
        std::move(req), [&home, press](HttpResponse r) { takeReply(home, press, r); }, home.owner());
}

// No value means that the slot was applied. Otherwise the reason is returned and the state is left
// as it was, since the check is finished before the update begins.
std::optional<share::Message> setpanelfromuid(Context& ctx, const share::ShowcaseSlots& slots, std::size_t slot,
                                              std::string_view showcasedata) {
    share::ShowcaseCheck check = share::checkShowcaseEntry(showcasedata, slots, slot);
    if (!check.entry) return check.why;
    ctx.update([&](MyHomePageState& s) {
        // The theme is switched inside the same update as the build, so the character and its
        // colours change together.
        ctx.setThemeIndex(check.entry->themeIndex);
        share::applyShowcase(s, *check.entry);
    });
    return std::nullopt;
}

void selectshowcaseslot(Context& ctx, std::size_t slot) {
    const MyHomePageState& s = ctx.state();
    // The temporary string made by value_or lasts until this whole condition is evaluated, which
    // covers the call that views it.
    if (auto error = setpanelfromuid(ctx, s.showcasecharacters, slot, s.showcasedata.value_or(""))) {
        ctx.services().log("showcase: slot " + std::to_string(slot) + " not imported: " + error->english());
        transfer::showError(ctx, *error);
    }
}

void showShowcaseDialog(Context& home) {
    // A fresh count for this opening, so a dialog opened again starts with the import label even
    // if an earlier one was closed in mid-countdown. The layout holds home by reference, so home
    // must outlive the dialog.
    auto ds = std::make_shared<DialogState>();
    home.openDialog(
        [&home, ds](const MyHomePageState& s, const Env& env) { return showcaseDialog(s, env, home, ds); },
        [](Context& under, const std::optional<std::string>& result) { under.setLabel(result); });
}

}  // namespace view

namespace view::home {

void importfromuid(Context& ctx) { showShowcaseDialog(ctx); }

}  // namespace view::home
