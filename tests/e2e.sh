#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program in a real X window: started from another directory, driven by real key
# presses, its window's pixels checked against the frame the picture files say it must show;
# then closed; started with its standard streams closed; and once more with a picture missing.
#
#   e2e.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
x11_ask=$bin/x11_ask
source "$(dirname "$0")/xsession.sh"
echo "e2e: Xvfb on $DISPLAY"

frame_check=$bin/frame_check
pictures=$bin

# 1. A normal run, from a directory that holds no pictures.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$bin/velkrin") 2>"$work/app.err" &
app_pid=$!
win=$(wait_window '^Velkrin$' 20) || fail "the window 'Velkrin' did not appear: $(cat "$work/app.err")"
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
until_true 5 shows 0 0 right || fail "the first frame never showed"
xdotool key --delay 30 Right Right Right Down Down Left Down 2>/dev/null
if ! until_true 5 shows 32 48 down; then
  cp "$work/shot.png" /tmp/velkrin-e2e-shot.png
  "$bin/frame_check" "$work/shot.png" "$bin" 32 48 down || true
  fail "wrong frame on screen (kept in /tmp/velkrin-e2e-shot.png)"
fi
echo "e2e: the frame after seven keys is exact"
close_and_check "$win" "e2e"
echo "e2e: closed with exit status 0"

# 2. Started as some launchers do, with stdin, stdout and stderr closed: the display
# connection must not take one of their numbers. Several starts, as it went wrong only in some.
for i in 1 2 3 4 5; do
  (cd "$work/elsewhere" && exec "$bin/velkrin" 0<&- 1>&- 2>&-) &
  app_pid=$!
  win=$(wait_window '^Velkrin$' 20) || fail "start $i with closed standard streams showed no window"
  until_true 5 shows 0 0 right || fail "start $i with closed standard streams drew no frame"
  close_and_check "$win" "e2e"
done
echo "e2e: five starts with stdin, stdout and stderr closed drew their frames and closed"

# 3. With a picture missing: the error report, no main window, a failing exit status.
mkdir "$work/broken"
cp "$bin/velkrin" "$bin"/*.bmp "$bin"/*.jpg "$work/broken/"
rm "$work/broken/mleft.bmp"
(cd "$work/elsewhere" && exec "$work/broken/velkrin") 2>"$work/broken.err" &
app_pid=$!
report=$(wait_window '^Velkrin cannot start$' 20) || fail "no error report appeared"
xdotool search --onlyvisible --name '^Velkrin$' >/dev/null 2>&1 && fail "the main window was shown"
grep -q "$work/broken/mleft.bmp could not be loaded: file not found" "$work/broken.err" \
  || fail "stderr does not name the missing file: $(cat "$work/broken.err")"
timeout 5 xdotool windowfocus --sync "$report" 2>/dev/null || true
xdotool key Return 2>/dev/null
wait_exit "$app_pid" 10 || fail "the program did not end after the error report"
app_pid=
[ "$status" != 0 ] || fail "exit status 0 after a failed start"
echo "e2e: missing picture reported, exit status $status"

# Starts the program, waits for its first frame and opens the About dialog; sets app_pid and win.
start_with_dialog() {
  (cd "$work/elsewhere" && exec "$bin/velkrin") 2>"$work/destroyed.err" &
  app_pid=$!
  win=$(wait_window '^Velkrin$' 20) || fail "no window to destroy: $(cat "$work/destroyed.err")"
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
  until_true 5 shows 0 0 right || fail "the first frame never showed"
  xdotool key alt+a 2>/dev/null
}

# 4. Windows destroyed by another client (xdotool windowclose, xkill): the dialog ends as "Bye "
# ends it, and the main window ends the program as its close box does.
start_with_dialog
dialog=$(wait_window '^About The Author$' 10) || fail "Alt+A did not open the About dialog"
xdotool windowclose "$dialog" 2>/dev/null
gone() { ! xdotool search --onlyvisible --name '^About The Author$' >/dev/null 2>&1; }
until_true 5 gone || fail "the destroyed dialog is still listed"
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Right 2>/dev/null
until_true 5 shows 16 0 right || fail "after its dialog was destroyed the window takes no keys"
xdotool windowclose "$win" 2>/dev/null
wait_exit "$app_pid" 10 || fail "the program runs on after its window was destroyed"
app_pid=
[ "$status" = 0 ] || fail "exit status $status after the window was destroyed: $(cat "$work/destroyed.err")"
# The main window destroyed while the dialog is open, which it otherwise refuses to close
# under: the dialog ends first, then the program, as the main window's close box ends it.
start_with_dialog
wait_window '^About The Author$' 10 >/dev/null || fail "Alt+A did not open the About dialog"
xdotool windowclose "$win" 2>/dev/null
wait_exit "$app_pid" 10 || fail "the program runs on after its window was destroyed under the open dialog"
app_pid=
[ "$status" = 0 ] || fail "exit status $status after the window was destroyed under the dialog: $(cat "$work/destroyed.err")"
echo "e2e: a destroyed dialog ended as Bye ends it, a destroyed window ended the program, with the dialog open too"

# 5. What each tick's refresh alone brings to the screen, with nothing else repainting the
# window: backgrounds smaller than the shipped one, so the sprite reaches the scene's last column
# and row, is walked along every edge and back; at each stop the window shows the frame exact,
# the pixels the sprite left behind put back.
for size in 200x140 216x152; do
  small=$work/small-$size
  mkdir "$small"
  cp "$bin/velkrin" "$bin"/*.bmp "$small/"
  convert "$bin/back.jpg" -crop "$size+0+0" +repage -quality 95 "$small/back.jpg"
  pictures=$small
  (cd "$work/elsewhere" && exec "$small/velkrin") 2>"$work/small.err" &
  app_pid=$!
  win=$(wait_window '^Velkrin$' 20) || fail "$size: no window: $(cat "$work/small.err")"
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
  walk() { # keys, times, x y facing: presses the key that many times, then expects the frame
    local key=$1 times=$2
    shift 2
    for _ in $(seq "$times"); do xdotool key "$key" 2>/dev/null; done
    until_true 5 shows "$@" || {
      cp "$work/shot.png" /tmp/velkrin-e2e-shot.png
      fail "$size: after $times $key the window does not show the frame at $1,$2 facing $3 (kept in /tmp/velkrin-e2e-shot.png)"
    }
  }
  walk Right 0 0 0 right
  walk Right 12 192 0 right # the sprite's right edge past the scene's last column
  walk Right 1 208 0 right
  walk Down 9 208 144 down # and past its last row
  walk Left 1 192 144 left
  walk Left 12 0 144 left
  walk Up 9 0 0 up
  walk Right 1 16 0 right
  close_and_check "$win" "e2e"
  echo "e2e: a $size background: the frame exact at every edge, its last row and column among them"
done
pictures=$bin
echo "e2e: PASS"
