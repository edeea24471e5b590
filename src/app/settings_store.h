#pragma once
// Persisted theme index and locale (QSettings), and the build settings with
// their run-time overrides.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "view/locale.h"
#include "view/settings.h"

class QSettings;

namespace app {

class Preferences {
public:
    // An empty path uses the platform's own store.
    explicit Preferences(const QString& iniPath = {});
    ~Preferences();

    // The saved theme index; 0 when none is saved, it cannot be read as an
    // integer, or it lies outside the theme table.
    int themeIndex() const;
    void saveThemeIndex(int index);
    std::optional<std::string> locale() const;
    void saveLocale(const view::Locale& l);

private:
    std::unique_ptr<QSettings> settings_;
};

// Defaults from view/settings.h, each overridable by an environment variable
// (VC_WEBSITE, VC_CONTENT_SERVER, VC_SHOWCASE_SERVER, VC_OUTSIDE_SITE1,
// VC_OUTSIDE_SITE2, VC_STROKE_PATTERN).
view::BuildSettings buildSettingsFromEnvironment();

}  // namespace app
