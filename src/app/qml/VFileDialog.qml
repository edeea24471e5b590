import QtQuick
import QtQuick.Dialogs
FileDialog {}
