// The settings store's file changed without Qt: on a file QSettings wrote, the
// bytes QSettings itself writes for the same values; on a file written by hand,
// what QSettings reads from it is what it reads after its own save, and every
// other line stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "files/settings_file.h"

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

class SettingsFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void put(const char* name, const std::optional<std::string>& bytes) {
        QFile::remove(path(name));
        if (!bytes) return;
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes->data(), static_cast<qint64>(bytes->size()));
    }
    std::string bytes(const char* name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // What QSettings writes when it saves the values over `before` (none: no file).
    std::string qtSaves(const std::optional<std::string>& before, const std::vector<Set>& sets) {
        put("qt.ini", before);
        {
            QSettings s(path("qt.ini"), QSettings::IniFormat);
            for (const Set& v : sets)
                s.setValue(QString::fromLatin1(v.key),
                           std::holds_alternative<int>(v.value)
                               ? QVariant(std::get<int>(v.value))
                               : QVariant(QString::fromStdString(std::get<std::string>(v.value))));
            s.sync();
            EXPECT_EQ(s.status(), QSettings::NoError);
        }
        return bytes("qt.ini");
    }
    // Every key and value as QSettings reads them from `text` (a file of its
    // own each time: QSettings keeps what it read of a file while its size and
    // time stay the same).
    QVariantMap read(const std::string& text) {
        const std::string name = "read" + std::to_string(reads++) + ".ini";
        put(name.c_str(), text);
        QSettings s(path(name.c_str()), QSettings::IniFormat);
        QVariantMap all;
        for (const QString& key : s.allKeys()) all.insert(key, s.value(key));
        return all;
    }

    QTemporaryDir dir;
    int reads = 0;
};

// A file as QSettings leaves it: the same bytes.
TEST_F(SettingsFile, OnAFileQtWroteTheBytesAreQtsOwn) {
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
TEST_F(SettingsFile, ItsTextIsReadAsQtReadsIt) {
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
TEST_F(SettingsFile, OnAFileWrittenByHandQtReadsTheNewValuesAndTheRestAsBefore) {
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

// The first save makes the store and the folders it lies in (the platform's
// store on a new machine); a later one keeps the file's permissions and, where
// the process may give it (run as root), its owner; a link to the store stays a
// link, the file it ends at replaced; a name too long for the file beside it
// is saved all the same. Nothing is left beside the store.
TEST_F(SettingsFile, ASaveMakesTheStoreKeepsItsPermissionsAndFollowsALink) {
    const std::vector<Entry> ja = entries({{"locale", std::string("ja_JP")}});
    const std::string folder = dir.path().toStdString(), made = folder + "/Vantiro/deeper/DamageCalc.conf";
    EXPECT_FALSE(settings_file::save(made, ja).failed());
    EXPECT_EQ(bytes("Vantiro/deeper/DamageCalc.conf"), "[General]\nlocale=ja_JP\n");

    put("own.ini", std::string("[General]\nlocale=en\n"));
    ASSERT_EQ(::chmod(path("own.ini").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(::symlink("own.ini", path("link.ini").toLocal8Bit().constData()), 0);
    EXPECT_FALSE(settings_file::save(folder + "/link.ini", ja).failed());
    struct stat st {};
    ASSERT_EQ(::lstat(path("link.ini").toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(path("own.ini").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(bytes("own.ini"), "[General]\nlocale=ja_JP\n");

    // A player's store, saved by the program run as root.
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(!root || ::chown(path("own.ini").toLocal8Bit().constData(), 4321, 4322) == 0);
    EXPECT_FALSE(settings_file::save(folder + "/own.ini", entries({{"selectedThemeId", 3}})).failed());
    ASSERT_EQ(::stat(path("own.ini").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }

    const std::string longName = std::string(250, 'n');
    put(longName.c_str(), std::string("[General]\nlocale=en\n"));
    EXPECT_FALSE(settings_file::save(folder + "/" + longName, ja).failed());
    EXPECT_EQ(bytes(longName.c_str()), "[General]\nlocale=ja_JP\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"link.ini", QString::fromStdString(longName), "own.ini"}));
}

}  // namespace
}  // namespace app
