#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [ -x build/tavirune ]; then
  exec build/tavirune "$@"
fi
echo "Built everything; the program itself (build/tavirune) does not exist yet."
