#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a larger background costs: the still scene's CPU (program + Xvfb, as shares of one core)
# with the shipped 240 x 180 background and with it scaled to 480 x 360 and 960 x 720, against
# the ideal loop for the same size (bench/floor.cpp --ideal: a 1 ms precise Qt timer that
# copies the whole background with one memcpy, makes the two 32 x 32 passes, compares the frame
# with the last one with memcmp, and presents nothing). Alternating rounds, medians.
#
#   bash bench/background.sh [rounds (default 5)] [seconds per sample (default 5)]
# Builds the bench preset first, and runs its own Xvfb. program=<path> measures another build
# of the program beside the same ideal loop.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
seconds=${2:-5}

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench/bin
source tests/xsession.sh
hz=$(getconf CLK_TCK)
sizes=(240x180 480x360 960x720)

# A folder per size: the program, the ideal loop and the pictures, the background scaled.
for size in "${sizes[@]}"; do
  mkdir "$work/$size"
  cp "${program:-$bin/velkrin}" "$work/$size/velkrin"
  cp "$bin"/velkrin_floor "$bin"/*.bmp "$work/$size/"
  if [ "$size" = 240x180 ]; then
    cp "$bin/back.jpg" "$work/$size/"
  else
    "$bin/velkrin_floor" --scaled-background "${size%x*}" "${size#*x}" "$work/$size/back.jpg" \
      || fail "could not write a $size background"
  fi
done

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sample() { # <name> <size> <window title> <program> [args]: name size program% server%
  local name=$1 size=$2 title=$3 pid p0 s0 p1 s1 t0 t1
  shift 3
  (cd "$work" && exec "$@") >/dev/null 2>>"$work/err" &
  pid=$!
  wait_window "^$title\$" 10 >/dev/null || fail "$name showed no window: $(tail -n3 "$work/err")"
  sleep 1
  p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s.%N)
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s.%N)
  kill "$pid"
  wait_exit "$pid" 10 || fail "$name did not end when stopped"
  echo "$name $size $(echo "($p1 - $p0) * 100 / $hz / ($t1 - $t0)" | bc -l) $(echo "($s1 - $s0) * 100 / $hz / ($t1 - $t0)" | bc -l)"
}

: > "$work/rows"
for round in $(seq "$rounds"); do
  for size in "${sizes[@]}"; do
    sample velkrin "$size" Velkrin "$work/$size/velkrin" >> "$work/rows"
    sample ideal "$size" Floor "$work/$size/velkrin_floor" --ideal >> "$work/rows"
  done
  echo "round $round of $rounds done" >&2
done

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
total() { awk -v n="$1" -v s="$2" '$1 == n && $2 == s {print $3 + $4}' "$work/rows" | median; }

echo
echo "A larger background under Xvfb: $rounds rounds of $seconds s, medians, % of one core (program + Xvfb)"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -r)"
printf '  %-10s %10s %10s %8s\n' background velkrin ideal ratio
for size in "${sizes[@]}"; do
  v=$(total velkrin "$size"); i=$(total ideal "$size")
  printf '  %-10s %10.2f %10.2f %8.2f\n' "$size" "$v" "$i" "$(echo "$v / $i" | bc -l)"
done
echo "  (goal: ratio <= 1.5 at 480x360 and 960x720)"
