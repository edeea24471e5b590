#include "app/settings_store.h"

#include <QSettings>

#include "view/theme.h"

namespace app {

Preferences::Preferences(const QString& iniPath)
    : settings_(iniPath.isEmpty() ? std::make_unique<QSettings>()
                                  : std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

Preferences::~Preferences() = default;

int Preferences::themeIndex() const {
    bool ok = false;
    int i = settings_->value(QStringLiteral("selectedThemeId")).toInt(&ok);
    return ok && view::isThemeIndex(i) ? i : view::kDefaultThemeIndex;
}

void Preferences::saveThemeIndex(int index) { settings_->setValue(QStringLiteral("selectedThemeId"), index); }

std::optional<std::string> Preferences::locale() const {
    QVariant v = settings_->value(QStringLiteral("locale"));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void Preferences::saveLocale(const view::Locale& l) {
    settings_->setValue(QStringLiteral("locale"), QString::fromStdString(l.stored()));
}

view::BuildSettings buildSettingsFromEnvironment() {
    view::BuildSettings s;
    auto over = [](const char* name, std::string& field) {
        QString v = qEnvironmentVariable(name);
        if (!v.isEmpty()) field = v.toStdString();
    };
    over("VC_WEBSITE", s.websiteAddress);
    over("VC_CONTENT_SERVER", s.contentServer);
    over("VC_SHOWCASE_SERVER", s.showcaseServer);
    over("VC_OUTSIDE_SITE1", s.outsideSite1);
    over("VC_OUTSIDE_SITE2", s.outsideSite2);
    over("VC_STROKE_PATTERN", s.strokePattern);
    return s;
}

}  // namespace app
