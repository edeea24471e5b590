/*
 * Chooses a pixel size and line breaks for a short text by trial layout. The text is first cut
 * into pieces, then each candidate size is measured, on one line and after that with the pieces
 * packed greedily into lines. Nothing is kept between calls.
 */
#include "app/word_fit.h"

#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace app {
namespace {

bool opens(QChar c) { return c == u'(' || c == u'（' || c == u'「' || c == u'【' || c == u'['; }
bool closes(QChar c) { return c == u')' || c == u'）' || c == u'」' || c == u'】' || c == u']'; }
bool parts(QChar c) {
    return c == u'·' || c == u'・' || c == u':' || c == u'：' || c == u',' || c == u'，' || c == u'、' || c == u'/';
}

struct Extent {
    qreal width = 0, height = 0;
};

// As a Text lays the lines out: each its own width, its height scaled.
Extent measure(const QStringList& lines, const QFont& font, qreal lineHeight) {
    // The separator forces a new line within one layout, so each entry is measured as its own
    // line.
    QTextLayout layout(lines.join(QChar::LineSeparator), font);
    layout.beginLayout();
    Extent e;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Far wider than the text, so the layout adds no breaks of its own.
        line.setLineWidth(1e6);
        e.width = std::max(e.width, line.naturalTextWidth());
        // Two 20 px lines at a factor of 0.9 count as 36.
        e.height += line.height() * lineHeight;
    }
    layout.endLayout();
    return e;
}

// Each line takes as many pieces as fit its width (a piece wider than that
// alone takes a line of its own).
QStringList breakInto(const QStringList& pieces, const QFont& font, qreal width) {
    QStringList lines;
    QString line;
    for (const QString& piece : pieces) {
        const QString longer = line + piece;
        // Trimmed, so a trailing space cannot push a piece to the next line.
        if (line.isEmpty() || measure({longer.trimmed()}, font, 1).width <= width) {
            line = longer;
            continue;
        }
        lines << line.trimmed();
        line = piece;
    }
    lines << line.trimmed();
    return lines;
}

}  // namespace

// "Hydro Mimic (x)" gives "Hydro ", "Mimic " and "(x)". Joined again, the pieces equal the text.
QStringList wordPieces(const QString& text) {
    QStringList out;
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // After a space the piece is already cut and empty, so no empty one is added.
        if (opens(c) && !piece.isEmpty()) out << std::exchange(piece, QString());
        piece += c;
        if (i + 1 == text.size()) break;
        const QChar next = text[i + 1];
        // Spaces and marks stay with the piece they end.
        if (next.isSpace() || closes(next) || parts(next)) continue;
        if (c.isSpace() || closes(c) || parts(c)) out << std::exchange(piece, QString());
    }
    if (!piece.isEmpty()) out << piece;
    return out;
}

FittedWords fitWords(const QString& text, const QFont& font, QSizeF room, qreal lineHeight, int largest, int smallest,
                     int floor) {
    const QStringList pieces = wordPieces(text);
    auto at = [&](int px) {
        QFont f = font;
        f.setPixelSize(px);
        return f;
    };
    auto fits = [&](const QStringList& lines, const QFont& f) {
        const Extent e = measure(lines, f, lineHeight);
        return e.width <= room.width() && e.height <= room.height();
    };
    for (int px = largest; px >= smallest; --px)
        if (fits({text.trimmed()}, at(px))) return {{text.trimmed()}, px, true};
    // Starts again at the largest size, so several big lines win over one line smaller than
    // `smallest`.
    for (int px = largest; px >= floor; --px) {
        const QFont f = at(px);
        // Checked again because a single piece may exceed the width, or the lines the height.
        if (QStringList lines = breakInto(pieces, f, room.width()); fits(lines, f)) return {lines, px, true};
    }
    return {breakInto(pieces, at(floor), room.width()), floor, false};
}

}  // namespace app
