#!/usr/bin/env bash
# The real program in a real X window for a long run while random arrow keys are pressed.
# Prints resident memory at the start and the end, frames drawn, the key rate really sent, and
# whether the program still answers a key press on screen.
#
#   bash bench/soak.sh [minutes (default 10)] [key presses per second (default 20)]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
rate=${2:-20}

bash tools/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench/bin
x11_close=$bin/x11_close
source tests/xsession.sh
shows() { import -window "$win" "$work/shot.png" 2>/dev/null && "$bin/frame_check" "$work/shot.png" "$bin" "$@"; }

out=$(cd "$work" && "$bin/xprobe" startup Velkrin -- "$bin/velkrin")
app_pid=${out#* }
win=$(wait_window '^Velkrin$' 10) || fail "no window"
until_true 10 shows 0 0 right >/dev/null || fail "the first frame never showed"
rss() { awk '/VmRSS/ {print $2}' "/proc/$app_pid/status"; }
start_rss=$(rss)
seconds=$(echo "$minutes * 60 / 1" | bc)
echo "soak: $minutes min; resident memory at start: $start_rss kB"

# Random arrows for the whole run, at the asked rate, frames counted alongside.
"$bin/xprobe" press "$win" "$seconds" "$rate" >"$work/presses" &
press_pid=$!
read -r frames elapsed fps < <("$bin/xprobe" frames "$win" "$seconds")
wait $press_pid
read -r sent press_s press_rate <"$work/presses"
echo "soak: key presses sent: $sent in $press_s s ($press_rate per second, $rate asked)"

kill -0 "$app_pid" 2>/dev/null || { echo "soak: FAIL: the program is gone"; exit 1; }
end_rss=$(rss)
echo "soak: frames drawn: $frames in ${elapsed} s ($fps per second)"
echo "soak: resident memory at end: $end_rss kB (growth $((end_rss - start_rss)) kB)"

# Still responsive: presses must show on screen. Leave the corner the random walk left it in.
for _ in $(seq 14); do xdotool key Left; done
for _ in $(seq 10); do xdotool key Up; done
until_true 5 shows 0 0 up >/dev/null || fail "the frame on screen is wrong"
scene=$("$bin/frame_check" "$work/shot.png" "$bin" 0 0 up)
[[ $scene =~ \(([0-9]+),\ ([0-9]+)\) ]]
if lat=$("$bin/xprobe" latency "$win" 10 "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" 0 0); then
  echo "soak: still responsive; key to screen median/p95/max ms: ${lat% *}"
else
  echo "soak: FAIL: key presses no longer show on screen"; exit 1
fi
