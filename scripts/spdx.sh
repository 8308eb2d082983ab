#!/usr/bin/env bash
# Every source, script and build file names its licence in its first lines:
#   SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx.sh          adds the line where it is missing (after a #! line)
# scripts/spdx.sh --check  lists the files without it and fails if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
id="SPDX-License-Identifier: GPL-3.0-or-later"
check=false
[ "${1:-}" = --check ] && check=true

# The files that count: C and C++ sources, shell scripts, CMake files.
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./build -prune -o -path './build-*' -prune -o -type f -print | sed 's|^\./||'
  fi | while IFS= read -r f; do
    [ -f "$f" ] || continue
    case $f in
      *.cpp|*.h|*.c|*.cmake|*/CMakeLists.txt|CMakeLists.txt|*.sh) echo "c $f" ;;
      *)
        if head -c 64 "$f" | head -1 | grep -qE '^#!.*\b(ba)?sh\b'; then echo "c $f"
        elif [ "$f" = resources/completion/tavirune-cli ]; then echo "c $f"
        fi ;;
    esac
  done | cut -c3-
}

# The files whose first five lines lack the line, in one pass.
lacking() {
  files | tr '\n' '\0' | xargs -0 -r awk -v id="$id" '
    FNR == 1 { if (NR > 1 && !seen) print prev; seen = 0; prev = FILENAME }
    FNR <= 5 && index($0, id) { seen = 1 }
    END { if (NR > 0 && !seen) print prev }'
}

if $check; then
  missing=$(lacking)
  [ -z "$missing" ] && exit 0
  sed 's/^/no licence line: /' <<<"$missing"
  echo "$(wc -l <<<"$missing") file(s) without \"$id\"; scripts/spdx.sh adds it"
  exit 1
fi

while IFS= read -r f; do
  case $f in
    *.cpp|*.h|*.c) line="// $id" ;;
    *) line="# $id" ;;
  esac
  tmp=$(mktemp)
  if head -1 "$f" | grep -q '^#!'; then
    { head -1 "$f"; echo "$line"; tail -n +2 "$f"; } >"$tmp"
  else
    { echo "$line"; cat "$f"; } >"$tmp"
  fi
  chmod --reference="$f" "$tmp"
  mv "$tmp" "$f"
  echo "added: $f"
done < <(lacking)
