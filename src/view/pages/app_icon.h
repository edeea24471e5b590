#pragma once
// The launcher icon: on iOS the platform switches it to one of the alternate
// icons on request; everywhere else there is nothing to switch.
#include <string>

#include "view/services.h"

namespace view {

struct AppIcon {
    // Asks for the icon with the key and does not wait: on iOS one "changeIcon"
    // call with the key, whose failure only reaches the console; elsewhere
    // nothing is sent.
    static void setLauncherIcon(Context& ctx, const std::string& iconName);
};

}  // namespace view
