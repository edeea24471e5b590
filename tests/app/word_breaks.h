#pragma once
// Whether a name shown on several lines reads whole and is broken only where a
// line may end: at a space, before an opening bracket, after a closing one or
// after a dot or colon that parts it.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace app::testing {

inline bool breakAllowed(const QString& name, qsizetype at, bool spaced) {
    static const QString opening = QStringLiteral("(（「"), closing = QStringLiteral(")）」·・:：");
    return spaced || opening.contains(name[at]) || closing.contains(name[at - 1]);
}

// The lines read, in order, the whole name, and each ends where a line may.
inline ::testing::AssertionResult wholeBetweenWords(const QString& name, const QStringList& lines) {
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (name.mid(at, lines[i].size()) != lines[i])
            return ::testing::AssertionFailure()
                   << "line " << i << " \"" << lines[i].toStdString() << "\" is not the name's";
        at += lines[i].size();
        if (i + 1 == lines.size()) break;
        bool spaced = false;
        while (at < name.size() && name[at].isSpace()) ++at, spaced = true;
        if (at == name.size() || !breakAllowed(name, at, spaced))
            return ::testing::AssertionFailure() << "broken inside a word after \"" << lines[i].toStdString() << "\"";
    }
    if (at != name.size()) return ::testing::AssertionFailure() << "ends early at " << at;
    return ::testing::AssertionSuccess();
}

}  // namespace app::testing
