#pragma once
// Where the QML module "Vantiro" (src/app/qml) puts its components.
#include <QString>
#include <QUrl>

namespace app {

// The component `name` ("VText", "Main") of the module.
inline QUrl componentUrl(const QString& name) { return QUrl(QStringLiteral("qrc:/Vantiro/%1.qml").arg(name)); }

}  // namespace app
