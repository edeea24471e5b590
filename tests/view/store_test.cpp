// The store: update passes, roots, theme and locale, and the recording fake.
#include <gtest/gtest.h>

#include "calc/state/state.h"
#include "view/testing/harness.h"

namespace view {
namespace {

using testing::Harness;

// A dialog with an "ok" button that closes it with "user1" and a "fetch" button
// whose request belongs to the dialog.
Node probeDialog(const calc::MyHomePageState&, const Env&) {
    // Both buttons act through the dialog's own context: one closes it with a value for whoever
    // opened it, the other starts a request owned by it.
    return dialog("Probe",
                  {
                      button("ok", "OK", "", {}, [](Context& c, const Value&) { c.close(std::string("user1")); }),
                      button("fetch", "Fetch", "", {},
                             [](Context& c, const Value&) {
                                 // The handler's only effect is a log line, so a test can tell
                                 // from the log whether the reply was delivered. It holds c by
                                 // reference and so must not run once that context is gone.
                                 c.services().startRequest(
                                     {"GET", "http://127.0.0.1/x", {}, {}},
                                     [&c](HttpResponse) { c.services().log("reply reached a closed dialog"); },
                                     c.owner());
                             }),
                  });
}

// Mirrors the state into the nodes "shown" and "label", so the tests can see from the tree that a
// layout pass followed a write, and not just that the state changed.
Node probeHome(const calc::MyHomePageState& s, const Env& env) {
    return page(
        appBar(text(env.tr("title")).keyed("title"), env.theme.primary),
        column({
            slider("statscale", {.value = double(s.statscale), .min = 1, .max = 10, .divisions = 9},
                   [](Context& c, const Value& v) {
                       c.update([&](calc::MyHomePageState& st) { st.statscale = asInt(v); });
                   }),
            text(std::to_string(s.statscale)).keyed("shown"),
            text(s.dialoglabel).keyed("label"),
            button("open", "Open", "", {},
                   [](Context& c, const Value&) {
                       // The callback runs with the context beneath the dialog and receives what
                       // close was given, here "user1". The value is optional because a dialog can
                       // also go away without one.
                       c.openDialog(probeDialog,
                                    [](Context& under, const std::optional<std::string>& r) { under.setLabel(r); });
                   }),
            button("theme", "Theme", "", {},
                   [](Context& c, const Value& v) {
                       c.update([&](calc::MyHomePageState&) { c.setThemeIndex(asInt(v)); });
                   }),
            button("throws", "Throws", "", {}, [](Context&, const Value&) { throw std::runtime_error("boom"); }),
        }));
}

TEST(StoreTest, ActionWritesStateAndOnePassRelaysOut) {
    Harness h(probeHome);
    // Taken after the harness has laid out the home, so the first layout is not counted in the
    // difference below.
    unsigned before = h.store.passCount();
    ASSERT_TRUE(h.fire("statscale", 4.7));
    EXPECT_EQ(h.store.state().statscale, 4);
    EXPECT_EQ(h.find("shown")->text, "4");
    // The node shows the stored whole number, not the 4.7 that was fired: the action cuts it to 4
    // and the new layout reads it back from the state.
    EXPECT_EQ(h.find("statscale")->value, 4.0);
    EXPECT_EQ(h.store.passCount(), before + 1);
    // A key without a node makes fire return false, which is what gives the ASSERT_TRUE around the
    // other calls their meaning.
    EXPECT_FALSE(h.fire("nothing-here"));
}

TEST(StoreTest, DialogCloseValueReachesTheRebuildTriggerAndHomeRelaysOut) {
    Harness h(probeHome);
    ASSERT_TRUE(h.fire("open"));
    ASSERT_EQ(h.store.roots().size(), 2u);
    EXPECT_EQ(h.top().text, "Probe");
    // While open, home actions still work and the dialog is laid out again too.
    ASSERT_TRUE(h.fire("statscale", 2.0));
    // The dialog is stacked on the home root and does not replace it, so home() still gives the
    // page while top() gives the dialog.
    EXPECT_EQ(h.store.home().kind, Kind::Page);
    ASSERT_TRUE(h.fire("ok"));
    EXPECT_EQ(h.store.roots().size(), 1u);
    EXPECT_EQ(h.find("label")->text, "user1");
}

TEST(StoreTest, DismissedDialogRebuildsNothing) {
    Harness h(probeHome);
    h.fire("open");
    unsigned before = h.store.passCount();
    // Closes the newest root without a value, as a dismissal does, so the label has to stay as it
    // was.
    h.store.closeRoot(h.store.roots().back().id, std::nullopt);
    EXPECT_EQ(h.store.roots().size(), 1u);
    // Closing lays the remaining roots out once; the missing value adds no pass.
    EXPECT_EQ(h.store.passCount(), before + 1);
    EXPECT_EQ(h.find("label")->text, "");
}

TEST(StoreTest, ReplyForAClosedDialogIsDropped) {
    Harness h(probeHome);
    h.fire("open");
    h.fire("fetch");
    ASSERT_EQ(h.services.requests.size(), 1u);
    // The order matters: the dialog must be gone before the reply arrives, otherwise the handler
    // would rightly log.
    h.fire("ok");
    // A true result shows that the fake did have a request to answer, so the empty log below comes
    // from the dropped reply and not from a missing request.
    EXPECT_TRUE(h.services.respond({200, "{}", ""}));
    EXPECT_TRUE(h.services.callsOf("log").empty());
}

TEST(StoreTest, ThemeIndexOutOfRangeFallsBackToDefaultAndIsSaved) {
    Harness h(probeHome);
    h.fire("theme", 3);
    EXPECT_EQ(h.store.themeIndex(), 3);
    EXPECT_EQ(h.savedThemeIndex, 3);
    EXPECT_EQ(h.store.env().theme.primary, purple(500));
    // The fifteen characters use 0 to 14, so 15 is the first index outside. Starting from 3 makes
    // the fallback to 0 a visible change, and the 0 is saved in place of the 15.
    h.fire("theme", 15);
    EXPECT_EQ(h.store.themeIndex(), 0);
    EXPECT_EQ(h.savedThemeIndex, 0);
}

TEST(StoreTest, LocaleChangesOnlyToAnotherSupportedOne) {
    Harness h(probeHome, 1280, 800, Translator::fromJson(R"({"title": "标题"})"));
    // An unsupported locale is ignored altogether: the current one stays and nothing is saved.
    h.store.setLocale({"fr", "", "FR"});
    EXPECT_EQ(h.store.locale(), english());
    EXPECT_FALSE(h.savedLocale);
    h.store.setLocale(english());
    EXPECT_FALSE(h.savedLocale);  // the current one changes nothing
    h.store.setLocale({"zh", "Hans", "CN"});
    // The saved form joins language, script and country with underscores, and the title below
    // shows that the home was laid out again.
    EXPECT_EQ(h.savedLocale->stored(), "zh_Hans_CN");
    EXPECT_EQ(h.find("title")->text, "标题");
}

TEST(StoreTest, ThrowingActionIsLoggedNotPropagated) {
    Harness h(probeHome);
    EXPECT_NO_THROW(h.fire("throws"));
    auto logs = h.services.callsOf("log");
    // One line exactly, carrying the exception's own message: the store catches what the action
    // throws and reports it once.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].arg.find("boom"), std::string::npos);
}

TEST(ServicesTest, OnlyWebAddressesAreLaunched) {
    EXPECT_TRUE(isWebUrl("https://a.example/x"));
    EXPECT_TRUE(isWebUrl("HTTP://a.example"));
    EXPECT_FALSE(isWebUrl("file:///etc/passwd"));
    // This has the "://" separator too, so the scheme itself must be checked; the cases around it
    // show that its case is ignored and that a host is required.
    EXPECT_FALSE(isWebUrl("javascript://alert(1)"));
    EXPECT_FALSE(isWebUrl("https://"));
    EXPECT_FALSE(isWebUrl("a.example"));
}

}  // namespace
}  // namespace view
