#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit,
# command-line, fuzz (bounded) and GUI tests, the last under Xvfb. The output
# ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DTAVIRUNE_FUZZ_BUILD_DIR="$PWD/build-fuzz"
if [ -f tests/fuzz/CMakeLists.txt ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVIRUNE_GUI=OFF -DTAVIRUNE_TESTS=OFF -DTAVIRUNE_FUZZ=ON >/dev/null
  cmake --build build-fuzz -- -j"$(nproc)"
fi
# No test may see the user's own settings: every test process also makes its
# own temporary home, this is only the outer fence.
home=$(mktemp -d /tmp/tavirune-ci-home-XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --output-on-failure -j"$(nproc)" "$@"
