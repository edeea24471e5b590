// Every reason the services can hand the view for a failed file, settings or
// network call has its words in the Chinese and Japanese tables. The reasons
// are read from the code itself (every error number a file call can give, every
// error Qt's network layer has, the content server's failures, and the texts
// the file and settings services give back), so a reason added later is held
// to the same rule; a missing one is named with where it comes from.
#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QNetworkReply>
#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/http_requests.h"
#include "share/address.h"
#include "share/content_server.h"
#include "share/file_errors.h"
#include "share/message.h"
#include "view/messages.h"
#include "view/pages/content_client.h"
#include "view/services.h"
#include "view/translator.h"

namespace app {
namespace {

std::string readSource(const std::string& path) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The keys the tables are asked for when the message is shown: its words and
// those of its parts, names and numbers aside.
void keysOf(const share::Message& m, std::vector<std::string>& keys) {
    if (m.asIs) return;
    keys.push_back(m.text);
    for (const share::Message& p : m.parts) keysOf(p, keys);
}

struct Reason {
    std::string from;  // where the code gives it
    share::Message words;
};

std::vector<Reason> serviceReasons() {
    std::vector<Reason> all;
    // A file call's error number, as the settings store words it, and every
    // failure the file work hands the view: each error number and its own
    // reasons, with each word of what became of the file that was there.
    for (int code = 0; code < 256; ++code)
        all.push_back({"fileErrorMessage(" + std::to_string(code) + ")", share::fileErrorMessage(code)});
    using share::FileFailure;
    using Old = FileFailure::OldFile;
    std::vector<FileFailure> failures{FileFailure::notPlain(), FileFailure::noAnswer(), FileFailure::inUse()};
    for (int code = 0; code < 256; ++code) failures.push_back(FileFailure::system(code));
    for (const FileFailure& f : failures)
        for (const FileFailure& old :
             {f, f.with(Old::Kept), f.with(Old::PutBack), f.with(Old::NotPutBack),
              f.with(Old::NotPutBack, "old.txt.old"), f.with(Old::Unknown), f.with(Old::MayBeWritten)})
            all.push_back({"fileFailureMessage(" + share::fileFailureMessage(old).english() + ")",
                           share::fileFailureMessage(old)});
    // Every error of a network reply, as the HTTP requests word it.
    const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    for (int i = 0; i < errors.keyCount(); ++i) {
        const auto e = static_cast<QNetworkReply::NetworkError>(errors.value(i));
        all.push_back({std::string("noReplyReason(") + errors.key(i) + ")",
                       view::noReplyReason(noReplyReason(e, QStringLiteral("a.example")))});
    }
    for (std::string_view w : {share::content::kNotJson, share::content::kFailedToLoad, share::content::kUnreadable,
                               view::kNotWebAddress, view::content::kNoServer, view::content::kNoReply})
        all.push_back({"a failure of the content server or an address", share::words(std::string(w))});
    // Why an address is not asked or a link not opened.
    for (int f = 0; !share::playerWords(static_cast<share::AddressFault>(f)).empty(); ++f)
        all.push_back({"playerWords(" + std::to_string(f) + ")",
                       share::words(std::string(share::playerWords(static_cast<share::AddressFault>(f))))});
    all.push_back(
        {"a link not opened", view::content::cannotLaunchWords(
                                  "https://a.example/", share::words(std::string(view::content::kLauncherRefused)))});
    // The texts the file and settings services give back as a reason: a
    // constant, or a text returned or stored as the error.
    const std::regex given(
        R"re((?:constexpr[^=;\n]*=|\breturn|\berror\s*=|\bwhy\s*=|\breason\s*=|\?|:)\s*"([A-Za-z][A-Za-z0-9 ,'%]* [A-Za-z0-9 ,'%]*[A-Za-z0-9%])")re");
    for (const char* file : {"src/app/file_dialogs.cpp", "src/app/settings_store.cpp"}) {
        const std::string text = readSource(file);
        EXPECT_FALSE(text.empty()) << file;
        std::istringstream lines(text);
        int n = 0;
        for (std::string line; std::getline(lines, line);) {
            ++n;
            // The console's lines are English only.
            if (line.find("log(") != std::string::npos || line.find("qWarning") != std::string::npos ||
                line.find("//") < line.find('"'))
                continue;
            for (auto m = std::sregex_iterator(line.begin(), line.end(), given); m != std::sregex_iterator(); ++m)
                all.push_back({std::string(file) + ":" + std::to_string(n), share::words((*m)[1])});
        }
    }
    return all;
}

TEST(ServiceErrorWords, EveryReasonHasItsChineseAndJapaneseWords) {
    const std::vector<Reason> reasons = serviceReasons();
    // The general form and the words of every number a file call gives, the
    // network's and the file services' own: far more than a handful.
    ASSERT_GT(reasons.size(), 300u);
    for (const char* table : {"zh-Hans-CN", "ja-JP"}) {
        const std::string json = readSource(std::string("langs/") + table + ".json");
        ASSERT_FALSE(json.empty()) << table;
        const view::Translator t = view::Translator::fromJson(json);
        for (const Reason& r : reasons) {
            std::vector<std::string> keys;
            keysOf(r.words, keys);
            for (const std::string& key : keys)
                EXPECT_TRUE(t.has(key)) << table << " has no words for \"" << key << "\" (" << r.from << ")";
        }
    }
}

// The reasons above hold the file work's own: the two every file call can end
// in are among them.
TEST(ServiceErrorWords, TheFileServicesOwnReasonsAreFound) {
    std::vector<std::string> found;
    for (const Reason& r : serviceReasons())
        if (r.from.starts_with("fileFailureMessage(")) found.push_back(r.words.text);
    for (const char* w : {"it is not a plain file", "the file does not answer"})
        EXPECT_NE(std::find(found.begin(), found.end(), w), found.end()) << w;
}

}  // namespace
}  // namespace app
