#pragma once
// Settings of the build, with their defaults in one place. The application
// overrides them at run time (its settings store, then the environment).
// The outside services' addresses have no default: nothing of them is built in.
#include <string>

namespace view {

struct BuildSettings {
    std::string version = "1.5";  // the application's own version text
    std::string credit = "Vantiro Damage Calculator · made by players, for players";
    std::string websiteAddress = "https://vantiro.example/";  // the maker's web site (path "/")
    std::string contentServer;                                // content server, e.g. http://127.0.0.1:1337
    std::string showcaseServer;                               // player showcase service
    std::string outsideSite1 = "https://wiki.vantiro.example/";
    std::string outsideSite2 = "https://map.vantiro.example/";
    std::string outsideSite1Picture = "https://wiki.vantiro.example/logo.png";  // shown above each site's button
    std::string outsideSite2Picture = "https://map.vantiro.example/logo.png";
    std::string strokePattern = "down,right,up";  // three strokes over the home screen
};

// Secrets of the outside services: read at run time only, never built in,
// never logged, shown or written by the application.
struct Secrets {
    std::string uploadToken;  // content server, for uploads
    std::string showcaseKey;  // showcase service access key
};

}  // namespace view
