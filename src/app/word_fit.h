#pragma once
// A short text (a name) fitted into a box of its own: smaller first, then on
// more lines, and only ever broken between words.
#include <QFont>
#include <QSizeF>
#include <QStringList>

namespace app {

// The text cut into pieces after each place where a line may end: after a space,
// before an opening bracket, after a closing one, and after the dots and colons
// that part a name ("Hydro Mimic", "純水幻形・", "(気絶)"). Chinese and Japanese
// are written without spaces, so their words meet only at these marks: a run of
// kana and han between them is one piece, never broken.
QStringList wordPieces(const QString& text);

struct FittedWords {
    QStringList lines;
    int pixelSize = 0;
    bool whole = false;  // every line fits the width and all of them the height
};

// The text at the largest size from `largest` down to `smallest` pixels at which it
// fits the room on one line; failing that, greedily broken into lines at the
// largest size in that range whose lines fit; failing that, the same below
// `smallest` down to `floor`. `lineHeight` scales each line's height (as a Text's
// proportional line height does). A text that fits nowhere comes at `floor` size,
// `whole` false.
FittedWords fitWords(const QString& text, const QFont& font, QSizeF room, qreal lineHeight, int largest, int smallest,
                     int floor);

}  // namespace app
