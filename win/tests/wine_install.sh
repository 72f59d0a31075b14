#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer as a Windows user runs it, under Wine: installed silently for this user only,
# the program started from its Start-menu entry's target, then uninstalled, and nothing of it
# left behind: no file, no entry, no uninstall key.
#
#   wine_install.sh <bin folder> <installer>
set -euo pipefail
bin=$(cd "$1" && pwd)
installer=$2
source "$(dirname "$0")/wine_session.sh"
fail() { echo "wine_install: FAIL: $*" >&2; exit 1; }

# A prefix of its own, so that what the installer leaves is told from anything else.
export WINEPREFIX=$work/prefix
cp -a "$bin/../wine-prefix" "$WINEPREFIX" 2>/dev/null || wineboot --init >/dev/null 2>&1
start_wine
probe() { wine "$bin/probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkrin'
user_dir() { # the Unix path of a folder the shell names
  winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}
programs=$(user_dir LOCALAPPDATA)/Programs/Velkrin
start_menu=$(user_dir APPDATA)/Microsoft/Windows/Start\ Menu/Programs/Velkrin.lnk
find "$WINEPREFIX/drive_c" -type f | sort >"$work/before.txt"

wine "$installer" /S || fail "the silent install failed with status $?"
until_true 20 test -f "$programs/uninstall.exe" || fail "nothing was installed in $programs"
for file in velkrin.exe mup.bmp up.bmp mright.bmp right.bmp mleft.bmp left.bmp mdown.bmp down.bmp back.jpg LICENSE.txt; do
  cmp -s "$bin/$file" "$programs/$file" 2>/dev/null || [ "$file" = LICENSE.txt ] || fail "$file is not the build's"
done
[ -f "$start_menu" ] || fail "no Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 || fail "no uninstall key"
wine reg query "$key" /v DisplayName 2>/dev/null | grep -q Velkrin || fail "the uninstall key names no Velkrin"
echo "wine_install: installed for this user, with a Start-menu entry and an uninstall key"

target=$(probe shortcut "$(winepath -w "$start_menu")") || fail "the Start-menu entry cannot be read"
[ "$(winepath -u "$target")" = "$programs/velkrin.exe" ] || fail "the Start-menu entry starts $target"
(cd "$work" && exec wine "$target") >/dev/null 2>&1 &
app_pid=$!
has_window() { probe windows | grep -qP '^window\tVelkrinForm\tVelkrin\t'; }
until_true 30 has_window || fail "the program started from the entry showed no window"
probe close Velkrin
until_true 10 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the installed program did not end when closed"
wait "$app_pid" || fail "the installed program ended with status $?"
app_pid=
echo "wine_install: the Start-menu entry's program started and closed"

# As the entry under installed apps runs it: the uninstaller copies itself away, returns at
# once, and deletes the folder, itself among it, from there.
wine "$programs/uninstall.exe" /S || fail "the uninstaller failed with status $?"
until_true 30 bash -c "[ ! -e '$programs' ]" || true
[ ! -e "$programs" ] || fail "left behind: $(ls -A "$programs")"
[ ! -e "$start_menu" ] || fail "the Start-menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall key is left behind"
find "$WINEPREFIX/drive_c" -type f | sort >"$work/after.txt"
left=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -iv '/windows/\|/temp/' || true)
[ -z "$left" ] || fail "files left behind: $left"
echo "wine_install: uninstalled, nothing left behind"
