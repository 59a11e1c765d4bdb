#!/usr/bin/env bash
# Builds the Debian package zaro_<version>_amd64.deb from a Release build of its own, compiled with
# Debian's usual hardening flags. The package lands in build-package/package; install it with
#   sudo apt-get install ./build-package/package/zaro_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${ZARO_PACKAGE_BUILD_DIR:-build-package}
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$build" --target zaro zaro-gui zaro-mdbread zaro-data
rm -f "$build"/package/zaro_*.deb
(cd "$build" && cpack > /dev/null)
package=$(ls "$build"/package/zaro_*_amd64.deb)
if command -v lintian > /dev/null; then
  lintian "$package" || true
fi
echo "Пакет: $package"
