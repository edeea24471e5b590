#pragma once
// Settings of the build, with their defaults in one place. The application may
// override them at run time (environment); secrets never live here.
#include <string>

namespace view {

struct BuildSettings {
    std::string version = "1.5";                              // the application's own version text
    std::string credit = "Vantiro Damage Calculator · made by players, for players";
    std::string websiteAddress = "https://vantiro.example/";   // the maker's web site (path "/")
    std::string contentServer = "https://content.vantiro.example";
    std::string showcaseServer = "https://showcase.vantiro.example";
    std::string outsideSite1 = "https://wiki.vantiro.example/";
    std::string outsideSite2 = "https://map.vantiro.example/";
    std::string strokePattern = "down,right,up";               // three strokes over the home screen
};

}  // namespace view
