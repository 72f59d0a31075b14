#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program on displays unlike the usual desktop, under Xvfb:
#   short  a 320 x 240 screen under openbox: the main window's frame, title bar included, starts
#          inside the screen, so it can be reached and moved;
#   8bit   an 8-bit screen, on which the toolkit's drawing of the controls crashes: the start
#          ends with a plain message and exit status 1;
#   15bit, 16bit, 24bit, 30bit   screens of those depths: the scene is exact (at 15 and 16 bits,
#          within what 5 and 6 bits a channel keep), and the borders of the three frames (one in
#          the main window, two in the About dialog) are drawn;
#   scales the toolkit scaled by 1, 1.25, 1.5, 2 and 3 (QT_SCALE_FACTOR): every side of the
#          About dialog's two frames and two text boxes is drawn whole.
#
#   odd_display.sh <bin folder> short|8bit|15bit|16bit|24bit|30bit|scales
set -euo pipefail
bin=$(cd "$1" && pwd)
case=$2
case $case in
  short) xvfb_screen=320x240x24 ;;
  8bit) xvfb_screen=640x480x8 ;;
  15bit | 16bit | 24bit | 30bit) xvfb_screen=1024x768x${case%bit} ;;
  scales) xvfb_screen=1600x1200x24 ;; # the dialog at 3 is 981 x 786
  *) echo "usage: odd_display.sh <bin folder> short|8bit|15bit|16bit|24bit|30bit|scales" >&2; exit 2 ;;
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

if [ "$case" = scales ]; then
  # whole <screenshot> <scale> <what> <side> <at> <from> <to>: in the About dialog's client area
  # (the screenshot), the side (left, right, top or bottom) of a box at the logical pixel <at>
  # holds, in every device row or column from <from> to <to> (logical), a pixel of a border: at
  # most 215 grey, against faces of 240 and more, within a pixel of where that logical pixel
  # lands. Fails naming the first row or column without one.
  whole() {
    local shot=$1 scale=$2 what=$3 side=$4 at=$5 from=$6 to=$7 crop lo width first length
    read -r lo width first length < <(awk -v s="$scale" -v at="$at" -v f="$from" -v t="$to" 'BEGIN {
      lo = int(at * s) - 1; hi = int((at + 1) * s + 0.999) + 1
      a = int(f * s + 0.999); b = int(t * s)
      print lo, hi - lo, a, b - a }')
    if [ "$side" = left ] || [ "$side" = right ]; then crop="${width}x${length}+${lo}+${first}"; else crop="${length}x${width}+${first}+${lo}"; fi
    local missing
    local vertical=0 missing
    [ "$side" = left ] || [ "$side" = right ] && vertical=1
    missing=$(convert "$shot" -crop "$crop" +repage -colorspace Gray -depth 8 txt:- | awk -v vertical=$vertical '
      NR > 1 { split($1, at, /[,:]/); v = $2; gsub(/[()]/, "", v); split(v, grey, ",")
        line = vertical ? at[2] : at[1]; if (!(line in low) || grey[1] + 0 < low[line]) low[line] = grey[1] + 0 }
      END { for (line in low) if (low[line] > 215) { print line; exit } }')
    [ -z "$missing" ] || { cp "$shot" "/tmp/velkrin-scale-$scale-shot.png"; fail "at a scale of $scale the $side side of $what has no border $missing device pixels along (kept in /tmp/velkrin-scale-$scale-shot.png)"; }
  }
  for scale in 1 1.25 1.5 2 3; do
    QT_SCALE_FACTOR=$scale "$bin/velkrin" 2>"$work/app.err" &
    app_pid=$!
    win=$(wait_window '^Velkrin$' 20) || fail "no main window at a scale of $scale: $(cat "$work/app.err")"
    timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key alt+a 2>/dev/null
    win=$(wait_window '^About The Author$' 10) || fail "Alt+A did not open the About dialog at a scale of $scale"
    # In logical pixels of the client area: Picture1 at 1,2; Frame1 at 7,4 in it, 306 x 134, and
    # Text1 at 11,19 in that, 283 x 105; Frame2 at 8,141, 306 x 80, and Text2 at 10,19, 283 x 50.
    # A frame's top runs through its caption and is left out; its other sides are the style's.
    dialog_drawn() {
      screenshot && [ -s "$shot" ] \
        && [ "$(identify -format %w "$shot")" = "$(awk -v s="$scale" 'BEGIN {print int(327 * s + 0.5)}')" ]
    }
    until_true 5 dialog_drawn || fail "no screenshot of the dialog at its size at a scale of $scale"
    # Drawn through: two screenshots in a row the same.
    drawn_through() { dialog_drawn && md5sum <"$shot"; }
    until_true 5 stable drawn_through || fail "the dialog at a scale of $scale did not settle"
    whole "$shot" "$scale" "the first text box" left 19 29 125
    whole "$shot" "$scale" "the first text box" right 301 29 125
    whole "$shot" "$scale" "the first text box" top 25 23 297
    whole "$shot" "$scale" "the first text box" bottom 129 23 297
    whole "$shot" "$scale" "the second text box" left 19 166 207
    whole "$shot" "$scale" "the second text box" right 301 166 207
    whole "$shot" "$scale" "the second text box" top 162 23 297
    whole "$shot" "$scale" "the second text box" bottom 211 23 297
    whole "$shot" "$scale" "the first frame" left 8 30 135
    whole "$shot" "$scale" "the first frame" right 313 30 135
    whole "$shot" "$scale" "the first frame" bottom 139 12 309
    whole "$shot" "$scale" "the second frame" left 9 165 218
    whole "$shot" "$scale" "the second frame" right 314 165 218
    whole "$shot" "$scale" "the second frame" bottom 222 13 310
    echo "odd display: at a scale of $scale the dialog's frames and text boxes are drawn whole"
    kill "$app_pid"
    wait_exit "$app_pid" 10 || true
    app_pid=
  done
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
