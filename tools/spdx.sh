#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's source files, and their licence line (SPDX-License-Identifier: MIT).
#
#   bash tools/spdx.sh list     every source file, one a line
#   bash tools/spdx.sh check    fails naming each source file without the line in its first lines
#   bash tools/spdx.sh add      gives the line to each file that lacks it, in that file's comments
#
# A source file is code or build text of the project's own, found by its name or by a #! line:
# C++, shell, Python, JavaScript, CSS, HTML, CMake, debian/rules. From a checkout the files git
# knows; from a tarball without .git, the tree but for build folders and npm's modules.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: MIT'

files() {
  if command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path './obj-*' -o -path ./node_modules \
      -o -path ./debian \) -prune -o -type f -print | sed 's#^\./##'
  fi
}

sources() {
  local f
  files | sort | while IFS= read -r f; do
    [ -f "$f" ] || continue
    case $f in
      *.cpp | *.h | *.sh | *.py | *.js | *.css | *.html | *.cmake | *.cmake.in | CMakeLists.txt | */CMakeLists.txt)
        echo "$f" ;;
      *) [ "$(head -c 2 "$f")" = '#!' ] && echo "$f" || true ;;
    esac
  done
}

has_line() { head -n 5 "$1" | grep -qF "$line"; }

add() { # file: the line as a comment of the file's own kind, after a #! or <!DOCTYPE> line
  local f=$1 comment
  case $f in
    *.cpp | *.h | *.js) comment="// $line" ;;
    *.css) comment="/* $line */" ;;
    *.html) comment="<!-- $line -->" ;;
    *) comment="# $line" ;;
  esac
  if head -n 1 "$f" | grep -qE '^(#!|<!DOCTYPE)'; then
    sed -i "1a\\$comment" "$f"
  else
    sed -i "1i\\$comment" "$f"
  fi
}

case ${1:-} in
  list) sources ;;
  check)
    missing=()
    count=0
    while IFS= read -r f; do
      count=$((count + 1))
      has_line "$f" || missing+=("$f")
    done < <(sources)
    if [ ${#missing[@]} -gt 0 ]; then
      printf 'spdx: no "%s" line in the first lines of:\n' "$line" >&2
      printf '  %s\n' "${missing[@]}" >&2
      echo "spdx: bash tools/spdx.sh add gives it to them" >&2
      exit 1
    fi
    echo "spdx: all $count source files carry \"$line\"" ;;
  add)
    while IFS= read -r f; do
      has_line "$f" || add "$f"
    done < <(sources) ;;
  *) echo "usage: spdx.sh list|check|add" >&2; exit 2 ;;
esac
