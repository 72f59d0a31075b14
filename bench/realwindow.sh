#!/usr/bin/env bash
# Velkrin against a bare Qt window, side by side in real X windows: frames per second, CPU,
# start-up time, peak memory and key-to-screen latency, medians over alternating rounds.
#
#   bash bench/realwindow.sh [rounds (default 5)] [seconds per frame count (default 4)]
#                            [extra start-ups per round (default 5)]
# Builds the bench preset first. Uses the display in DISPLAY if there is one, else its own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
seconds=${2:-4}
starts=${3:-5}

bash tools/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench/bin
reuse_display=1
source tests/xsession.sh
hz=$(getconf CLK_TCK)

stop() { kill "$1"; wait_exit "$1" 10 || fail "pid $1 did not end when stopped"; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure <name> <window title> <scene x> <scene y> <program> [args]: one round, one line of figures
measure() {
  local out pid win t1 c0 c1 frames fps
  local name=$1 title=$2 x=$3 y=$4
  shift 4
  out=$(cd "$work" && "$bin/xprobe" startup "$title" -- "$@")
  local startup=${out% *}
  pid=${out#* }
  win=$(xdotool search --name "^$title\$" | head -n1)
  sleep 1
  c0=$(cpu_ticks "$pid")
  read -r frames t1 fps < <("$bin/xprobe" frames "$win" "$seconds")
  c1=$(cpu_ticks "$pid")
  local cpu_s cpu_per_s cpu_per_frame
  cpu_s=$(echo "($c1 - $c0) / $hz" | bc -l)
  cpu_per_s=$(echo "$cpu_s / $t1" | bc -l)
  cpu_per_frame=$(echo "$cpu_s * 1000000 / $frames" | bc -l)
  local lat
  lat=$("$bin/xprobe" latency "$win" 50 "$x" "$y" 0 0 || true)
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  stop "$pid"
  # name fps cpu/s cpu-us/frame startup-ms peak-kB lat-median lat-p95
  echo "$name $fps $cpu_per_s $cpu_per_frame $startup $peak ${lat% * *}"
}

# start_only <name> <window title> <program> [args]: one more start-up time, in the same
# column as measure's. Start-up varies most from launch to launch, so it gets more samples.
start_only() {
  local out pid name=$1 title=$2
  shift 2
  out=$(cd "$work" && "$bin/xprobe" startup "$title" -- "$@")
  pid=${out#* }
  stop "$pid"
  echo "$name - - - ${out% *} - - -"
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
  measure velkrin Velkrin "$sx" "$sy" "$bin/velkrin" >> "$work/rows"
  measure baseline Baseline 0 0 "$bin/velkrin_baseline" >> "$work/rows"
  measure text Baseline 0 0 "$bin/velkrin_baseline" --label >> "$work/rows"
  for _ in $(seq "$starts"); do
    start_only velkrin Velkrin "$bin/velkrin" >> "$work/rows"
    start_only baseline Baseline "$bin/velkrin_baseline" >> "$work/rows"
    start_only text Baseline "$bin/velkrin_baseline" --label >> "$work/rows"
  done
  echo "round $round of $rounds done" >&2
done

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
col() { awk -v n="$1" -v c="$2" '$1 == n && $c != "-" {print $c}' "$work/rows" | median; }

echo
echo "Velkrin against a bare Qt window: $where, $rounds rounds, medians ($((rounds * (starts + 1))) start-ups each)"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -r)"
echo "('with text' is the baseline showing one label: the cost of bringing in the fonts)"
printf '%-26s %11s %11s %8s %9s %10s %s\n' "" velkrin baseline ratio "with text" "ratio" goal
row() { # label column goal
  local a b t
  a=$(col velkrin "$2"); b=$(col baseline "$2"); t=$(col text "$2")
  printf '%-26s %11.3f %11.3f %8.2f %9.3f %10.2f %s\n' "$1" "$a" "$b" "$(echo "$a / $b" | bc -l)" "$t" \
    "$(echo "$a / $t" | bc -l)" "$3"
}
row "frames per second" 2 ">= 0.97"
row "CPU seconds per second" 3 ""
row "CPU microseconds / frame" 4 "<= 1.2"
row "start-up to first paint ms" 5 "<= 1.2"
row "peak resident memory kB" 6 "<= 1.15"
row "key to screen median ms" 7 ""
row "key to screen p95 ms" 8 "<= 3 ms"
