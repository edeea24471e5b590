#pragma once
// What the QML components need of Qt's text classes beyond QML: the on-demand
// editor of a selectable text lays its lines out as the plain text under it does,
// and a name is fitted into a box between its words.
#include <QFont>
#include <QObject>
#include <QQuickTextDocument>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace app {

class TextTools : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Gives every line of the document the fixed height `px` (none: 0), as a Text
    // with a fixed line height has, and returns how far down the editor must sit
    // for its glyphs to stand where the Text's do: a fixed-height document line
    // puts its baseline at four fifths of the height, a Text line at the ascent
    // of the faces that draw it.
    Q_INVOKABLE qreal fixLineHeight(QQuickTextDocument* document, qreal px) const;

    // The text fitted into width x height (see fitWords): {text: its lines, one
    // a line; font: the font at the size they take}. The font's own size is the
    // largest; below `smallest` it goes only where nothing larger fits.
    Q_INVOKABLE QVariantMap fitWords(const QString& text, const QFont& font, qreal width, qreal height,
                                     qreal lineHeight, int smallest) const;
    // The text broken onto lines between words (as fitWords breaks it) to fit
    // `width` at the font's own size, smaller only where a word alone is wider:
    // an entry of a list, which grows as tall as its lines need.
    Q_INVOKABLE QVariantMap wrapWords(const QString& text, const QFont& font, qreal width, qreal lineHeight) const;
};

}  // namespace app
