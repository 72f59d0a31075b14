#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# velkrin.exe under Wine in Xvfb against Win32 floors of our own, in alternating rounds, medians:
# - still scene: CPU of the program and of wineserver, as shares of one core, against
#   win_floor.exe (the same loop and 1 ms timer, composing every tick, presenting nothing),
#   and the ticks a second that timer delivers;
# - key to screen (an XTEST key, then polling the X window until the sprite's new square shows,
#   bench/xprobe.cpp), against win_peer.exe, which paints in the key's own handler, and against
#   win_peer.exe --tick, which paints on the next tick of its 1 ms timer, as the program must;
# - start-up to the window's first pixels, against win_label.exe, a window with one label;
# - the executable's size.
#
#   bash bench/windows/bench.sh [rounds (default 5)] [seconds per CPU sample (default 5)]
#                               [start-ups of each a round (default 5)]
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-5}
seconds=${2:-5}
starts=${3:-5}
cmake --preset windows >/dev/null && cmake --build --preset windows >/dev/null
cmake --preset ci >/dev/null && cmake --build --preset ci --target xprobe >/dev/null
bin=$PWD/build/windows/bin
xprobe=$PWD/build/ci/bin/xprobe
work=$(mktemp -d)
cleanup() {
  jobs -p | xargs -r kill 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export WINEPREFIX=$PWD/build/windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
export DBUS_SESSION_BUS_ADDRESS=disabled:
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
wineserver -p
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
# The prefix is the tests' own, and a test stopped between its scales leaves its last one.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
server=$(pgrep -n -f wineserver)
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
probe() { wine "$bin/probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
window_line() { probe windows | grep -P "^window\t[^\t]*\t$1\t" | head -1; }
wait_window() { for _ in $(seq 200); do [ -n "$(window_line "$1")" ] && return 0; sleep 0.1; done; return 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { tr '\t' '\n' <<<"$1" | sed -n "s/^$2=//p"; }
# still CAPTION PID: "program% wineserver%" of one core over $seconds
still() {
  wait_window "$1" || { echo "no window $1" >&2; exit 1; }
  sleep 1
  local p0 s0 p1 s1; p0=$(cpu_ticks "$2"); s0=$(cpu_ticks "$server")
  sleep "$seconds"
  p1=$(cpu_ticks "$2"); s1=$(cpu_ticks "$server")
  awk -v p="$((p1 - p0))" -v s="$((s1 - s0))" -v hz="$hz" -v t="$seconds" \
    'BEGIN { printf "%.2f %.2f\n", p * 100 / hz / t, s * 100 / hz / t }'
}
close() { probe close "$1" >/dev/null || kill "$2"; wait "$2" 2>/dev/null || true; }
# scene X Y of a window's scene inside its X window
scene_at() { local line; line=$(window_line "$1"); local o=($(field "$line" outer | tr , ' ')) c=($(field "$line" client | tr , ' '))
  echo "$((c[0] - o[0] + 4)) $((c[1] - o[1] + 3))"; }

for round in $(seq "$rounds"); do
  (cd "$work" && exec wine "$bin/velkrin.exe") & app=$!
  read -r p s < <(still Velkrin "$app"); echo "$p" >>"$work/app_cpu"; echo "$s" >>"$work/app_server"
  xid=$(xdotool search --name '^Velkrin$' | head -1)
  "$xprobe" latency "$xid" 40 $(scene_at Velkrin) 0 0 | awk '{print $2}' >>"$work/app_key"
  close Velkrin "$app"
  (cd "$work" && exec wine "$bin/win_floor.exe" $((seconds + 2))) >"$work/floor.out" & floor=$!
  read -r p s < <(still "Velkrin floor" "$floor"); echo "$p" >>"$work/floor_cpu"; echo "$s" >>"$work/floor_server"
  wait "$floor" || true
  tr -d '\r' <"$work/floor.out" | awk '{print $1}' >>"$work/ticks"
  (cd "$work" && exec wine "$bin/win_peer.exe") & peer=$!
  wait_window "Velkrin peer"
  xid=$(xdotool search --name '^Velkrin peer$' | head -1)
  "$xprobe" latency "$xid" 40 $(scene_at "Velkrin peer") 0 0 | awk '{print $2}' >>"$work/peer_key"
  close "Velkrin peer" "$peer"
  (cd "$work" && exec wine "$bin/win_peer.exe" --tick) & peer=$!
  wait_window "Velkrin tick peer"
  xid=$(xdotool search --name '^Velkrin tick peer$' | head -1)
  "$xprobe" latency "$xid" 40 $(scene_at "Velkrin tick peer") 0 0 | awk '{print $2}' >>"$work/tick_peer_key"
  close "Velkrin tick peer" "$peer"
  # One start-up is a few hundred milliseconds of the loader and the X server: several, alternating,
  # so that a passing load falls on both.
  for _ in $(seq "$starts"); do
    read -r ms pid < <("$xprobe" startup Velkrin -- wine "$bin/velkrin.exe"); echo "$ms" >>"$work/app_start"
    close Velkrin "$pid"
    read -r ms pid < <("$xprobe" startup "Velkrin label" -- wine "$bin/win_label.exe"); echo "$ms" >>"$work/label_start"
    close "Velkrin label" "$pid"
  done
  echo "round $round done" >&2
done

m() { median <"$work/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "still scene, % of a core:   velkrin.exe $(m app_cpu) + wineserver $(m app_server);  floor $(m floor_cpu) + wineserver $(m floor_server);  ratio $(ratio "$(awk -v a="$(m app_cpu)" -v b="$(m app_server)" 'BEGIN { print a + b }')" "$(awk -v a="$(m floor_cpu)" -v b="$(m floor_server)" 'BEGIN { print a + b }')")"
echo "ticks a second the 1 ms timer delivers: $(m ticks)"
echo "key to screen p95, ms:      velkrin.exe $(m app_key);  peer $(m peer_key);  ratio $(ratio "$(m app_key)" "$(m peer_key)")"
echo "                            against the same window drawing on its next 1 ms tick, $(m tick_peer_key);  ratio $(ratio "$(m app_key)" "$(m tick_peer_key)")"
echo "start-up to first pixels, ms: velkrin.exe $(m app_start);  one label $(m label_start);  ratio $(ratio "$(m app_start)" "$(m label_start)")"
echo "velkrin.exe: $(stat -c %s "$bin/velkrin.exe") bytes"
