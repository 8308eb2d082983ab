#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a packager would: a Release build for /usr
# with Debian's hardening flags (scripts/configure.sh), then cpack -G DEB,
# which strips the programs. Usage: scripts/package.sh [BUILD-DIR] (default
# build-deb/); prints the package's path last. A tree that scripts/build.sh
# or this script configured already (build/, with its tests) is packed as it
# is, after bringing it up to date; a new folder is configured first.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build-deb}")
cache="$dir/CMakeCache.txt"
if [ ! -f "$cache" ]; then
  scripts/configure.sh "$dir" -DTAVIRUNE_TESTS=OFF -DTAVIRUNE_BENCH=OFF
elif ! grep -qx 'TAVIRUNE_DEB_FLAGS:BOOL=ON' "$cache" || ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" ||
  ! grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr' "$cache"; then
  echo "package: $dir was configured otherwise (not Release for /usr with Debian's flags); give another folder" >&2
  exit 1
fi
cmake --build "$dir" -- -j"$(nproc)" >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; exit 1; }
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
ls "$dir"/*.deb
