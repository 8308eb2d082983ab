#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, as a packager and a user meet it.
#   package_test.sh build SOURCE-DIR PACKAGE-DIR
#     builds it with scripts/package.sh in PACKAGE-DIR (the test tree itself when
#     it is configured as the package is; else a Release tree for /usr of its own)
#   package_test.sh lintian PACKAGE-DIR
#     lintian finds no error and no warning in it
#   package_test.sh installed PACKAGE-DIR
#     unpacked into a scratch root (dpkg -x), both programs answer --version
#     and the program opens its help book on F1 (needs an X display)
set -uo pipefail
mode=$1
work=$(mktemp -d /tmp/tavirune-package-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/lib.sh"

package() {
  local debs=("$1"/tavirune_*.deb)
  [ -f "${debs[0]}" ] || { echo "FAIL: no package in $1"; exit 1; }
  echo "${debs[0]}"
}

case $mode in
  build)
    "$2/scripts/package.sh" "$3" || fail "scripts/package.sh"
    ;;
  lintian)
    deb=$(package "$2") || exit 1
    # --fail-on would pass a warning that a profile lowers: every E: and W:
    # line counts.
    out=$(lintian --no-cfg --display-level ">=warning" "$deb" 2>&1)
    echo "$out"
    if grep -qE '^[EW]: ' <<<"$out"; then fail "lintian: $(grep -cE '^[EW]: ' <<<"$out") error(s) or warning(s)"; else pass "lintian"; fi
    ;;
  installed)
    deb=$(package "$2") || exit 1
    root="$work/root"
    dpkg -x "$deb" "$root" || fail "dpkg -x"
    version=$(dpkg-deb -f "$deb" Version)
    for exe in tavirune tavirune-cli; do
      got=$("$root/usr/bin/$exe" --version 2>&1)
      [ "$got" = "$exe ${version%-*}" ] && pass "$exe --version: $got" || fail "$exe --version gave '$got', the package is $version"
      file -b "$root/usr/bin/$exe" | grep -q ', stripped' && pass "$exe stripped" || fail "$exe is not stripped"
    done
    check_help_book "$root/usr/bin/tavirune"
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
finish
