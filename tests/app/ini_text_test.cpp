// The settings store's text read and changed without Qt: on a text QSettings
// wrote, the bytes QSettings itself writes for the same values; on one written by
// hand, what QSettings reads from it is what it reads after its own save, and
// every other line stays as it was.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "file_helpers.h"
#include "files/ini_text.h"

namespace app {
namespace {

using settings_file::Entry;

struct Set {
    const char* key;
    std::variant<std::string, int> value;
};

std::vector<Entry> entries(const std::vector<Set>& sets) {
    std::vector<Entry> out;
    for (const Set& s : sets)
        out.push_back({s.key, std::holds_alternative<int>(s.value)
                                  ? settings_file::iniNumber(std::get<int>(s.value))
                                  : settings_file::iniText(std::get<std::string>(s.value))});
    return out;
}

class IniText : public ::testing::Test {
protected:
    std::string file(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // What QSettings writes when it saves the values over `before` (none: no file).
    std::string qtSaves(const std::optional<std::string>& before, const std::vector<Set>& sets) {
        std::remove(file("qt.ini").c_str());
        EXPECT_TRUE(!before || testing::put(file("qt.ini"), *before));
        {
            QSettings s(QString::fromStdString(file("qt.ini")), QSettings::IniFormat);
            for (const Set& v : sets)
                s.setValue(QString::fromLatin1(v.key),
                           std::holds_alternative<int>(v.value)
                               ? QVariant(std::get<int>(v.value))
                               : QVariant(QString::fromStdString(std::get<std::string>(v.value))));
            s.sync();
            EXPECT_EQ(s.status(), QSettings::NoError);
        }
        return testing::bytesOf(file("qt.ini"));
    }
    // Every key and value as QSettings reads them from `text` (a file of its
    // own each time: QSettings keeps what it read of a file while its size and
    // time stay the same).
    QVariantMap read(const std::string& text) {
        const std::string name = "read" + std::to_string(reads++) + ".ini";
        EXPECT_TRUE(testing::put(file(name), text));
        QSettings s(QString::fromStdString(file(name)), QSettings::IniFormat);
        QVariantMap all;
        for (const QString& key : s.allKeys()) all.insert(key, s.value(key));
        return all;
    }

    QTemporaryDir dir;
    int reads = 0;
};

// A file as QSettings leaves it: the same bytes.
TEST_F(IniText, OnAFileQtWroteTheBytesAreQtsOwn) {
    const std::string services =
        "\n[services]\ncontentServer=http://127.0.0.1:1337\nwebsite=\"https://a.example/x,y\"\n";
    struct Case {
        std::optional<std::string> before;
        std::vector<Set> sets;
    };
    const std::vector<Case> cases{
        {std::nullopt, {{"locale", std::string("ja_JP")}, {"selectedThemeId", 3}}},
        {std::string(), {{"selectedThemeId", 3}, {"locale", std::string("zh_Hans_CN")}}},
        {"[General]\nlocale=en\n", {{"selectedThemeId", 3}}},
        {"[General]\nselectedThemeId=1\n", {{"locale", std::string("en")}}},
        {"[General]\nlocale=en\nselectedThemeId=1\n" + services,
         {{"locale", std::string("ja_JP")}, {"selectedThemeId", 7}}},
        {"[General]\nalpha=1\nzeta=2\n" + services, {{"locale", std::string("en")}}},
        {services.substr(1), {{"locale", std::string("zh_Hans_CN")}}},
        {"[General]\nlocale=en\n", {{"locale", std::string("en")}}},
        // A key of another section, as the driver's runtime settings are.
        {std::nullopt, {{"services/website", std::string("https://a.example")}}},
        {"[General]\nlocale=en\n", {{"services/website", std::string("x")}}},
        {"[General]\nlocale=en\n\n[zeta]\na=1\n", {{"services/website", std::string("x")}}},
        {"[services]\nwebsite=y\n", {{"services/contentServer", std::string("x")}, {"locale", std::string("en")}}},
        {"[services]\nzz=1\n", {{"services/website", std::string("x,y")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or("(no file)"));
        const std::string qt = qtSaves(c.before, c.sets);
        EXPECT_EQ(settings_file::withEntries(c.before.value_or(""), entries(c.sets)), qt);
    }
    // Texts as QSettings escapes and quotes them.
    const char* texts[] = {" lead", "trail ",        "x;y",      "a,b",           "=",     "@at", "", "\0011",
                           "\x7f",  "日本\t\"q\"\\", "😀 \u202e", "line\nbreak\r", "a\\x41"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::string qt = qtSaves(std::string("[General]\nlocale=en\n"), {{"text", std::string(t)}});
        EXPECT_EQ(settings_file::withEntries("[General]\nlocale=en\n", entries({{"text", std::string(t)}})), qt);
    }
    const std::string nul("\0a", 2);
    EXPECT_EQ(settings_file::withEntries("", entries({{"text", nul}})), qtSaves(std::nullopt, {{"text", nul}}));
}

// What QSettings reads from a file, read without it: the same keys, and the
// same texts (a value it reads as a list or another type is no text).
TEST_F(IniText, ItsTextIsReadAsQtReadsIt) {
    std::vector<std::string> texts{
        "; mine\n[General]\nlocale = en ; the first\nzeta=2\n[services]\nwebsite=a,b\n",
        "locale=en\nalpha=1\n\n[services]\nlocale=another one\n",
        "[general]\nlocale=en\n[%General]\nlocale=a group named General\n",
        "[General]\r\nlocale=en\r\nselectedThemeId=1\r\n",
        "[General]\nlocale=en\nlocale=fr\n",
        "[General]\nnote=\"a\nlocale=inside the quotes\"\nlocale=en\n",
        "[General]\nnote=one\\\nlocale=after a backslash\nselectedThemeId=2\n",
        "[General]\nq = \"  spaced \" \nlist=a  ,  b\nquoted=\"x,y\"\nhalf=\"a\" b , c\n",
        "k=\\x41\\x3042z\\101\\n\\t\\q end \\\nx=\\x\n",
        "[services]\nwebsite=https://a.example/x,y\ncontentServer=\"http://h:1\"\n",
        "a=@String(x,y)\nb=@ByteArray(abc)\nc=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nd=@@at\ne=@Foo(x)\nf=@Invalid()\n",
        "[my%20group]\nk%41y=v\nsl\\ash=1\n%U00e9=u\n",
        "  \n; only a comment\n",
        "k=\"unterminated\nnext=1\n",
        "=novalue\nnokey\nk=tail\\",
    };
    // Every text as it is written, read back.
    for (const char* t : {" lead", "trail ", "x;y", "a,b", "=", "@at", "", "\0011", "\x7f", "日本\t\"q\"\\",
                          "😀 \u202e", "line\nbreak\r", "a\\x41"})
        texts.push_back(settings_file::withEntries("", entries({{"text", std::string(t)}})));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const QVariantMap qt = read(text);
        const std::map<std::string, std::optional<std::string>> ours = settings_file::valuesIn(text);
        QStringList keys;
        for (const auto& [key, value] : ours) keys.push_back(QString::fromStdString(key));
        EXPECT_EQ(keys, qt.keys());
        for (const auto& [key, value] : ours) {
            SCOPED_TRACE(key);
            if (key.empty()) continue;  // (QSettings gives no value for it)
            const QVariant v = qt.value(QString::fromStdString(key));
            const bool text = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
            EXPECT_EQ(value.has_value(), text);
            if (value && text) {
                EXPECT_EQ(*value, v.toString().toStdString());
            }
        }
    }
}

// A file written by hand: comments, spaces, another case, no header, a line
// break within quotes or after a backslash, CR LF, no last line break, a key
// twice. QSettings reads the new values from it, and the
// rest as before.
TEST_F(IniText, OnAFileWrittenByHandQtReadsTheNewValuesAndTheRestAsBefore) {
    const std::vector<Set> sets{{"locale", std::string("ja_JP")}, {"selectedThemeId", 5}};
    const char* befores[] = {
        "; mine\n[General]\nlocale = en ; the first\nzeta=2\n[services]\nwebsite=a,b\n",
        "locale=en\nalpha=1\n\n[services]\nlocale=not this one\n",
        "[general]\nlocale=en\n",
        "[%General]\nlocale=a group named General\n",
        "[General]\r\nlocale=en\r\nselectedThemeId=1\r\n",
        "[General]\nlocale=en",
        "[General]\nlocale=en\nlocale=fr\n",
        "[General]\nnote=\"a\nlocale=inside the quotes\"\nlocale=en\n",
        "[General]\nnote=one\\\nlocale=after a backslash\nselectedThemeId=2\n",
        "[services]\nwebsite=x\n[General]\n\n[more]\nk=v\n",
        "  \n\n",
    };
    for (const char* before : befores) {
        SCOPED_TRACE(before);
        const std::string ours = settings_file::withEntries(before, entries(sets));
        EXPECT_EQ(read(ours), read(qtSaves(std::string(before), sets))) << ours;
    }
    // Nothing but the key's own line changes.
    EXPECT_EQ(settings_file::withEntries(befores[0], entries({{"locale", std::string("ja_JP")}})),
              "; mine\n[General]\nlocale=ja_JP; the first\nzeta=2\n[services]\nwebsite=a,b\n");
    EXPECT_EQ(settings_file::withEntries(befores[4], entries({{"locale", std::string("en")}})), befores[4]);
    // A line added ends as the file's lines do.
    EXPECT_EQ(settings_file::withEntries("[General]\r\nlocale=en\r\n", entries({{"selectedThemeId", 5}})),
              "[General]\r\nlocale=en\r\nselectedThemeId=5\r\n");
    EXPECT_EQ(settings_file::withEntries("[services]\r\nwebsite=x\r\n", entries({{"locale", std::string("en")}})),
              "[General]\r\nlocale=en\r\n\r\n[services]\r\nwebsite=x\r\n");
}

}  // namespace
}  // namespace app
