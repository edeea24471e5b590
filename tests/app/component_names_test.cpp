// The renderer reaches the QML components by name: every property it sets and
// every signal it connects is one the component declares. Qt takes an unknown
// name without failing: setProperty makes a dynamic property nobody reads, a
// string connect only warns.
// Hand-laid tables and rows: kept as written.
// clang-format off
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <set>
#include <string>

#include "layout_window.h"
#include "view/node.h"
#include "view/store.h"

namespace app {
namespace {

using testing::waitUntil;

// One node of every kind, each field the renderer passes on set (a colour, a
// radius, a second text), so that each of its setters runs.
view::Node everyComponent(const calc::MyHomePageState&, const view::Env&) {
    using namespace view;
    auto ignore = [](Context&, const Value&) {};
    const Color red = 0xFFE53935, blue = 0xFF1E88E5, green = 0xFF43A047;
    Node tappable = box({.width = 40, .height = 40, .background = red, .radius = 4}, text("x"));
    tappable.action = ignore;
    Node cover = box({.width = 40, .height = 40, .radius = 6, .coverImage = "2020022017252827007.png", .clip = true});
    Node titled = card({.background = blue, .radius = 8, .elevation = 3}, text("card"));
    Node wide = text("a wide text", {.color = red, .lineHeight = 1.2f, .align = Align::Center, .oneLine = true});
    wide.text2 = "the widest";
    Node field = numberField("field", "12", ignore, 80, "Label:", 4);
    field.selected = true;
    Node sectionBody = text("inside");
    Node stroke = strokeArea("stroke", box({.width = 50, .height = 50}), ignore);
    Node tile = listTile("tile", {.title = "Tile",
                                  .subtitle = "under",
                                  .subtitleColor = green,
                                  .subtitleSize = 11,
                                  .leadingImage = "2020022017252827007.png",
                                  .dense = true,
                                  .bold = true,
                                  .background = blue},
                         ignore);
    Node iconTile = listTile("icontile", {.title = "Icon", .leadingIcon = "home"}, ignore);
    Node body = vscroll(column({
        wide,
        text("selectable", {.color = blue, .lineHeight = 1.1f, .selectable = true}),
        tappable,
        cover,
        titled,
        icon("home", 20, red),
        image("2020022017252827007.png", {.width = 30, .height = 30, .fit = Fit::Cover, .circle = true}),
        button("button", "Press", "add",
               {.background = red, .foreground = blue, .outline = green, .labelSize = 15, .bold = true}, ignore),
        [&] {
            Node b = button("round", "Round", "", {}, ignore);
            b.radius = 9;
            b.selected = true;
            return b;
        }(),
        chip("chip", "Chip", {.selected = true, .choice = true, .tooltip = "tip", .selectedColor = red}, ignore),
        [&] {
            Node c = chip("filter", "Filter", {}, ignore);
            c.fg2 = green;
            return c;
        }(),
        slider("slider", {.value = 2, .min = 0, .max = 10, .divisions = 10, .tenths = true, .active = red,
                          .inactive = blue, .showLabel = true, .label = "2"},
               ignore),
        dropDown("drop", {{1, "One"}, {2, "Two", 11}}, 2, ignore, 120, 20),
        checkbox("check", true, red, ignore),
        iconButton("iconbutton", "close", 22, red, blue, ignore),
        field,
        expansion("section", "Section", true, {sectionBody},
                  {.titleColor = red, .titleSize = 16, .titlePadding = Insets::symmetric(12, 0),
                   .selectableTitle = true}),
        hscroll(row({text("sideways")})),
        bar(40, red),
        tripleBar(10, 20, 30, red, blue, green),
        stroke,
        busy(),
        tile,
        iconTile,
    }));
    return page(appBar(text("Title"), red),
                drawer({drawerHeader("Name", "line", "2020022017252827007.png", blue), listTile("entry", {.title = "Entry"})}),
                std::move(body), floatingButton("fab", "add", "Add", green, ignore));
}

// Qt's warnings while it lives.
struct Warnings {
    Warnings() {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg) lines() << text;
        });
    }
    ~Warnings() { qInstallMessageHandler(previous); }
    static QStringList& lines() {
        static QStringList seen;
        return seen;
    }
    QtMessageHandler previous;
};

// The component an object is the root of ("VSlider"), else "".
QString componentOf(QObject* o) {
    const QQmlContext* c = qmlContext(o);
    return c && c->contextObject() == o ? c->baseUrl().fileName().section(QLatin1Char('.'), 0, 0) : QString();
}

class ComponentNamesTest : public testing::LayoutWindowTest {};

TEST_F(ComponentNamesTest, EveryNameTheRendererUsesIsDeclaredByItsComponent) {
    Warnings warnings;
    StartOptions o;
    o.width = 800;
    o.height = 1400;
    start(everyComponent, o);
    // The drawer's entries are made as it opens; a dialog is a root of its own.
    QObject* drawer = nullptr;
    for (QObject* c : application->window()->findChildren<QObject*>())
        if (componentOf(c) == QStringLiteral("VDrawer")) drawer = c;
    ASSERT_NE(drawer, nullptr);
    QMetaObject::invokeMethod(drawer, "open");
    application->store().openDialog(
        [](const calc::MyHomePageState&, const view::Env&) {
            return view::dialog("Dialog", {view::text("asked")});
        },
        {});
    ASSERT_TRUE(waitUntil([&] {
        for (QObject* c : application->window()->findChildren<QObject*>())
            if (componentOf(c) == QStringLiteral("VDialog") && c->property("opened").toBool()) return true;
        return false;
    }));
    ASSERT_TRUE(testing::waitForFrame(application->window()));

    // Made from every component the renderer makes: else a name goes unchecked.
    std::set<QString> made;
    QList<QObject*> objects = application->window()->findChildren<QObject*>();
    objects << application->window();
    for (QObject* c : objects) made.insert(componentOf(c));
    for (const char* name : {"VText", "VSelText", "VRect", "VCard", "VIcon", "VImage", "VButton", "VFab", "VChip",
                             "VSlider", "VDropDown", "VNumberField", "VExpansion", "VScroll", "VBar", "VTripleBar",
                             "VListTile", "VDrawerHeader", "VAppBar", "VDrawer", "VDialog", "VStroke", "VBusy",
                             "VPage", "VCheck", "VIconButton"})
        EXPECT_TRUE(made.count(QString::fromLatin1(name))) << name << " was not made";

    // A name the object does not declare became a dynamic property (the
    // keyboard's own marks on Qt's items are no component's).
    for (QObject* c : objects) {
        if (componentOf(c).isEmpty() && c != application->window()) continue;
        QStringList undeclared;
        for (const QByteArray& name : c->dynamicPropertyNames())
            if (!name.startsWith("_q_")) undeclared << QString::fromLatin1(name);
        EXPECT_TRUE(undeclared.isEmpty()) << c->metaObject()->className() << " " << componentOf(c).toStdString() << " was given "
                                          << undeclared.join(QStringLiteral(", ")).toStdString();
    }
    // A connect or a call by a name it does not declare.
    for (const QString& line : warnings.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("No such")) || line.contains(QStringLiteral("cannot create")))
            << line.toStdString();
}

}  // namespace
}  // namespace app
