import QtQuick
import QtQuick.Controls
BusyIndicator { running: visible; implicitWidth: 48; implicitHeight: 48 }
