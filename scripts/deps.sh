#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6sql6-sqlite qt6-translations-l10n libsqlite3-dev
  postgresql-15 libqt6sql6-psql
  libqt6opengl6-dev libxlsxwriter-dev mdbtools-dev mdbtools libical-dev libbenchmark-dev xvfb xauth fonts-dejavu-core unzip
  openbox trayer xdotool x11-utils x11-xserver-utils dbus-daemon python3 python3-openpyxl
  dpkg-dev file lintian desktop-file-utils appstream bash-completion zsh man-db shared-mime-info libglib2.0-bin)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Не хватает пакетов, а команды sudo на этой машине нет. Установите их от имени root" >&2
      echo "(например, войдя через «su -») и запустите этот скрипт снова:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Устанавливаю: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
