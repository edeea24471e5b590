#include "app/text_tools.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "app/word_fit.h"

namespace app {

qreal TextTools::fixLineHeight(QQuickTextDocument* document, qreal px) const {
    QTextDocument* doc = document ? document->textDocument() : nullptr;
    if (!doc) return 0;
    const int type = px > 0 ? QTextBlockFormat::FixedHeight : QTextBlockFormat::SingleHeight;
    bool same = true;
    for (QTextBlock b = doc->begin(); b.isValid() && same; b = b.next())
        same = b.blockFormat().lineHeightType() == type && (px <= 0 || b.blockFormat().lineHeight() == px);
    // Only a change: changing the document makes the editor report a new text.
    if (!same) {
        QTextCursor all(doc);
        all.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setLineHeight(px > 0 ? px : 0, type);
        all.mergeBlockFormat(f);
    }
    if (px <= 0) return 0;
    // The first line's own ascent: where a face behind the base one draws (Han,
    // kana), it is that face's, taller than the default font's.
    const QFontMetricsF m(doc->defaultFont());
    qreal ascent = m.ascent();
    const QTextBlock first = doc->firstBlock();
    doc->documentLayout()->blockBoundingRect(first);  // lays the block out
    if (const QTextLayout* l = first.layout(); l && l->lineCount() > 0) ascent = l->lineAt(0).ascent();
    return ascent + std::max<qreal>(m.leading(), 0) - px * 4 / 5;
}

namespace {

constexpr int kFloor = 7;  // still legible, where even the smallest size does not fit

int pixelSizeOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

QVariantMap shown(const FittedWords& fit, QFont font) {
    font.setPixelSize(fit.pixelSize);
    return {{QStringLiteral("text"), fit.lines.join(QLatin1Char('\n'))}, {QStringLiteral("font"), font}};
}

}  // namespace

QVariantMap TextTools::fitWords(const QString& text, const QFont& font, qreal width, qreal height, qreal lineHeight,
                                int smallest) const {
    const int largest = std::max(pixelSizeOf(font), smallest);
    return shown(app::fitWords(text, font, QSizeF(width, height), lineHeight, largest, smallest, kFloor), font);
}

QVariantMap TextTools::wrapWords(const QString& text, const QFont& font, qreal width, qreal lineHeight) const {
    // Before its width is known an entry reads on one line.
    if (!(width > 0)) return {{QStringLiteral("text"), text}, {QStringLiteral("font"), font}};
    const int own = pixelSizeOf(font);
    return shown(app::fitWords(text, font, QSizeF(width, 1e9), lineHeight, own, own, kFloor), font);
}

}  // namespace app
