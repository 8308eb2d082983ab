# SPDX-License-Identifier: GPL-3.0-or-later
# What the installation and package tests share: counting checks, and
# starting an installed program to see it open its help book on F1.
# Source it after setting work (a scratch folder) and pids=() .
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}

waitfor() {  # waitfor SECONDS WINDOW-NAME-PATTERN
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt $until ]; do
    xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1 && return 0
    sleep 0.2
  done
  return 1
}

# check_help_book EXE: starts the installed program on a folder with a home
# of its own, presses F1 and expects the help book; then that the settings
# went to the user's configuration folder. Needs an X display.
check_help_book() {
  local exe=$1 home="$work/home" pid win
  mkdir -p "$work/folder"
  rm -rf "$home"
  mkdir -p "$home"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" "$exe" "$work/folder" >"$work/run.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  if win=$(waitfor 60 '^Tavirune v'); then
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    xdotool key --clearmodifiers F1
    if waitfor 60 '^Tavirune Help - Getting started$' >/dev/null; then
      pass "help book from $exe"
    else
      fail "F1 opened no help book in $exe ($(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
    fi
  else
    fail "$exe showed no window: $(cat "$work/run.log")"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -f "$home/.config/tavirune/Tavirune.ini" ] && pass "settings in the user's folder" \
    || fail "settings not in ~/.config/tavirune: $(ls "$(dirname "$exe")")"
}
