#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a packager would: a Release build for /usr
# with Debian's hardening flags (dpkg-buildflags, all hardening features),
# then cpack -G DEB, which strips the programs. Usage: scripts/package.sh
# [BUILD-DIR] (default build-deb/); prints the package's path last.
# Uses ccache when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build-deb}")
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# No debug information: the package is stripped, and -g costs build time.
export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS" CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTAVIRUNE_TESTS=OFF -DTAVIRUNE_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$dir" -- -j"$(nproc)" >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; exit 1; }
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
ls "$dir"/*.deb
