#pragma once
// The runtime settings: the build settings and the outside services' secrets,
// read from the settings store and the environment, and what the start says
// of them on the console.
#include <string>
#include <string_view>
#include <vector>

#include "view/settings.h"

namespace app {

class SettingsStore;

// The build settings and the outside services' secrets: the defaults of
// view/settings.h, then the settings store's group "services" (keys
// website, contentServer, showcaseServer, outsideSite1, outsideSite2,
// outsideSite1Picture, outsideSite2Picture, strokePattern, uploadToken,
// showcaseKey), then the environment, which overrides both (VC_WEBSITE,
// VC_CONTENT_SERVER, VC_SHOWCASE_SERVER, VC_OUTSIDE_SITE1, VC_OUTSIDE_SITE2,
// VC_OUTSIDE_SITE1_PICTURE, VC_OUTSIDE_SITE2_PICTURE, VC_STROKE_PATTERN,
// VC_UPLOAD_TOKEN, VC_SHOWCASE_KEY).
struct RuntimeSettings {
    view::BuildSettings build;
    view::Secrets secrets;
};
RuntimeSettings loadRuntimeSettings(const SettingsStore& store);
// True for the names above.
bool isRuntimeSetting(std::string_view name);
// The service addresses that are set and are never asked (share/address.h,
// serviceAddressFault): not http or https, a blank or a control character, a
// query or a fragment, or not well formed.
std::vector<std::string> refusedServiceAddresses(const view::BuildSettings& b);
// The console lines of the start about the settings: one for each refused
// service address, with why; one for a website setting that gives no share
// link, with why, or else that holds more than a scheme, a host and a port,
// which share links leave out.
std::vector<std::string> settingNotes(const view::BuildSettings& b);

}  // namespace app
