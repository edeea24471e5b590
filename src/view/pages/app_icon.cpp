#include "view/pages/app_icon.h"

namespace view {

void AppIcon::setLauncherIcon(Context& ctx, const std::string& iconName) {
    if (ctx.env().platform != Platform::IOS) return;
    Services& services = ctx.services();
    services.changeAppIcon(iconName, [&services, iconName](bool ok, const std::string& error) {
        // Nobody waits for the switch: a refusal is only worth a console line.
        if (!ok) services.log("changeIcon " + iconName + " failed: " + error);
    });
}

}  // namespace view
