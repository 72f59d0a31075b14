#!/usr/bin/env bash
# The built program in a real X window: started from another directory, driven by real key
# presses, its window's pixels checked against the frame the picture files say it must show;
# then closed, and started once more with a picture missing.
#
#   e2e.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "e2e: FAIL: $*" >&2; exit 1; }

# A display of our own, on whichever number is free.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
echo "e2e: Xvfb on $DISPLAY"

wait_window() { # name, seconds: prints the window id
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

status=
wait_exit() { # pid, seconds: sets status to the exit status
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    # A process that has exited but not been reaped still answers kill -0; ps tells them apart.
    [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ] && break
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
  status=0
  wait "$1" || status=$?
}

# 1. A normal run, from a directory that holds no pictures.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$bin/velkrin") 2>"$work/app.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "the window 'Velkrin' did not appear: $(cat "$work/app.err")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key --delay 30 Right Right Right Down Down Left Down 2>/dev/null
sleep 0.4
import -window "$win" "$work/shot.png"
"$bin/frame_check" "$work/shot.png" "$bin" 32 48 down || { cp "$work/shot.png" /tmp/velkrin-e2e-shot.png; fail "wrong frame on screen (kept in /tmp/velkrin-e2e-shot.png)"; }

"$bin/x11_close" "$win"
wait_exit "$app_pid" 10 || fail "the program did not end after its window was closed"
app_pid=
[ "$status" = 0 ] || fail "exit status $status after closing the window"
echo "e2e: closed with exit status 0"

# 2. With a picture missing: the error report, no main window, a failing exit status.
mkdir "$work/broken"
cp "$bin/velkrin" "$bin"/*.bmp "$bin"/*.jpg "$work/broken/"
rm "$work/broken/mleft.bmp"
(cd "$work/elsewhere" && exec "$work/broken/velkrin") 2>"$work/broken.err" &
app_pid=$!
report=$(wait_window '^Velkrin cannot start$' 20) || fail "no error report appeared"
xdotool search --onlyvisible --name '^Velkrin$' >/dev/null 2>&1 && fail "the main window was shown"
grep -q "$work/broken/mleft.bmp could not be loaded: file not found" "$work/broken.err" \
  || fail "stderr does not name the missing file: $(cat "$work/broken.err")"
xdotool windowfocus --sync "$report" 2>/dev/null || true
xdotool key Return 2>/dev/null
wait_exit "$app_pid" 10 || fail "the program did not end after the error report"
app_pid=
[ "$status" != 0 ] || fail "exit status 0 after a failed start"
echo "e2e: missing picture reported, exit status $status"
echo "e2e: PASS"
