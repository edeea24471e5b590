/*
 * Fills the runtime settings from one table and checks the addresses among them. Loading walks the
 * table once, laying the stored value and then the environment's over each default, and the name
 * check reads the same table, so a new row serves both. A second, shorter table names the service
 * addresses, which the refusal list and the console notes both test with the same function, so the
 * two agree on what is refused.
 */
#include "app/runtime_settings.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/settings_store.h"
#include "share/address.h"

namespace app {

namespace {

// Every runtime setting once: its name in the store, its environment variable, its field.
struct RuntimeSetting {
    const char* name;
    const char* env;
    std::string& (*field)(RuntimeSettings&);
};
// The fields lie in two nested structs, build and secrets, which one pointer-to-member type can't
// reach; lambdas without captures convert to the plain function pointer instead.
constexpr RuntimeSetting kRuntimeSettings[] = {
    {"website", "VC_WEBSITE", [](RuntimeSettings& r) -> std::string& { return r.build.websiteAddress; }},
    {"contentServer", "VC_CONTENT_SERVER", [](RuntimeSettings& r) -> std::string& { return r.build.contentServer; }},
    {"showcaseServer", "VC_SHOWCASE_SERVER",
     [](RuntimeSettings& r) -> std::string& { return r.build.showcaseServer; }},
    {"outsideSite1", "VC_OUTSIDE_SITE1", [](RuntimeSettings& r) -> std::string& { return r.build.outsideSite1; }},
    {"outsideSite2", "VC_OUTSIDE_SITE2", [](RuntimeSettings& r) -> std::string& { return r.build.outsideSite2; }},
    {"outsideSite1Picture", "VC_OUTSIDE_SITE1_PICTURE",
     [](RuntimeSettings& r) -> std::string& { return r.build.outsideSite1Picture; }},
    {"outsideSite2Picture", "VC_OUTSIDE_SITE2_PICTURE",
     [](RuntimeSettings& r) -> std::string& { return r.build.outsideSite2Picture; }},
    {"strokePattern", "VC_STROKE_PATTERN", [](RuntimeSettings& r) -> std::string& { return r.build.strokePattern; }},
    {"uploadToken", "VC_UPLOAD_TOKEN", [](RuntimeSettings& r) -> std::string& { return r.secrets.uploadToken; }},
    {"showcaseKey", "VC_SHOWCASE_KEY", [](RuntimeSettings& r) -> std::string& { return r.secrets.showcaseKey; }},
};

}  // namespace

// The name is compared whole and by case, without the "services/" prefix it has in the store.
bool isRuntimeSetting(std::string_view name) {
    return std::any_of(std::begin(kRuntimeSettings), std::end(kRuntimeSettings),
                       [&](const RuntimeSetting& s) { return name == s.name; });
}

namespace {

constexpr std::pair<const char*, std::string view::BuildSettings::*> kServices[] = {
    {"contentServer", &view::BuildSettings::contentServer}, {"showcaseServer", &view::BuildSettings::showcaseServer}};

}  // namespace

std::vector<std::string> refusedServiceAddresses(const view::BuildSettings& b) {
    std::vector<std::string> refused;
    // An empty address counts as not set and is passed over. Two services with the same refused
    // address give it twice.
    for (const auto& [name, field] : kServices)
        if (!(b.*field).empty() && share::serviceAddressFault(b.*field)) refused.push_back(b.*field);
    return refused;
}

std::vector<std::string> settingNotes(const view::BuildSettings& b) {
    std::vector<std::string> lines;
    for (const auto& [name, field] : kServices)
        if (const auto fault = (b.*field).empty() ? std::nullopt : share::serviceAddressFault(b.*field))
            lines.push_back(std::string(name) + ": " + share::loggedAddress(b.*field) + " " + *fault +
                            "; nothing is asked of it");
    const std::string root = share::siteRoot(b.websiteAddress);
    // The fault is tested first, so a website gets one line at most. The root with a single slash
    // after it counts as the root itself and gives no line.
    if (const auto fault = share::addressFault(b.websiteAddress, share::AddressUse::Site))
        lines.push_back("website: " + share::shownAddress(b.websiteAddress) + " " +
                        std::string(share::consoleWords(*fault)) + "; no share link is made");
    else if (b.websiteAddress != root && b.websiteAddress != root + "/")
        lines.push_back("website: " + share::loggedAddress(b.websiteAddress) +
                        " holds more than a scheme, a host and a port; share links use " + root);
    return lines;
}

RuntimeSettings loadRuntimeSettings(const SettingsStore& store) {
    RuntimeSettings r;
    // An empty value never replaces one: with "A" stored, an empty variable leaves "A" and "B"
    // gives "B", so neither source can blank a default. A store that has not answered in time
    // reads as empty here, which leaves the defaults and the environment.
    for (const RuntimeSetting& s : kRuntimeSettings) {
        std::string stored = store.text(QStringLiteral("services/") + QLatin1String(s.name));
        if (!stored.empty()) s.field(r) = stored;
        QString v = qEnvironmentVariable(s.env);
        if (!v.isEmpty()) s.field(r) = v.toStdString();
    }
    return r;
}

}  // namespace app
