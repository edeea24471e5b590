#pragma once
// What a player reads on the screen, in reading order, and whether each text
// can be seen whole (the driver's `texts`).
#include <QRectF>
#include <QString>
#include <vector>

class QQuickItem;

namespace app::drive {

// A text, or a scroll view's whole content, read in place of its viewport.
struct Seen {
    QRectF at;
    QString text;
    std::vector<Seen> inner;
    bool cut = false;  // some of it can never be seen
};

// A text as read out.
struct Read {
    QString text;
    bool cut = false;
};

// A text item that takes a caret: a field, or a text that can be selected.
bool isTextInput(QQuickItem* it);

// A view that scrolls its content (a Flickable).
bool isScrollView(QQuickItem* it);

// Every text a player can see at or under the item, scrolled out of view or
// not (icons are pictures, not text).
void collectTexts(QQuickItem* it, std::vector<Seen>& out, bool top = true);

// Top to bottom, then left to right: rows split off where nothing crosses the
// gap between them, then columns likewise; what overlaps both ways is read line
// by line. A scroll view's content is read whole where the view stands.
void readInOrder(std::vector<Seen> v, std::vector<Read>& out);

}  // namespace app::drive
