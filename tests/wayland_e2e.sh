#!/usr/bin/env bash
# The built program on Wayland: weston with its X11 backend inside Xvfb, which takes real
# input from xdotool, and screenshots of the compositor's own output. The same checks as on
# X11: frames exact against the formula after keys, the About dialog opens and closes,
# closing the window exits 0; under a maximise or fullscreen request from the compositor the
# program goes on, its scene exact, and back to its own size when the request is undone; both
# windows carry the design's captions.
#
#   wayland_e2e.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
x11_ask=$bin/x11_ask
source "$(dirname "$0")/xsession.sh"
need weston
need_qt_wayland

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/shots"
socket=velkrin-e2e
# --debug lets weston-screenshooter in; --idle-time=0 keeps the screen from locking.
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 --socket="$socket" \
  --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null || true; cleanup' EXIT
until_true 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -n5 "$work/weston.log")"
export WAYLAND_DISPLAY=$socket
weston_window() { xdotool search --classname '^weston-' 2>/dev/null | head -n1 | grep .; }
compositor=$(until_true 10 weston_window) || fail "weston's window did not appear: $(tail -n5 "$work/weston.log")"
timeout 5 xdotool windowfocus --sync "$compositor" 2>/dev/null || true

screenshot() { # of the compositor's whole output
  rm -f "$work"/shots/*.png
  (cd "$work/shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) || return 1
  mv "$work"/shots/*.png "$shot"
}
frame_check=$bin/frame_check
pictures=$bin
frame_options=--anywhere
label=wayland
protocol_log=$work/app.err
click_at() { # x y on weston's screen. Its pointer follows xdotool's moves only as motion from
  # where it was, so the pointer is first brought to the corner; then it is taken off the
  # window, where it would cover the scene.
  xdotool mousemove 0 0 sleep 0.2 mousemove "$1" "$2" sleep 0.3 click 1 sleep 0.2 mousemove 1010 60
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "$1: the program ended: $(grep -hv '^\[' "$work"/app*.err | tail -n5)"; }
# Weston's resize binding: Super and the right button, dragged from inside the window.
super_drag() { # x y
  xdotool mousemove 0 0 sleep 0.2 mousemove "$1" "$2" sleep 0.2 keydown super mousedown 3 sleep 0.2 \
    mousemove_relative 40 40 sleep 0.2 mousemove_relative 40 40 sleep 0.2 mouseup 3 keyup super sleep 0.2 \
    mousemove 1010 60
}

mkdir "$work/elsewhere"
# The client's side of the protocol goes to app.err, for the captions the windows ask for.
(cd "$work/elsewhere" && WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland exec "$bin/velkrin") 2>"$work/app.err" &
app_pid=$!
expect_frame "start" 0 0 right
# Weston leaves title bars to its clients: the window's own, with minimise and close alone.
read -r main_x main_y main_h buttons < <(bar $main_width) || fail "no title bar as wide as the window on screen"
[ "$buttons" = 2 ] || fail "the main window's title bar offers $buttons buttons, not minimise and close"
echo "wayland: the main window's own title bar at $main_x,$main_y offers minimise and close"
# A resize by the compositor's binding is answered with the window's own size.
count=$(asked | wc -l)
super_drag $((main_x + 300)) $((main_y + 200))
until_true 10 asked_other "$(own_size_of $main_width)" "$count" || fail "weston's resize binding asked the window for no other size"
at_own_size() { shows 0 0 right && [ "$(bar $main_width)" = "$main_x $main_y $main_h 2" ]; }
until_true 10 at_own_size || fail "the main window did not keep its size against a resize: $(asked | tail -n1)"
echo "wayland: weston asked the main window for $(asked | tail -n1); it kept its own size"
xdotool key --delay 40 Right Right Down
expect_frame "after Right Right Down" 32 16 down

# The About dialog: Alt+A opens it; while it is open the arrows do not reach the sprite, a
# maximise request leaves the program running, and Enter closes it.
# How many pixels differ from the screen before the dialog: its 327 x 262 pixels when it is
# open; a few, the menu and title bar's highlights and the panel's clock, once it is gone.
cp "$work/shot.png" "$work/before.png"
changed() { compare -metric AE "$work/shot.png" "$work/before.png" null: 2>&1 | cut -d' ' -f1 || true; }
xdotool key alt+a
opened() { screenshot && [ "$(changed)" -gt 50000 ]; }
until_true 10 opened || fail "Alt+A showed nothing new on screen"
# Its title bar offers no button at all. Clicks where the toolkit's own title bar has its
# minimise, maximise and close buttons, on its edges and corner, and weston's resize binding
# leave it where it was, at its size, and modal (the Right below does not reach the sprite).
read -r dialog_x dialog_y dialog_h buttons < <(bar $dialog_width) || fail "no title bar as wide as the dialog on screen"
[ "$buttons" = 0 ] || fail "the dialog's title bar offers $buttons buttons"
for spot in 316 292 268 244; do
  click_at $((dialog_x + spot)) $((dialog_y + dialog_h / 2))
done
click_at $((dialog_x + 326)) $((dialog_y + 150))
click_at $((dialog_x + 326)) $((dialog_y + 285))
click_at $((dialog_x + 200)) $((dialog_y + 285))
count=$(asked | wc -l)
super_drag $((dialog_x + 300)) $((dialog_y + 250))
until_true 10 asked_other "$(own_size_of $dialog_width)" "$count" || fail "weston's resize binding asked the dialog for no other size"
dialog_kept() { screenshot && [ "$(bar $dialog_width)" = "$dialog_x $dialog_y $dialog_h 0" ]; }
until_true 10 dialog_kept || fail "the dialog did not stay where it was at its size: $(bar $dialog_width)"
alive "clicks on the dialog's title bar and edges"
echo "wayland: the dialog's own title bar at $dialog_x,$dialog_y offers no button; clicks and a resize left it as it was"
xdotool key --delay 40 Right super+shift+m
alive "a maximise request to the dialog"
xdotool key Return
# Closed, the screen is as it was before the dialog, the main window active again.
closed() { screenshot && [ "$(changed)" -lt 10000 ]; }
until_true 10 closed || { cp "$work/shot.png" /tmp/velkrin-wayland-shot.png; fail "Enter did not close the About dialog (kept in /tmp/velkrin-wayland-shot.png)"; }
# Weston gives the keyboard back to no window when a dialog closes: a click on the scene does.
click_at $((scene_x + 120)) $((scene_y + 90))
xdotool key Right
expect_frame "the dialog closed, one Right after it" 48 16 right
echo "wayland: the About dialog opened, kept the arrows from the sprite, and closed with Enter"

# Closing: the close button at the right end of the window's title bar.
click_at $((main_x + 310)) $((main_y + main_h / 2))
wait_exit "$app_pid" 10 || fail "the program did not end when its close button was clicked"
app_pid=
[ "$status" = 0 ] || fail "exit status $status after closing the window: $(cat "$work/app.err")"
echo "wayland: closed with exit status 0"
for caption in Velkrin "About The Author"; do
  grep -q "set_title(\"$caption\")" "$work/app.err" || fail "no window asked for the caption \"$caption\""
done
if grep 'set_title(' "$work/app.err" | grep -v -e 'set_title("Velkrin")' -e 'set_title("About The Author")'; then
  fail "a window asked for a caption that is not the design's"
fi
echo "wayland: the windows' captions are \"Velkrin\" and \"About The Author\""
grep -q 'set_app_id("org.example.velkrin")' "$work/app.err" || fail "the window's app id is not the menu entry's id"
echo "wayland: the app id is org.example.velkrin, the menu entry's"

# Maximise and fullscreen requests from the compositor (weston's Super+Shift+M and +F), to a
# program started afresh: the window takes the size it is given, its scene stays exact at its
# own size and the keys still move the sprite. Weston lifts full screen by the same key, not a
# maximise; the window asks for nothing of its own.
(cd "$work/elsewhere" && QT_QPA_PLATFORM=wayland exec "$bin/velkrin") 2>"$work/app2.err" &
app_pid=$!
expect_frame "started again" 0 0 right
normal="$scene_x,$scene_y"
read -r main_x main_y _ _ < <(bar 323) || fail "no title bar as wide as the window on screen"
inset_x=$((scene_x - main_x)) inset_y=$((scene_y - main_y)) # the scene's place in its window
click_at $((scene_x + 120)) $((scene_y + 90)) # the keyboard goes to the window clicked
# Full screen from the window's own size: the window fills the output, so its scene is no
# further from the output's corner than from its own; the same key lifts it again.
xdotool key super+shift+f
filling() { shows 0 0 right && [ "$scene_x" -le "$inset_x" ] && [ "$scene_y" -le "$inset_y" ]; }
until_true 10 filling || fail "super+shift+f: the window did not fill the output: scene at $scene_x,$scene_y"
echo "$label: full screen: frame exact, scene at $scene_x,$scene_y"
xdotool key super+shift+f
back() { shows 0 0 right && [ "$scene_x,$scene_y" = "$normal" ]; }
until_true 10 back || fail "super+shift+f again: the window is not back at its own place: scene at $scene_x,$scene_y"
xdotool key super+shift+m
moved() { shows 0 0 right && [ "$scene_x,$scene_y" != "$normal" ]; }
until_true 10 moved || fail "super+shift+m: the window did not take the maximised size"
expect_frame "maximised" 0 0 right
xdotool key super+shift+f
alive "super+shift+f"
xdotool key --delay 40 Down Right
expect_frame "fullscreen, after Down Right" 16 16 right
alive "a maximise and a fullscreen request"
kill "$app_pid"
wait_exit "$app_pid" 10 || fail "the program did not end when stopped"
app_pid=
echo "wayland: PASS"
