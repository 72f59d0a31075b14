#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program under a window manager (openbox in Xvfb), as a desktop shows it: both
# windows centre their whole frame (the main window on the screen, the dialog on the main
# window) to within a pixel, their captions are the design's, and every window, the error box
# too, carries the icon. The scene
# on screen stays exact after the dialog closes over it and after a minimise and a restore.
#
#   desktop_x11.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
x11_ask=$bin/x11_ask
source "$(dirname "$0")/xsession.sh"
start_openbox

# frame <window id>: prints x y width height of the window's frame, decorations included
frame() {
  local x y w h l r t b
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
has_icon() { [ "$(xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (')" -gt 0 ]; }
# centred <what> <inner: x y w h> <outer: x y w h>: twice the gap on each side must agree within 2
centred() {
  local what=$1
  shift
  local dx=$(( ($1 - $5) * 2 + $3 - $7 )) dy=$(( ($2 - $6) * 2 + $4 - $8 ))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "$what is not centred: frame $1,$2 ${3}x$4 in $5,$6 ${7}x$8"
  echo "desktop: $what centred: frame $1,$2 ${3}x$4 in $5,$6 ${7}x$8"
}

size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# keeps_its_shape <window id> <what> <width>x<height>: the size hints fix the size, the window
# manager offers neither resizing nor maximising, and a resize or a maximise request leaves it.
keeps_its_shape() {
  local hints actions
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  grep -q "minimum size: ${3/x/ by }\$" <<<"$hints" && grep -q "maximum size: ${3/x/ by }\$" <<<"$hints" \
    || fail "$2: the size hints do not fix the size at $3: $hints"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  if grep -qE '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)' <<<"$actions"; then
    fail "$2: the window manager offers to resize or maximise it: $actions"
  fi
  xdotool windowsize "$1" 600 500
  "$x11_ask" add "$1" _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
  # The window manager answers requests in order: once a third has been answered, so have both.
  "$x11_ask" add "$1" _NET_WM_STATE_ABOVE
  above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
  until_true 5 above "$1" || fail "$2: the window manager did not answer"
  "$x11_ask" remove "$1" _NET_WM_STATE_ABOVE
  [ "$(size_of "$1")" = "$3" ] || fail "$2: a resize and a maximise request made it $(size_of "$1"), not $3"
  ! xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED || fail "$2: a maximise request maximised it"
  echo "desktop: $2 keeps its size $3 against a resize and a maximise request; none is offered"
}

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
"$bin/velkrin" 2>"$work/app.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "no main window: $(cat "$work/app.err")"
until_true 5 framed "$win" || fail "openbox never framed the main window"
until_true 5 has_icon "$win" || fail "the main window has no icon"
xprop -id "$win" WM_CLASS | grep -q '"velkrin"' || fail "WM_CLASS does not name velkrin: $(xprop -id "$win" WM_CLASS)"
# The window is placed again once its frame is known: wait until it stays put.
until_true 5 stable frame "$win" || fail "the main window keeps moving"
main=$(frame "$win")
# shellcheck disable=SC2086
centred "the main window" $main 0 0 "$screen_w" "$screen_h"
keeps_its_shape "$win" "the main window" "$(size_of "$win")"

frame_check=$bin/frame_check
pictures=$bin
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --delay 30 Right Down
until_true 5 shows 16 16 down || fail "the frame after two keys is wrong"
# Away from the screen's centre, so that a dialog centred on the screen is told from one
# centred on its opener.
xdotool windowmove "$win" 40 30
until_true 5 stable frame "$win" || fail "the moved main window keeps moving"
main=$(frame "$win")
[ "${main%% *}" -lt 100 ] || fail "the main window did not move: frame $main"
xdotool key alt+a
dialog=$(wait_window '^About The Author$' 10) || fail "Alt+A did not open the About dialog"
until_true 5 framed "$dialog" || fail "openbox never framed the dialog"
until_true 5 stable frame "$dialog" || fail "the dialog keeps moving"
until_true 5 has_icon "$dialog" || fail "the About dialog has no icon"
# shellcheck disable=SC2086
centred "the About dialog" $(frame "$dialog") $main
keeps_its_shape "$dialog" "the About dialog" "${dialog_width}x${dialog_height}"
# Openbox offers to minimise any window; a minimised modal dialog would leave the program with
# nothing to answer, so it comes back, still modal: the Right below reaches no sprite.
xdotool windowminimize "$dialog"
viewable() { xwininfo -id "$dialog" | grep -q 'IsViewable'; }
until_true 5 sh -c "xprop -id $dialog WM_STATE | grep -q Normal" || fail "the minimised dialog did not come back"
until_true 5 viewable || fail "the minimised dialog is not on screen"
timeout 5 xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Right
echo "desktop: the About dialog came back when minimised"
# The captions as the window manager shows them: the design's, with nothing added.
caption() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
[ "$(caption "$win")" = "Velkrin" ] || fail "the main window's caption is \"$(caption "$win")\""
[ "$(caption "$dialog")" = "About The Author" ] || fail "the dialog's caption is \"$(caption "$dialog")\""
echo "desktop: the captions are \"Velkrin\" and \"About The Author\""
xdotool key Return
until_true 5 sh -c "! xdotool search --onlyvisible --name '^About The Author\$' >/dev/null 2>&1" \
  || fail "Enter did not close the About dialog"
until_true 5 shows 16 16 down || fail "the frame is wrong after the dialog closed over it"
echo "desktop: the scene is exact after the dialog closed over it"
iconic() { xprop -id "$win" WM_STATE 2>/dev/null | grep -q 'Iconic'; }
xdotool windowminimize "$win"
until_true 5 iconic || fail "the main window did not minimise"
xdotool windowactivate "$win" 2>/dev/null || true
until_true 5 sh -c "! xprop -id $win WM_STATE | grep -q Iconic" || fail "the main window was not restored"
until_true 5 shows 16 16 down || fail "the frame is wrong after a minimise and a restore"
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Left
until_true 5 shows 0 16 left || fail "the frame after a key following the restore is wrong"
echo "desktop: the scene is exact after a minimise and a restore, and follows the keys after it"
close_and_check "$win" "desktop"

# The error box of a failed start carries the icon too.
mkdir "$work/broken"
cp "$bin/velkrin" "$bin"/*.bmp "$bin"/*.jpg "$work/broken/"
rm "$work/broken/back.jpg"
"$work/broken/velkrin" 2>/dev/null &
app_pid=$!
report=$(wait_window '^Velkrin cannot start$' 20) || fail "no error report appeared"
until_true 5 has_icon "$report" || fail "the error box has no icon"
echo "desktop: the main window, the dialog and the error box carry the icon"
timeout 5 xdotool windowfocus --sync "$report" 2>/dev/null || true
xdotool key Return
wait_exit "$app_pid" 10 || fail "the program did not end after the error report"
app_pid=
echo "desktop: PASS"
