// Renders the home screen offscreen to a PNG.
//   screenshot [--width W] [--height H] [--theme N] [--locale en|zh-Hans-CN|ja-JP]
//              [--set field=value ...] [--open key ...] [--wait ms] [--scroll Y] [--reveal key]
//              [--clip x,y,w,h] [--platform linux|windows|macos|android|ios] --out file.png
// --set writes a state field before the shot (through the field registry; the
// weapon and the set slots through their catalogs);
// --open fires the action of the node with that key, opens a drop-down's list,
// a section or (key "drawer") the drawer;
// --scroll Y scrolls the page's body down by Y (clamped to its end);
// --reveal key scrolls every view around that node's item so that it shows at the top;
// --clip keeps only that rectangle of the window (to look at a detail);
// --sample shows the renderer's sample screen instead of the home screen;
// --platform lays the screens out as on that platform (the phone-only tiles).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/renderer.h"
#include "calc/state/field_text.h"
#include "view/store.h"
#include "view/testing/sample_home.h"

namespace {

// The first vertical scroll view under the item, breadth first: the page's body.
QQuickItem* firstVerticalScroll(QQuickItem* root) {
    std::vector<QQuickItem*> queue{root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        QQuickItem* it = queue[i];
        if (it->property("flickableDirection").isValid() && !it->property("horizontal").toBool()) return it;
        for (QQuickItem* c : it->childItems()) queue.push_back(c);
    }
    return nullptr;
}

// Scrolls each view that holds the item so that the item's top shows at the view's top.
void reveal(QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->property("flickableDirection").isValid() || p->property("horizontal").toBool()) continue;
        QQuickItem* content = p->property("contentItem").value<QQuickItem*>();
        double y = item->mapToItem(content, QPointF(0, 0)).y();
        double end = std::max(0.0, p->property("contentHeight").toReal() - p->height());
        p->setProperty("contentY", std::clamp(y, 0.0, end));
    }
}

void wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    app::StartOptions opt;
    opt.maximize = false;
    // Qt would take --platform for its own platform plugin: read it and hide it first.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--platform") != 0 || i + 1 >= argc) {
            argv[kept++] = argv[i];
            continue;
        }
        auto p = app::platformNamed(argv[++i]);
        if (!p) {
            std::fprintf(stderr, "unknown platform %s\n", argv[i]);
            return 2;
        }
        opt.platform = *p;
    }
    argc = kept;
    argv[argc] = nullptr;

    app::prepareProcess();
    QGuiApplication qapp(argc, argv);

    std::vector<std::string> sets, opens;
    std::string out;
    int waitMs = 800;
    QRect clip;
    double scrollY = 0;
    std::string revealKey;
    QStringList args = qapp.arguments();
    for (int i = 1; i < args.size(); ++i) {
        QString a = args[i];
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--width") opt.width = next().toInt();
        else if (a == "--height") opt.height = next().toInt();
        else if (a == "--theme") opt.themeIndex = next().toInt();
        else if (a == "--locale") {
            auto l = view::parseStoredLocale(next().replace('-', '_').toStdString());
            if (l) opt.locale = *l;
        } else if (a == "--set") sets.push_back(next().toStdString());
        else if (a == "--open") opens.push_back(next().toStdString());
        else if (a == "--wait") waitMs = next().toInt();
        else if (a == "--out") out = next().toStdString();
        else if (a == "--scroll") scrollY = next().toDouble();
        else if (a == "--reveal") revealKey = next().toStdString();
        else if (a == "--clip") {
            QStringList v = next().split(',');
            if (v.size() == 4) clip = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        } else if (a == "--sample") opt.home = view::testing::sampleHome;

        else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: screenshot [--width W] [--height H] [--theme N] [--locale TAG] "
                     "[--set field=value] [--open key] [--scroll Y] [--reveal key] [--clip x,y,w,h] "
                     "[--platform P] --out file.png\n");
        return 2;
    }
    QTemporaryDir prefs;
    opt.settingsFile = prefs.filePath("settings.ini");
    app::Application application(opt);
    if (!application.start()) return 1;
    auto& store = application.store();
    for (const auto& s : sets) {
        auto eq = s.find('=');
        auto why = eq == std::string::npos
                       ? std::optional<std::string>("expected field=value")
                       : calc::applyFieldText(store.mutableState(), s.substr(0, eq), s.substr(eq + 1));
        if (why) std::fprintf(stderr, "cannot set %s: %s\n", s.c_str(), why->c_str());
    }
    store.update({});
    wait(100);
    for (const auto& key : opens) {
        bool done = false;
        // A drop-down opens its list (its action would pick an item).
        if (QQuickItem* item = application.renderer().itemFor(key))
            if (auto* popup = item->property("popup").value<QObject*>()) {
                QMetaObject::invokeMethod(popup, "open");
                done = true;
            }
        for (const auto& r : store.roots()) {
            if (done) break;
            if (const view::Node* n = view::find(r.tree, key); n && n->action) {
                view::Action a = n->action;
                store.dispatch(r.id, a, view::Value{});
                done = true;
                break;
            }
        }
        if (!done) {
            // Not an action: a section header or the menu button, pressed as the user would.
            if (key == "drawer") {
                if (QObject* d = application.renderer().drawerPopup()) QMetaObject::invokeMethod(d, "open");
            } else if (QQuickItem* item = application.renderer().itemFor(key)) {
                QMetaObject::invokeMethod(item, "toggled");
            } else {
                std::fprintf(stderr, "no node %s\n", key.c_str());
            }
        }
        wait(100);
    }
    if (scrollY > 0) {
        QQuickItem* stage = application.window()->findChild<QQuickItem*>(QStringLiteral("stage"));
        if (QQuickItem* body = stage ? firstVerticalScroll(stage) : nullptr) {
            double end = std::max(0.0, body->property("contentHeight").toReal() - body->height());
            body->setProperty("contentY", std::min(scrollY, end));
        }
    }
    if (!revealKey.empty()) {
        if (QQuickItem* item = application.renderer().itemFor(revealKey)) reveal(item);
        else std::fprintf(stderr, "no item %s\n", revealKey.c_str());
    }
    wait(waitMs);
    QImage img = application.window()->grabWindow();
    if (!clip.isEmpty()) img = img.copy(clip);
    if (img.isNull() || !img.save(QString::fromStdString(out))) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s %dx%d\n", out.c_str(), img.width(), img.height());
    return 0;
}
