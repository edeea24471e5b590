#pragma once
// The faces text is drawn with. Han characters have different glyph shapes in
// Chinese and Japanese, and fontconfig's fallback picks one of them for both, so
// each language names its own CJK face behind the base face (which keeps drawing
// Latin letters and digits, so sizes stay as they are).
#include <QFont>
#include <QStringList>

#include "view/locale.h"

namespace app {

// The families, in fallback order, for the texts of a locale.
QStringList uiFamilies(const view::Locale& locale);

// `font` set up for the texts of a locale; its size and weight stay.
QFont localeFont(QFont font, const view::Locale& locale);

// True when a character of the text is missing from the base face, so that a
// face behind it (Han, kana) draws it with its own, taller, line metrics.
bool drawnBehindBase(const QString& text);

// A line height that holds the glyphs of every face of the font: the largest
// ascent and the largest descent among its families, at its size and weight.
qreal coveringLineHeight(const QFont& font);

}  // namespace app
