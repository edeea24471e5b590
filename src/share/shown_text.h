#pragma once
// Names from outside (a file's path) as a red bar or a console line shows them:
// nothing in them breaks or turns the line around them, and a long one keeps
// what tells it apart.
#include <string>
#include <string_view>

namespace share {

// The text with every control character (tab, newline, the C1 controls), line
// or paragraph separator and direction mark, override or isolate (U+200E,
// U+200F, U+202A-U+202E, U+2066-U+2069) and invisible character (U+00AD,
// U+200B, U+2060, U+FEFF ...) written as a visible escape: "\t", "\n", "\r",
// "\x01", "\u202E", "\U000E0001". With `keepNewlines`, a newline stays (a
// console line of several lines). Bytes that are no UTF-8 stay.
std::string visibleControls(std::string_view text, bool keepNewlines = false);
// The same, and every other format character (Unicode's category Cf: U+061C,
// the zero-width joiners, the tag characters ...) as well: for a console line,
// where nothing may show as nothing.
std::string visibleFormats(std::string_view text, bool keepNewlines = false);
// The same, and every blank but the ASCII one and every format character
// (U+3000, U+00A0, U+200D ...) as well: for text that can hold none, an address.
std::string visibleBlanks(std::string_view text);

// Whether the text holds a character visibleControls writes as an escape.
bool holdsControls(std::string_view text);

// Whether the text holds a blank or an invisible format character: Unicode's
// White_Space (the ASCII blank, U+00A0, U+3000 ...) or its category Cf (U+200B,
// U+FEFF, the soft hyphen, the direction marks ...).
bool holdsBlanks(std::string_view text);
// The text without its blanks, format characters and control characters.
std::string withoutBlanks(std::string_view text);
// The text less Unicode's White_Space before and after it (a tab, a newline,
// U+00A0, U+2028, U+3000 ...), and nothing else: a format character (U+200B,
// U+FEFF, a direction mark) stays, as part of the text.
std::string_view trimWhiteSpace(std::string_view text);
// The number of characters (code points) of UTF-8 text; a byte that starts no
// valid sequence counts as one.
std::size_t characterCount(std::string_view text);

// A path of more than `chars` characters cut in its middle: its start, "…", and
// its last part, the file's name (itself cut in its middle where it alone is too
// long, its end kept).
std::string shortenedPath(std::string_view path, std::size_t chars = 120);

// A path as a red bar names it: its controls visible, then shortened.
std::string shownPath(std::string_view path);

}  // namespace share
