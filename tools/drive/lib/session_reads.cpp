// The commands that read what the window shows: its texts, where an item or
// a view stands, the focus, a field's value, a picture of it, the build text.
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

#include "calc/state/field_text.h"
#include "drive/lib/read_texts.h"
#include "drive/lib/session.h"
#include "share/buildtext.h"
#include "view/store.h"

namespace app::drive {
namespace {

// A position or size to two decimals, without the zeros that end it.
std::string shortNumber(double v) {
    QString t = QString::number(std::round(v * 100) / 100 + 0.0, 'f', 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.toStdString();
}

}  // namespace

void Session::texts(std::string rest) {
    const std::string key = word(rest);
    Application& a = started();
    std::vector<Seen> seen;
    if (!key.empty()) {
        // Every item with the key: a legend's label and value rows may share one.
        std::vector<QQuickItem*> items = visibleItems(key);
        if (items.empty()) fail("no visible item with the key " + key);
        for (QQuickItem* i : items)
            if (std::none_of(items.begin(), items.end(), [&](QQuickItem* o) { return o->isAncestorOf(i); }))
                collectTexts(i, seen);
    } else if (QObject* list = openList()) {
        // An open drop-down list lies over everything else.
        collectTexts(list->property("contentItem").value<QQuickItem*>(), seen);
    } else if (QObject* popup = a.renderer().topPopup()) {
        QQuickItem* content = popup->property("contentItem").value<QQuickItem*>();
        collectTexts(content ? content->parentItem() : nullptr, seen);
    } else {
        collectTexts(a.renderer().topPageItem(), seen);
    }
    std::vector<Read> ordered;
    if (!seen.empty()) readInOrder(std::move(seen), ordered);
    for (const Read& t : ordered) out_ << (t.cut ? "cut: " : "text: ") << oneLine(t.text) << '\n';
}

// Where the item stands in the window, as it stands (nothing scrolls).
void Session::where(std::string rest) {
    QQuickItem* it = visibleItem(word(rest));
    const QRectF at = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
    out_ << "where: x=" << shortNumber(at.x()) << " y=" << shortNumber(at.y()) << " w=" << shortNumber(at.width())
         << " h=" << shortNumber(at.height()) << '\n';
}

// Where the scroll view that holds the item (or is it) stands.
void Session::scroll(std::string rest) {
    const std::string key = word(rest);
    QQuickItem* view = visibleItem(key);
    while (view && !isScrollView(view)) view = view->parentItem();
    if (!view) fail(key + " lies in no scroll view");
    const auto num = shortNumber;
    auto at = [&](const char* name) { return num(view->property(name).toDouble()); };
    out_ << "scroll: x=" << at("contentX") << " y=" << at("contentY") << " w=" << at("contentWidth")
         << " h=" << at("contentHeight") << " view=" << num(view->width()) << 'x' << num(view->height()) << '\n';
}

// The control with the active focus, by its key or path as tap takes it.
void Session::focus(std::string) {
    Application& a = started();
    const QQuickItem* stage = a.window()->findChild<QQuickItem*>(QStringLiteral("stage"));
    QQuickItem* holder = nullptr;
    std::string key;
    for (QQuickItem* it = a.window()->activeFocusItem(); it && key.empty(); it = it->parentItem()) {
        if (it->objectName() == QLatin1String("menubutton")) {
            key = it->property("back").toBool() ? "back" : "menu";
        } else if (it->objectName() == QLatin1String("snackclose")) {
            key = "snackclose";
        } else {
            if (it == stage || it->parentItem() == stage) break;  // a page itself: no control
            key = a.renderer().keyOf(it);
            holder = it;
        }
    }
    // A key that names other visible items too: the shortest end of its path
    // that names this one alone.
    if (holder && !key.empty() && visibleMatches(key, {}).size() > 1)
        for (const Renderer::Match& m : visibleMatches(key, {}))
            if (m.item == holder)
                for (auto slash = m.path.size(); slash != std::string::npos && slash > 0;) {
                    slash = m.path.rfind('/', slash - 1);
                    key = slash == std::string::npos ? m.path : m.path.substr(slash + 1);
                    if (visibleMatches(key, {}).size() == 1) break;
                }
    out_ << "focus: " << (key.empty() ? "none" : key) << '\n';
}

void Session::get(std::string rest) {
    Application& a = started();
    std::string name = word(rest);
    if (name.empty()) fail("get needs a field");
    for (; !name.empty(); name = word(rest)) {
        auto v = calc::fieldText(a.store().state(), name);
        if (!v) fail("no value field named " + name);
        out_ << name << '=' << oneLine(*v) << '\n';
    }
}

void Session::shot(std::string path) {
    if (path.empty()) fail("shot needs a path");
    QImage img = started().window()->grabWindow();
    if (img.isNull() || !img.save(QString::fromStdString(path))) fail("cannot write " + path);
}

// The part of the window that shows the item (scrolled into view first), with
// a few pixels around it.
void Session::crop(std::string rest) {
    const std::string key = word(rest);
    if (rest.empty()) fail("crop needs a key and a path");
    QQuickItem* it = visibleItem(key);
    driver_->reveal(it);
    settle();
    QQuickWindow* w = started().window();
    const QRect r = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()))
                        .toAlignedRect()
                        .adjusted(-4, -4, 4, 4)
                        .intersected(QRect(0, 0, w->width(), w->height()));
    if (r.isEmpty()) fail(key + " lies outside the window");
    QImage img = w->grabWindow();
    if (img.isNull() || !img.copy(r).save(QString::fromStdString(rest))) fail("cannot write " + rest);
}

void Session::exportBuild(std::string path) {
    if (path.empty()) fail("export needs a path");
    QFile f(QString::fromStdString(path));
    QByteArray text = QByteArray::fromStdString(share::buildText(started().store().state()));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
        fail("cannot write " + path + ": " + f.errorString().toStdString());
}

}  // namespace app::drive
