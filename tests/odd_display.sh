#!/usr/bin/env bash
# The built program on displays unlike the usual desktop, under Xvfb:
#   short  a 320 x 240 screen under openbox: the main window's frame, title bar included, starts
#          inside the screen, so it can be reached and moved;
#   8bit   an 8-bit screen, on which the toolkit's drawing of the controls crashes: the start
#          ends with a plain message and exit status 1;
#   15bit, 16bit, 24bit, 30bit   screens of those depths: the scene is exact (at 15 and 16 bits,
#          within what 5 and 6 bits a channel keep), and the borders of the three frames (one in
#          the main window, two in the About dialog) are drawn.
#
#   odd_display.sh <bin folder> short|8bit|15bit|16bit|24bit|30bit
set -euo pipefail
bin=$(cd "$1" && pwd)
case=$2
case $case in
  short) xvfb_screen=320x240x24 ;;
  8bit) xvfb_screen=640x480x8 ;;
  15bit | 16bit | 24bit | 30bit) xvfb_screen=1024x768x${case%bit} ;;
  *) echo "usage: odd_display.sh <bin folder> short|8bit|15bit|16bit|24bit|30bit" >&2; exit 2 ;;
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

if [ "$case" != short ]; then
  # has_border <screenshot> <x> <top> <bottom>: a column of pixels, three wide from x, between
  # the two rows, holds a border: a pixel clearly darker than the window's face beside it.
  has_border() {
    local face darkest
    face=$(convert "$1" -crop "1x1+$(($2 + 6))+$3" -colorspace Gray -format '%[fx:int(255*p{0,0})]' info:)
    darkest=$(convert "$1" -crop "3x$(($4 - $3))+$2+$3" -colorspace Gray -format '%[fx:int(255*minima)]' info:)
    [ $((face - darkest)) -ge 24 ]
  }
  "$bin/velkrin" 2>"$work/app.err" &
  app_pid=$!
  win=$(wait_window '^Velkrin$' 20) || fail "no main window at $case: $(cat "$work/app.err")"
  frame_check=$bin/frame_check
  pictures=$bin
  # Five bits keep a channel to within 7 of its 8-bit value.
  case $case in 15bit | 16bit) frame_options="--within 7" ;; esac
  until_true 5 shows 0 0 right || fail "the scene is not exact at $case"
  # The client area starts where the scene, at 4,3 in it, was found; the frame is at 8,195.
  left=$((scene_x - 4 + 8))
  top=$((scene_y - 3 + 195))
  has_border "$shot" "$left" $((top + 16)) $((top + 36)) || fail "no border on the main window's frame at $case"
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key alt+a 2>/dev/null
  dialog=$(wait_window '^About The Author$' 10) || fail "Alt+A did not open the About dialog at $case"
  win=$dialog
  screenshot_dialog() { screenshot && [ -s "$shot" ]; }
  until_true 5 screenshot_dialog || fail "no screenshot of the dialog at $case"
  # Its frames at 1+7,2+4 and 1+8,2+141 in its client area, which the screenshot is.
  until_true 5 has_border "$shot" 8 30 120 || fail "no border on the dialog's first frame at $case"
  has_border "$shot" 9 160 210 || fail "no border on the dialog's second frame at $case"
  echo "odd display: at $case the scene is exact and the three frames have their borders"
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
