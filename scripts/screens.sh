#!/usr/bin/env bash
# Shows the program's windows on a demonstration base in a private X session (Xvfb, the openbox
# window manager and a tray, as on a user's machine), checks that no text is cut off or drawn
# without glyphs, and saves each window as a PNG to look at.
#
#   bash scripts/screens.sh [FOLDER]    # PNG files go to FOLDER, by default /tmp/zaro-screens
#
# ZARO_BUILD_DIR names the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-/tmp/zaro-screens}")
build=${ZARO_BUILD_DIR:-build}
bash scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build "$build" --target tst_screens

source scripts/xsession.sh
start_x_session || exit 1

mkdir -p "$folder"
rm -f "$folder"/*.png
QT_QPA_PLATFORM=xcb ZARO_NEW_VERSION_URL= ZARO_SCREENSHOTS="$folder" "$build/tests/tst_screens"
echo "Снимки окон: $folder"
