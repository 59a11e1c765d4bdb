#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; without a base it makes a demo one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-release --target zaro
# The program folder is $ZARO_HOME when set, else the program picks ~/.local/share/ZARO itself.
zaro=build-release/src/zaro
[ -f "$("$zaro" base path)" ] || "$zaro" base create --demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Without a display the window would not start at all; a virtual one proves that it does.
  echo "Нет графического дисплея (не заданы DISPLAY и WAYLAND_DISPLAY): окно программы запускается"
  echo "в виртуальном дисплее xvfb-run, где его никто не увидит; завершите его клавишами Ctrl+C."
  echo "Без окна работают команды: $zaro --help"
  exec xvfb-run -a "$zaro" "$@"
fi
exec "$zaro" "$@"
