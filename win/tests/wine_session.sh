# SPDX-License-Identifier: MIT
# Shared by the tests that run the Windows program under Wine: a work folder and the clean-up
# on exit (the program, Wine's server, Xvfb), until_true, an X display of their own, and Wine
# started in $WINEPREFIX with its windows unmanaged. Source it with bin set; set WINEPREFIX,
# make the prefix, then call start_wine.

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && timeout 20 wineserver -k 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Waits for a condition, up to a deadline in seconds.
until_true() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt $deadline ] || return 1; sleep 0.1; done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until_true 10 test -s "$work/display" || { echo "$(basename "$0"): FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
# Wine writes nothing outside its prefix, starts no session bus and makes no menu entries.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d DBUS_SESSION_BUS_ADDRESS=disabled:

# Wine's server kept up for the whole test, and windows of their own, without a window
# manager, with Wine's caption and keys delivered.
start_wine() {
  wineserver -p
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}
