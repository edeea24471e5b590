#include "app/fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>

namespace app {
namespace {

// The face the platform resolves the default font to ("Sans Serif" is only an alias).
const QString& baseFamily() {
    static const QString family = QFontInfo(QGuiApplication::font()).family();
    return family;
}

// Each language's face first, then the same design under other platforms' names.
const QStringList& chineseFaces() {
    static const QStringList f{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                               QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC")};
    return f;
}
const QStringList& japaneseFaces() {
    static const QStringList f{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                               QStringLiteral("Yu Gothic UI"), QStringLiteral("Hiragino Sans")};
    return f;
}

}  // namespace

QStringList uiFamilies(const view::Locale& locale) {
    QStringList out{baseFamily()};
    if (locale.language == "zh") out += chineseFaces();
    else if (locale.language == "ja") out += japaneseFaces();
    return out;
}

QFont localeFont(QFont font, const view::Locale& locale) {
    font.setFamilies(uiFamilies(locale));
    // Qt caches a font's faces by its first family and style, not by the families
    // behind it, so two languages would share whichever was loaded first. A style
    // flag that changes nothing for outline faces keeps their fonts apart.
    font.setStyleStrategy(locale.language == "zh"   ? QFont::PreferOutline
                          : locale.language == "ja" ? QFont::PreferQuality
                                                    : QFont::PreferDefault);
    return font;
}

bool drawnBehindBase(const QString& text) {
    // The face itself, without the faces a font falls back to.
    static const QRawFont base = QRawFont::fromFont(QFont(baseFamily()));
    for (const char32_t c : text.toUcs4())
        if (c >= 0x80 && !base.supportsCharacter(c)) return true;
    return false;
}

qreal coveringLineHeight(const QFont& font) {
    // Asked again for every text that changes: the answer is kept per font.
    static QHash<QString, qreal> known;
    const QString key = font.families().join(u',') + u'/' + font.key();
    if (auto it = known.constFind(key); it != known.cend()) return *it;
    qreal ascent = 0, descent = 0;
    for (const QString& family : font.families()) {
        QFont one(font);
        one.setFamilies({family});
        const QFontMetricsF m(one);
        ascent = std::max(ascent, m.ascent());
        descent = std::max(descent, m.descent());
    }
    known.insert(key, ascent + descent);
    return ascent + descent;
}

}  // namespace app
