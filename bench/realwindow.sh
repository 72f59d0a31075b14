#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Velkrin in real windows against floors and peers, medians over alternating rounds:
# - still scene: CPU of the program and of the display server, as shares of one core, under
#   Xvfb, weston (headless, pixman) and cage (headless, pixman, as nobody when run as root),
#   against the floor of bench/floor.cpp (a Qt window
#   whose 1 ms precise timer composes the frame and never presents it; --empty: does nothing);
# - key to screen (an XTEST key, then polling until the sprite's new square shows), against
#   bench/sdl2_peer.cpp (SDL2, software surface) and bench/xlib_peer.cpp (raw Xlib + MIT-SHM);
# - start-up to first paint and peak memory, against bench/baseline.cpp, a bare Qt window, with
#   and without one label.
#
#   bash bench/realwindow.sh [rounds (default 5)] [seconds per CPU sample (default 5)]
#                            [extra start-ups per round (default 5)]
# Builds the bench preset first, and runs its own Xvfb and weston.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
seconds=${2:-5}
starts=${3:-5}

bash tools/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench/bin
source tests/xsession.sh
hz=$(getconf CLK_TCK)

stop() { kill "$1"; wait_exit "$1" 10 || fail "pid $1 did not end when stopped"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# still_cpu <program pid> <server pid>: "program% server%" of one core over $seconds, no input
still_cpu() {
  local p0 s0 p1 s1 t0 t1
  p0=$(cpu_ticks "$1"); s0=$(cpu_ticks "$2"); t0=$(date +%s.%N)
  sleep "$seconds"
  p1=$(cpu_ticks "$1"); s1=$(cpu_ticks "$2"); t1=$(date +%s.%N)
  echo "$(echo "($p1 - $p0) * 100 / $hz / ($t1 - $t0)" | bc -l) $(echo "($s1 - $s0) * 100 / $hz / ($t1 - $t0)" | bc -l)"
}

# x11 <name> <window title> <scene x> <scene y> <measure latency: 1|0> <program> [args]
# One round under Xvfb: name startup-ms peak-kB cpu% server% latency-median latency-p95
x11() {
  local name=$1 title=$2 x=$3 y=$4 keys=$5 out pid win cpu lat="- - - -" peak
  shift 5
  out=$(cd "$work" && "$bin/xprobe" startup "$title" -- "$@")
  pid=${out#* }
  win=$(wait_window "^$title\$" 10) || fail "$name showed no window named $title"
  sleep 1
  cpu=$(still_cpu "$pid" "$xvfb_pid")
  if [ "$keys" = 1 ]; then lat=$("$bin/xprobe" latency "$win" 50 "$x" "$y" 0 0 || echo "- - - -"); fi
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  stop "$pid"
  echo "$name ${out% *} $peak $cpu ${lat% * *}"
}

start_only() { # <name> <window title> <program> [args]: one more start-up time
  local out name=$1 title=$2
  shift 2
  out=$(cd "$work" && "$bin/xprobe" startup "$title" -- "$@")
  stop "${out#* }"
  echo "$name ${out% *} - - - - -"
}

# weston, headless with pixman, on a socket of its own
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --use-pixman --socket=velkrin-bench --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null || true; cleanup' EXIT
until_true 10 test -S "$XDG_RUNTIME_DIR/velkrin-bench" || fail "weston did not start: $(tail -n3 "$work/weston.log")"
wayland() { # <name> <program> [args]: name - - cpu% compositor% - -
  local name=$1 pid cpu
  shift
  (cd "$work" && WAYLAND_DISPLAY=velkrin-bench QT_QPA_PLATFORM=wayland exec "$@") 2>>"$work/wayland.err" &
  pid=$!
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "$name did not start under weston: $(tail -n3 "$work/wayland.err")"
  cpu=$(still_cpu "$pid" "$weston_pid")
  stop "$pid"
  echo "$name - - $cpu - -"
}

# cage, the kiosk compositor, headless, one per program: it ends when its program does.
chmod 755 "$work"
cage_user=()
[ "$(id -u)" = 0 ] && cage_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
cage_run() { # <name> <program> [args]: name - - cpu% compositor% - -
  local name=$1 rt="$work/cage-runtime" pid cage_pid cpu
  shift
  rm -rf "$rt" && mkdir -m 700 "$rt"
  [ ${#cage_user[@]} -eq 0 ] || chown 65534:65534 "$rt"
  "${cage_user[@]}" env -i PATH="$PATH" XDG_RUNTIME_DIR="$rt" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 cage -- env QT_QPA_PLATFORM=wayland "$@" >"$work/cage.log" 2>&1 &
  cage_pid=$!
  child() { pgrep -P "$cage_pid" -x "$(basename "$1")"; }
  pid=$(until_true 10 child "$1") || fail "$name did not start under cage: $(tail -n3 "$work/cage.log")"
  sleep 2
  cpu=$(still_cpu "$pid" "$cage_pid")
  kill "$cage_pid"
  wait "$cage_pid" 2>/dev/null || true
  echo "$name - - $cpu - -"
}

# The scene's place in the program's window, from a screenshot and the expected first frame.
"$bin/velkrin" & probe_pid=$!
probe_win=$(wait_window '^Velkrin$' 10) || fail "the program showed no window"
first_frame() { import -window "$probe_win" "$work/first.png" 2>/dev/null && "$bin/frame_check" "$work/first.png" "$bin" 0 0 right; }
scene=$(until_true 10 first_frame 2>/dev/null || true)
stop $probe_pid
if [[ $scene =~ \(([0-9]+),\ ([0-9]+)\) ]]; then sx=${BASH_REMATCH[1]}; sy=${BASH_REMATCH[2]}; else sx=4; sy=21; fi

: > "$work/rows"
for round in $(seq "$rounds"); do
  {
    x11 velkrin Velkrin "$sx" "$sy" 1 "$bin/velkrin"
    x11 floor Floor 0 0 0 "$bin/velkrin_floor"
    x11 empty Floor 0 0 0 "$bin/velkrin_floor" --empty
    x11 sdl2 SDL2Peer 0 0 1 "$bin/sdl2_peer"
    x11 xlib XlibPeer 0 0 1 "$bin/xlib_peer"
    x11 baseline Baseline 0 0 0 "$bin/velkrin_baseline"
    x11 text Baseline 0 0 0 "$bin/velkrin_baseline" --label
    wayland w-velkrin "$bin/velkrin"
    wayland w-floor "$bin/velkrin_floor"
    wayland w-empty "$bin/velkrin_floor" --empty
    cage_run c-velkrin "$bin/velkrin"
    cage_run c-floor "$bin/velkrin_floor"
    for _ in $(seq "$starts"); do
      start_only velkrin Velkrin "$bin/velkrin"
      start_only baseline Baseline "$bin/velkrin_baseline"
      start_only text Baseline "$bin/velkrin_baseline" --label
    done
  } >> "$work/rows"
  echo "round $round of $rounds done" >&2
done

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
col() { awk -v n="$1" -v c="$2" '$1 == n && $c != "-" {print $c}' "$work/rows" | median; }
sum() { echo "$(col "$1" 4) + $(col "$1" 5)" | bc -l; }

echo
echo "Velkrin in real windows: $rounds rounds of $seconds s, medians ($((rounds * (starts + 1))) start-ups each)"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -r)"
echo
echo "Still scene, % of one core (program + display server):"
printf '  %-34s %8s %8s %8s\n' "" program server total
for n in velkrin floor empty sdl2 xlib; do
  printf '  %-34s %8.2f %8.2f %8.2f\n' "Xvfb: $n" "$(col $n 4)" "$(col $n 5)" "$(sum $n)"
done
for n in w-velkrin w-floor w-empty; do
  printf '  %-34s %8.2f %8.2f %8.2f\n' "weston: ${n#w-}" "$(col $n 4)" "$(col $n 5)" "$(sum $n)"
done
for n in c-velkrin c-floor; do
  printf '  %-34s %8.2f %8.2f %8.2f\n' "cage: ${n#c-}" "$(col $n 4)" "$(col $n 5)" "$(sum $n)"
done
printf '  %-34s %8.2f\n' "Xvfb: velkrin / floor" "$(echo "$(sum velkrin) / $(sum floor)" | bc -l)"
printf '  %-34s %8.2f\n' "weston: velkrin / floor" "$(echo "$(sum w-velkrin) / $(sum w-floor)" | bc -l)"
printf '  %-34s %8.2f\n' "cage: velkrin / floor" "$(echo "$(sum c-velkrin) / $(sum c-floor)" | bc -l)"
echo "  (goal: velkrin's total below 4 % under all three)"
echo
echo "Key to screen under Xvfb, ms:"
printf '  %-34s %8s %8s\n' "" median p95
for n in velkrin sdl2 xlib; do
  printf '  %-34s %8.3f %8.3f\n' "$n" "$(col $n 6)" "$(col $n 7)"
done
echo "  (goal: velkrin p95 <= 2.5 ms)"
echo
echo "Start-up and memory under Xvfb ('text' is the bare window with one label):"
printf '  %-34s %8s %8s %8s %8s\n' "" velkrin baseline text ratio
printf '  %-34s %8.1f %8.1f %8.1f %8.2f   (goal <= 1.25 x text)\n' "start-up to first paint, ms" \
  "$(col velkrin 2)" "$(col baseline 2)" "$(col text 2)" "$(echo "$(col velkrin 2) / $(col text 2)" | bc -l)"
printf '  %-34s %8.0f %8.0f %8.0f %8.2f\n' "peak resident memory, kB" \
  "$(col velkrin 3)" "$(col baseline 3)" "$(col text 3)" "$(echo "$(col velkrin 3) / $(col text 3)" | bc -l)"
