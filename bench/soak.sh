#!/usr/bin/env bash
# The real program in a real X window for a long run while random arrow keys are pressed.
# Prints resident memory at the start and the end, frames drawn, and whether the program still
# answers a key press on screen.
#
#   bash bench/soak.sh [minutes (default 10)]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}

bash tools/install-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench/bin
source tests/xsession.sh

out=$(cd "$work" && "$bin/xprobe" startup Velkrin -- "$bin/velkrin")
app_pid=${out#* }
win=$(xdotool search --name '^Velkrin$' | head -n1)
sleep 2
rss() { awk '/VmRSS/ {print $2}' "/proc/$app_pid/status"; }
start_rss=$(rss)
seconds=$(echo "$minutes * 60 / 1" | bc)
echo "soak: $minutes min; resident memory at start: $start_rss kB"

# Twenty presses a second for the whole run, counted frames alongside.
"$bin/xprobe" press "$win" $((seconds * 50)) &
press_pid=$!
read -r frames elapsed fps < <("$bin/xprobe" frames "$win" "$seconds")
kill $press_pid 2>/dev/null || true
wait $press_pid 2>/dev/null || true

kill -0 "$app_pid" 2>/dev/null || { echo "soak: FAIL: the program is gone"; exit 1; }
end_rss=$(rss)
echo "soak: frames drawn: $frames in ${elapsed} s ($fps per second)"
echo "soak: resident memory at end: $end_rss kB (growth $((end_rss - start_rss)) kB)"

# Still responsive: presses must show on screen. Leave the corner the random walk left it in.
for _ in $(seq 14); do xdotool key Left; done
for _ in $(seq 10); do xdotool key Up; done
sleep 0.3
import -window "$win" "$work/corner.png"
scene=$("$bin/frame_check" "$work/corner.png" "$bin" 0 0 up) || { echo "soak: FAIL: the frame on screen is wrong"; exit 1; }
[[ $scene =~ \(([0-9]+),\ ([0-9]+)\) ]]
if lat=$("$bin/xprobe" latency "$win" 10 "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" 0 0); then
  echo "soak: still responsive; key to screen median/p95/max ms: ${lat% *}"
else
  echo "soak: FAIL: key presses no longer show on screen"; exit 1
fi
