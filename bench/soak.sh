#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real X window for a long run while random arrow keys are pressed and
# the About dialog is opened and closed. Prints resident memory each minute and its growth in
# each half of the run, frames drawn, the key rate really sent, the dialog's openings, and
# whether the program still answers a key press on screen.
#
#   bash bench/soak.sh [minutes (default 10)] [key presses per second (default 20)]
#                      [seconds between openings of the dialog (default 5; 0 for never)]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
rate=${2:-20}
dialog_every=${3:-5}

bash tools/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench/bin
x11_ask=$bin/x11_ask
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

# Random arrows for the whole run, at the asked rate, frames counted alongside; the dialog
# opened with Alt+A and closed with Enter on its own clock; memory read once a minute.
"$bin/xprobe" press "$win" "$seconds" "$rate" >"$work/presses" &
press_pid=$!
"$bin/xprobe" frames "$win" "$seconds" >"$work/frames" &
frames_pid=$!
dialog_shown() { xdotool search --onlyvisible --name '^About The Author$' >/dev/null 2>&1; }
openings=0
missed=0
end=$((SECONDS + seconds))
next_minute=$((SECONDS + 60))
next_dialog=$((SECONDS + dialog_every))
echo "0 $start_rss" >"$work/rss"
while [ $SECONDS -lt $end ]; do
  if [ "$dialog_every" -gt 0 ] && [ $SECONDS -ge $next_dialog ]; then
    next_dialog=$((SECONDS + dialog_every))
    xdotool windowfocus "$win" 2>/dev/null || true
    xdotool key alt+a 2>/dev/null
    if until_true 3 dialog_shown; then
      openings=$((openings + 1))
      dialog=$(xdotool search --onlyvisible --name '^About The Author$' | head -1)
      xdotool windowfocus "$dialog" 2>/dev/null || true
      xdotool key Return 2>/dev/null
      until_true 3 eval '! dialog_shown' || fail "Enter did not close the About dialog"
    else
      missed=$((missed + 1))
    fi
  fi
  if [ $SECONDS -ge $next_minute ]; then
    next_minute=$((next_minute + 60))
    echo "$(( (SECONDS - end + seconds) / 60 )) $(rss)" >>"$work/rss"
  fi
  sleep 0.2
done
wait $press_pid $frames_pid
read -r sent press_s press_rate <"$work/presses"
read -r frames elapsed fps <"$work/frames"
echo "soak: key presses sent: $sent in $press_s s ($press_rate per second, $rate asked)"
echo "soak: the About dialog opened and closed $openings times ($missed openings did not show)"

kill -0 "$app_pid" 2>/dev/null || { echo "soak: FAIL: the program is gone"; exit 1; }
end_rss=$(rss)
echo "$minutes $end_rss" >>"$work/rss"
echo "soak: resident memory by minute (kB): $(awk '{printf "%s:%s ", $1, $2}' "$work/rss")"
mid_rss=$(awk -v half="$(echo "$minutes / 2" | bc)" '$1 <= half {v = $2} END {print v}' "$work/rss")
echo "soak: growth in the first half: $((mid_rss - start_rss)) kB; in the second half: $((end_rss - mid_rss)) kB"
echo "soak: frames that reached the screen: $frames in ${elapsed} s (a still scene presents none)"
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
