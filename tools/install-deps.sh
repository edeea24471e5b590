#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing;
# with --list, prints them (the tests check the list against what the build reads).
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev libgl-dev
  qt6-image-formats-plugins  # WebP pictures
  # QtQml's type descriptions, which qmllint and the QML compiler read, and the
  # modules its qmldir imports (tests/qml_packages.py checks every module followed)
  qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qtquick-shapes qml6-module-qt-labs-platform
  qml6-module-qt-labs-folderlistmodel
  nlohmann-json3-dev libcpp-httplib-dev zlib1g-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-material-design-icons-iconfont
  valgrind
  python3  # the check of this list (tests/qml_packages.py)
  clang-format  # the layout check of the C++ files (tests/clang_format.py)
  clang libclang-rt-dev
)
if [ "${1:-}" = --list ]; then printf '%s\n' "${pkgs[@]}"; exit 0; fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
