#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Tavirune needs on Debian 12.
# Idempotent: packages already installed are skipped, and apt-get is not
# touched at all when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libwxgtk3.2-dev libglib2.0-dev libpcre2-dev libicu-dev libgtk-3-dev libgdk-pixbuf-2.0-dev
  libgtest-dev libgmock-dev googletest
  clang-14 libclang-rt-14-dev llvm-14 lld
  xvfb xauth dbus dbus-x11 xfonts-base openbox libx11-dev libxtst-dev
  adwaita-icon-theme hicolor-icon-theme shared-mime-info
  desktop-file-utils appstream man-db groff-base file xdotool
  sway grim libwayland-dev libxkbcommon-dev xkb-data
  lintian dpkg-dev bsdextrautils
  at-spi2-core libatspi2.0-dev gir1.2-atspi-2.0
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: everything is installed"
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
