#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR (and once more under another
# --prefix) and checks the result as the desktop and a user meet it: the
# desktop entry and AppStream file validate, every icon size is there, both
# manual pages render without warnings, bash completes tavirune-cli, the
# installed tavirune-cli runs, and the installed program opens its help book
# on F1. Needs an X display (the test suite runs under Xvfb).
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/tavirune-install-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/lib.sh"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root="$work/dest"
DESTDIR="$root" cmake --install "$build" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }
inst="$root$prefix"
share="$inst/share"

for f in bin/tavirune bin/tavirune-cli share/tavirune/tvr_USA.htb share/man/man1/tavirune.1.gz share/man/man1/tavirune-cli.1.gz share/doc/tavirune/copyright \
         share/applications/org.tavirune.Tavirune.desktop share/metainfo/org.tavirune.Tavirune.metainfo.xml \
         share/bash-completion/completions/tavirune-cli share/icons/hicolor/scalable/apps/tavirune.svg; do
  [ -e "$inst/$f" ] && pass "installed $f" || fail "missing $prefix/$f"
done

out=$(desktop-file-validate "$share/applications/org.tavirune.Tavirune.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$out" ] && pass "desktop-file-validate" || fail "desktop-file-validate: $out"
grep -qx 'Exec=tavirune %f' "$share/applications/org.tavirune.Tavirune.desktop" || fail "Exec line"
grep -qx 'MimeType=inode/directory;' "$share/applications/org.tavirune.Tavirune.desktop" || fail "MimeType line"

out=$(appstreamcli validate --no-net "$share/metainfo/org.tavirune.Tavirune.metainfo.xml" 2>&1)
[ $? -eq 0 ] && pass "appstreamcli validate" || fail "appstreamcli validate: $out"
meta="$share/metainfo/org.tavirune.Tavirune.metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$meta" || fail "project_license is not GPL-3.0-or-later"
grep -q '<metadata_license>FSFAP</metadata_license>' "$meta" || fail "metadata_license is not FSFAP"
# No screenshot until it has a real address.
! grep -q '<screenshot' "$meta" || fail "a screenshot entry without a real address"
grep -q '<release version="[0-9.]*"' "$share/metainfo/org.tavirune.Tavirune.metainfo.xml" || fail "no release entry"

for size in 16 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/tavirune.png"
  desc=$(file -b "$icon" 2>&1)
  case $desc in
    "PNG image data, $size x $size,"*) pass "icon $size" ;;
    *) fail "icon $size: $desc" ;;
  esac
done

for page in tavirune tavirune-cli; do
  errors=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/$page.1.gz" 2>&1 >"$work/$page.txt")
  [ $? -eq 0 ] && [ -z "$errors" ] && grep -q NAME "$work/$page.txt" && pass "man $page" || fail "man $page: $errors"
done
# The manual names where this installation keeps the help book.
grep -qF "$prefix/share/tavirune/tvr_USA.htb" "$work/tavirune.txt" && pass "man tavirune names the help book's path" \
  || fail "man tavirune does not name $prefix/share/tavirune/tvr_USA.htb"

got=$(bash -c 'source "$1"; COMP_WORDS=(tavirune-cli preview --sc); COMP_CWORD=2; _tavirune_cli; echo "${COMPREPLY[*]}"' _ \
        "$share/bash-completion/completions/tavirune-cli" 2>&1)
[ "$got" = "--scope" ] && pass "bash completion" || fail "bash completion gave '$got'"

version=$("$inst/bin/tavirune-cli" --version)
[ $? -eq 0 ] && [ "$version" = "$("$build/tavirune-cli" --version)" ] && pass "installed $version" || fail "installed tavirune-cli --version: $version"

# Another prefix: the program finds its data beside its own folder.
cmake --install "$build" --prefix "$work/opt" >"$work/install2.log" 2>&1 && [ -x "$work/opt/bin/tavirune" ] \
  && [ -f "$work/opt/share/tavirune/tvr_USA.htb" ] && pass "--prefix" || fail "cmake --install --prefix"

# The installed program, started with a folder, opens its help book on F1.
for exe in "$inst/bin/tavirune" "$work/opt/bin/tavirune"; do
  check_help_book "$exe"
done
finish
