#!/usr/bin/env bash
# Shows every reference window and the settings dialog on a demonstration base in a private X
# session (Xvfb and the openbox window manager, as on a user's machine), checks that no text is cut
# off or drawn without glyphs, and saves each window as a PNG to look at.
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

session_pids=()
session_log=$(mktemp -d)
end_session() {
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$session_log"
}
trap end_session EXIT

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

fail() {
  echo "Сеанс X для снимков окон не запустился: $1" >&2
  cat "$session_log"/*.log >&2 || true
  exit 1
}

# The X server picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$session_log/display" > "$session_log/xvfb.log" 2>&1 &
session_pids+=($!)
wait_for 100 test -s "$session_log/display" || fail "Xvfb не сообщил номер экрана"
export DISPLAY=":$(head -n1 "$session_log/display")"
wait_for 100 xdpyinfo || fail "экран $DISPLAY не отвечает"
openbox --sm-disable > "$session_log/openbox.log" 2>&1 &
session_pids+=($!)
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox не запустился"

mkdir -p "$folder"
rm -f "$folder"/*.png
QT_QPA_PLATFORM=xcb ZARO_SCREENSHOTS="$folder" "$build/tests/tst_screens"
echo "Снимки окон: $folder"
