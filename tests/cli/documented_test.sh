#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavirune-cli's --help, its manual page and its bash completion know the
# same commands and options.
#   documented_test.sh TAVIRUNE-CLI MANUAL-PAGE COMPLETION
set -uo pipefail
cli=$1 manual=$2 completion=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$cli" --help) || { echo "FAIL: $cli --help"; exit 1; }
help_commands=$(sed -n 's/^ *tavirune-cli \([a-z]\+\).*/\1/p' <<<"$help" | sort -u)
help_options=$( (grep -oE '(^|[ ,])(-0|-h|--[a-z][a-z0-9-]*)' <<<"$help" | sed 's/^[ ,]//'; echo --help; echo --version) | sort -u)
[ -n "$help_commands" ] && [ "$(wc -l <<<"$help_options")" -gt 10 ] || { echo "FAIL: read nothing from --help"; exit 1; }

# The manual as a reader sees it.
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$manual" 2>/dev/null | col -b) || { echo "FAIL: man -l $manual"; exit 1; }
synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$page")
options=$(sed -n '/^OPTIONS/,/^EXIT STATUS/p' <<<"$page")
for c in $help_commands; do
  grep -qE "tavirune-cli $c\b" <<<"$synopsis" || fail "the manual's synopsis lacks the command $c"
done
for o in $help_options; do
  grep -qE "(^|[ ,])$o([ ,]|$)" <<<"$options" || fail "the manual's options lack $o"
done

complete_words() {  # complete_words WORD...: what bash offers for the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tavirune_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@" 2>&1
}
first=$(complete_words tavirune-cli "")
for c in $help_commands; do
  grep -qx "$c" <<<"$first" || fail "completion does not offer the command $c"
done
for c in $help_commands; do
  [ "$c" = undo ] && continue
  offered=$(complete_words tavirune-cli "$c" -)
  for o in $help_options; do
    case $o in --help|-h|--version) continue ;; esac
    grep -qx -- "$o" <<<"$offered" || fail "completion after '$c' does not offer $o"
  done
done
grep -qx -- --no-wait <<<"$(complete_words tavirune-cli undo -)" || fail "completion after 'undo' does not offer --no-wait"
# Nothing offered that --help does not know.
for o in $(complete_words tavirune-cli preview -); do
  grep -qx -- "$o" <<<"$help_options" || fail "completion offers $o, which --help does not list"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "commands: $(echo $help_commands); $(wc -l <<<"$help_options") options; all documented alike"
