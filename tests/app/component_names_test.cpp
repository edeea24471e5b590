// The renderer reaches the QML components by name: every property it sets and
// every signal it connects is one the component declares. Qt takes an unknown
// name without failing: setProperty makes a dynamic property nobody reads, a
// string connect only warns. The window's other code and the driver find items
// by object name and Qt class and read properties and call methods by name:
// each such name is one that a component makes.
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QMetaMethod>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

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
    Node tile = listTile("tile",
                         {.title = "Tile",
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
        slider("slider",
               {.value = 2,
                .min = 0,
                .max = 10,
                .divisions = 10,
                .tenths = true,
                .active = red,
                .inactive = blue,
                .showLabel = true,
                .label = "2"},
               ignore),
        dropDown("drop", {{1, "One"}, {2, "Two", 11}}, 2, ignore, 120, 20),
        checkbox("check", true, red, ignore),
        iconButton("iconbutton", "close", 22, red, blue, ignore),
        field,
        expansion(
            "section", "Section", true, {sectionBody},
            {.titleColor = red, .titleSize = 16, .titlePadding = Insets::symmetric(12, 0), .selectableTitle = true}),
        hscroll(row({text("sideways")})),
        bar(40, red),
        tripleBar(10, 20, 30, red, blue, green),
        stroke,
        busy(),
        tile,
        iconTile,
    }));
    return page(appBar(text("Title"), red),
                drawer({drawerHeader("Name", "line", "2020022017252827007.png", blue),
                        listTile("entry", {.title = "Entry"})}),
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

// What the window's code and the driver reach the QML by, read from the code:
// the object names items are found by, the Qt classes they are told apart by,
// the properties read and the methods called by name. A name renamed on one
// side only fails no build, and only the behaviour tests of that control.
struct NameUse {
    std::string kind;  // "object name", "class", "property" or "method"
    std::string name;
    std::string where;  // file:line
};

std::vector<NameUse> namesTheCodeLooksUp() {
    struct Form {
        const char* kind;
        std::regex pattern;  // what it matches holds the names as literals ("a", or c ? "a" : "b")
    };
    const Form forms[] = {
        {"object name", std::regex(R"re((?:objectName\(\)\s*[!=]=|findChild<[^>]*>\()\s*\w*\(?"[^"]*")re")},
        {"class", std::regex(R"re(inherits\([^()]*\))re")},
        {"property", std::regex(R"re([.>]property\([^()]*\))re")},
        {"method", std::regex(R"re(indexOfMethod\("\w+)re")},
        {"method", std::regex(R"re(invokeMethod\(\s*[\w.>-]+\s*,\s*[^,;)]*)re")},
    };
    const std::regex literal(R"re("(\w+))re");
    // A line that names one of these with a literal must be read by a form above.
    const std::regex mentions(
        R"re((objectName\(\)|findChild<|inherits\(|[.>]property\(|indexOfMethod\(|invokeMethod\().*")re");
    std::vector<NameUse> uses;
    for (const char* folder : {"src/app", "tools/drive/lib"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VC_SOURCE_DIR) + "/" + folder)) {
            const std::string file = entry.path().filename().string();
            // Qt's own file dialog is found by Qt's names, no component of ours
            // (file_dialog_test plays it).
            if (file == "file_dialogs.cpp" || !(file.ends_with(".cpp") || file.ends_with(".h"))) continue;
            std::ifstream in(entry.path());
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                const std::string where = std::string(folder) + "/" + file + ":" + std::to_string(n);
                bool read = false;
                for (const Form& f : forms)
                    for (std::sregex_iterator m(line.begin(), line.end(), f.pattern), end; m != end; ++m) {
                        const std::string found = m->str();
                        for (std::sregex_iterator l(found.begin(), found.end(), literal); l != end; ++l) {
                            uses.push_back({f.kind, (*l)[1], where});
                            read = true;
                        }
                    }
                EXPECT_TRUE(read || !std::regex_search(line, mentions))
                    << where << " names in a way this test does not read: " << line;
            }
        }
    }
    return uses;
}

bool made(const NameUse& use, const QList<QObject*>& objects) {
    const QByteArray name = QByteArray::fromStdString(use.name);
    for (const QObject* o : objects) {
        const QMetaObject* meta = o->metaObject();
        if (use.kind == "object name" && o->objectName() == QLatin1String(name)) return true;
        if (use.kind == "class" && o->inherits(name.constData())) return true;
        if (use.kind == "property" && meta->indexOfProperty(name.constData()) >= 0) return true;
        if (use.kind == "method")
            for (int i = 0; i < meta->methodCount(); ++i)
                if (meta->method(i).name() == name) return true;
    }
    return false;
}

// Every object of the window: its children and, through the items, what is
// only an item's child (a list's entries).
QList<QObject*> everyObject(QQuickWindow* window) {
    std::set<QObject*> seen;
    QList<QObject*> all, next = window->findChildren<QObject*>();
    next << window;
    while (!next.isEmpty()) {
        QObject* o = next.takeLast();
        if (!seen.insert(o).second) continue;
        all << o;
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems()) next << child << child->findChildren<QObject*>();
    }
    return all;
}

class ComponentNamesTest : public testing::LayoutWindowTest {
protected:
    // The window with one of every component, its drawer and a dialog open;
    // every object in it, the window too.
    QList<QObject*> startEveryComponent() {
        StartOptions o;
        o.width = 800;
        o.height = 1400;
        start(everyComponent, o);
        // The drawer's entries are made as it opens; a dialog is a root of its own.
        QObject* drawer = nullptr;
        for (QObject* c : application->window()->findChildren<QObject*>())
            if (componentOf(c) == QStringLiteral("VDrawer")) drawer = c;
        EXPECT_NE(drawer, nullptr);
        if (drawer) QMetaObject::invokeMethod(drawer, "open");
        application->store().openDialog(
            [](const calc::MyHomePageState&, const view::Env&) {
                return view::dialog("Dialog", {view::text("asked")});
            },
            {});
        EXPECT_TRUE(waitUntil([&] {
            for (QObject* c : application->window()->findChildren<QObject*>())
                if (componentOf(c) == QStringLiteral("VDialog") && c->property("opened").toBool()) return true;
            return false;
        }));
        EXPECT_TRUE(testing::waitForFrame(application->window()));
        QList<QObject*> objects = application->window()->findChildren<QObject*>();
        objects << application->window();
        return objects;
    }
};

TEST_F(ComponentNamesTest, EveryNameTheRendererUsesIsDeclaredByItsComponent) {
    Warnings warnings;
    const QList<QObject*> objects = startEveryComponent();
    ASSERT_FALSE(HasFailure());

    // Made from every component the renderer makes: else a name goes unchecked.
    std::set<QString> made;
    for (QObject* c : objects) made.insert(componentOf(c));
    for (const char* name :
         {"VText",   "VSelText",   "VRect",     "VCard",         "VIcon",        "VImage",     "VButton",
          "VFab",    "VChip",      "VSlider",   "VDropDown",     "VNumberField", "VExpansion", "VScroll",
          "VBar",    "VTripleBar", "VListTile", "VDrawerHeader", "VAppBar",      "VDrawer",    "VDialog",
          "VStroke", "VBusy",      "VPage",     "VCheck",        "VIconButton"})
        EXPECT_TRUE(made.count(QString::fromLatin1(name))) << name << " was not made";

    // A name the object does not declare became a dynamic property (the
    // keyboard's own marks on Qt's items are no component's).
    for (QObject* c : objects) {
        if (componentOf(c).isEmpty() && c != application->window()) continue;
        QStringList undeclared;
        for (const QByteArray& name : c->dynamicPropertyNames())
            if (!name.startsWith("_q_")) undeclared << QString::fromLatin1(name);
        EXPECT_TRUE(undeclared.isEmpty()) << c->metaObject()->className() << " " << componentOf(c).toStdString()
                                          << " was given " << undeclared.join(QStringLiteral(", ")).toStdString();
    }
    // A connect or a call by a name it does not declare.
    for (const QString& line : warnings.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("No such")) || line.contains(QStringLiteral("cannot create")))
            << line.toStdString();
}

TEST_F(ComponentNamesTest, EveryNameTheInputRulesAndTheDriverLookUpIsInTheComponents) {
    const std::vector<NameUse> uses = namesTheCodeLooksUp();
    std::set<std::string> kinds;
    for (const NameUse& u : uses) kinds.insert(u.kind);
    EXPECT_EQ(kinds, (std::set<std::string>{"object name", "class", "property", "method"}))
        << "the code was not read";
    startEveryComponent();
    ASSERT_FALSE(HasFailure());
    // Made on demand: a selectable text's editor (as a long press makes it) and
    // a drop-down's list with its entries.
    QObject* list = nullptr;
    for (QObject* c : application->window()->findChildren<QObject*>()) {
        if (componentOf(c) == QStringLiteral("VSelText") && c->property("selectable").toBool()) {
            ASSERT_TRUE(c->setProperty("touched", true));
        }
        if (componentOf(c) == QStringLiteral("VDropDown")) list = c->property("popup").value<QObject*>();
    }
    ASSERT_NE(list, nullptr);
    QMetaObject::invokeMethod(list, "open");
    ASSERT_TRUE(waitUntil([&] { return list->property("opened").toBool(); }));
    ASSERT_TRUE(testing::waitForFrame(application->window()));
    const QList<QObject*> objects = everyObject(application->window());
    for (const NameUse& u : uses)
        EXPECT_TRUE(made(u, objects)) << u.where << ": no component makes the " << u.kind << " " << u.name;
}

}  // namespace
}  // namespace app
