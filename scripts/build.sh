#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/: the programs as the package builds them
# (scripts/configure.sh), the tests and the benchmarks. Arguments go to CMake
# (-DCMAKE_BUILD_TYPE=Debug for a tree to debug in).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/configure.sh build "$@"
cmake --build build -- -j"$(nproc)"
