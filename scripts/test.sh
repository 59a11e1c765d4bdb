#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. The window tests that depend on
# a desktop (minimising to the tray, the window manager's buttons, placement, Qt's own dialogs) run
# in a private X session with a window manager and a tray, as on a user's machine; the tests of a
# server base run against a private PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build

source scripts/xsession.sh
start_x_session || exit 1
# The desktop tests refuse to be skipped in this session.
export ZARO_DESKTOP_TESTS=1

# The tests of a server base run against a private PostgreSQL server; without one they skip.
source scripts/pgserver.sh
start_pg_server || true

cd build && ctest --output-on-failure -j2 "$@"
