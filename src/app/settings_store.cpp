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

std::string Preferences::text(const QString& key) const { return settings_->value(key).toString().toStdString(); }

RuntimeSettings loadRuntimeSettings(const Preferences& prefs) {
    RuntimeSettings r;
    auto over = [&](const char* key, const char* env, std::string& field) {
        std::string stored = prefs.text(QStringLiteral("services/") + QLatin1String(key));
        if (!stored.empty()) field = stored;
        QString v = qEnvironmentVariable(env);
        if (!v.isEmpty()) field = v.toStdString();
    };
    view::BuildSettings& b = r.build;
    over("website", "VC_WEBSITE", b.websiteAddress);
    over("contentServer", "VC_CONTENT_SERVER", b.contentServer);
    over("showcaseServer", "VC_SHOWCASE_SERVER", b.showcaseServer);
    over("outsideSite1", "VC_OUTSIDE_SITE1", b.outsideSite1);
    over("outsideSite2", "VC_OUTSIDE_SITE2", b.outsideSite2);
    over("outsideSite1Picture", "VC_OUTSIDE_SITE1_PICTURE", b.outsideSite1Picture);
    over("outsideSite2Picture", "VC_OUTSIDE_SITE2_PICTURE", b.outsideSite2Picture);
    over("strokePattern", "VC_STROKE_PATTERN", b.strokePattern);
    over("uploadToken", "VC_UPLOAD_TOKEN", r.secrets.uploadToken);
    over("showcaseKey", "VC_SHOWCASE_KEY", r.secrets.showcaseKey);
    return r;
}

}  // namespace app
