#!/usr/bin/env bash
# The built program on displays unlike the usual desktop, under Xvfb:
#   short  a 320 x 240 screen under openbox: the main window's frame, title bar included, starts
#          inside the screen, so it can be reached and moved;
#   8bit   an 8-bit screen, on which the toolkit's drawing of the controls crashes: the start
#          ends with a plain message and exit status 1.
#
#   odd_display.sh <bin folder> short|8bit
set -euo pipefail
bin=$(cd "$1" && pwd)
case=$2
case $case in
  short) xvfb_screen=320x240x24 ;;
  8bit) xvfb_screen=640x480x8 ;;
  *) echo "usage: odd_display.sh <bin folder> short|8bit" >&2; exit 2 ;;
esac
source "$(dirname "$0")/xsession.sh"

if [ "$case" = 8bit ]; then
  "$bin/velkrin" 2>"$work/app.err" &
  app_pid=$!
  wait_exit "$app_pid" 20 || fail "the program is still running on an 8-bit display"
  app_pid=
  [ "$status" = 1 ] || fail "exit status $status on an 8-bit display: $(cat "$work/app.err")"
  grep -q "needs a display of at least 15 bits a pixel" "$work/app.err" \
    || fail "no plain message on an 8-bit display: $(cat "$work/app.err")"
  echo "odd display: an 8-bit display ends the start with: $(cat "$work/app.err")"
  echo "odd display: PASS"
  exit 0
fi

start_openbox
"$bin/velkrin" 2>"$work/app.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "no main window: $(cat "$work/app.err")"
until_true 5 framed "$win" || fail "openbox never framed the main window"
frame_origin() {
  local x y l t
  x=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
  read -r l _ t _ < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t))"
}
until_true 5 stable frame_origin || fail "the main window keeps moving"
read -r fx fy < <(frame_origin)
[ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] || fail "on a 320 x 240 screen the frame starts at $fx,$fy, off the screen"
echo "odd display: on a 320 x 240 screen the frame starts at $fx,$fy"
kill "$app_pid"
wait_exit "$app_pid" 10 || true
app_pid=
echo "odd display: PASS"
