#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a Ninja tree as the Debian package is built: Release for /usr
# with Debian's hardening flags (dpkg-buildflags, all hardening features) and
# no debug information. The tests' tree (scripts/build.sh) and the package's
# (scripts/package.sh) are configured alike, so the programs tested are the
# programs packed, and the package can be made from the tested tree.
# Usage: scripts/configure.sh DIR [CMAKE-ARGS...]. Uses ccache when installed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
flags=()
if command -v dpkg-buildflags >/dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # The package is stripped, and -g costs a third more build time.
  export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
  cppflags=$(dpkg-buildflags --get CPPFLAGS)
  export CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
  export LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  flags=(-DTAVIRUNE_DEB_FLAGS=ON)
else
  echo "configure: dpkg-buildflags not found (dpkg-dev); a plain Release build, not fit to be packed" >&2
  flags=(-DTAVIRUNE_DEB_FLAGS=OFF)
fi
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr "${flags[@]}" "$@" >/dev/null
