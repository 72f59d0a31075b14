#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
source "$(dirname "$0")/wayland_session.sh"
need weston
need_qt_wayland
make_folders

socket=velkrin-e2e
# --debug lets weston-screenshooter in; --idle-time=0 keeps the screen from locking.
start_compositor "$work/weston.log" weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
  --idle-time=0 --socket="$socket" --debug
export WAYLAND_DISPLAY=$socket
weston_window() { xdotool search --classname '^weston-' 2>/dev/null | head -n1 | grep .; }
wait_compositor weston "$work/weston.log" weston_window

screenshot() { # of the compositor's whole output
  rm -f "$work"/shots/*.png
  (cd "$work/shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) || return 1
  mv "$work"/shots/*.png "$shot"
}
label=wayland
# Weston's pointer follows xdotool's moves only as motion from where it was, so the pointer is
# first brought to the corner.
pointer_from=(mousemove 0 0 sleep 0.2)
pointer_rest=(1010 60)

# The client's side of the protocol goes to app.err, for the captions the windows ask for.
launch "$work/app.err" WAYLAND_DEBUG=client
expect_frame "start" 0 0 right
# Weston leaves title bars to its clients: the window's own, with minimise and close alone.
own_main_bar
echo "wayland: the main window's own title bar at $main_x,$main_y offers minimise and close"
# A resize by the compositor's binding is answered with the window's own size.
count=$(asked | wc -l)
super_drag $((main_x + 300)) $((main_y + 200))
until_true 10 asked_other "$(own_size_of $main_width)" "$count" || fail "weston's resize binding asked the window for no other size"
until_true 10 at_own_size 0 0 right || fail "the main window did not keep its size against a resize: $(asked | tail -n1)"
echo "wayland: weston asked the main window for $(asked | tail -n1); it kept its own size"
xdotool key --delay 40 Right Right Down
expect_frame "after Right Right Down" 32 16 down

# The About dialog: Alt+A opens it; while it is open the arrows do not reach the sprite, a
# maximise request leaves the program running, and Enter closes it.
# How many pixels differ from the screen before the dialog: all of its own when it is
# open; a few, the menu and title bar's highlights and the panel's clock, once it is gone.
cp "$work/shot.png" "$work/before.png"
changed() { compare -metric AE "$work/shot.png" "$work/before.png" null: 2>&1 | cut -d' ' -f1 || true; }
xdotool key alt+a
opened() { screenshot && [ "$(changed)" -gt 50000 ]; }
until_true 10 opened || fail "Alt+A showed nothing new on screen"
# Its title bar offers no button at all. Clicks where the toolkit's own title bar has its
# minimise, maximise and close buttons, on its edges and corner, and weston's resize binding
# leave it where it was, at its size, and modal (the Right below does not reach the sprite).
dialog_bar || fail "no title bar as wide as the dialog on screen"
[ "$dialog_buttons" = 0 ] || fail "the dialog's title bar offers $dialog_buttons buttons"
dialog_whole
click_dialog_edges
click_at $((dialog_x + 200)) $((dialog_y + 285))
count=$(asked | wc -l)
super_drag $((dialog_x + 300)) $((dialog_y + 250))
until_true 10 asked_other "$(own_size_of $dialog_width)" "$count" || fail "weston's resize binding asked the dialog for no other size"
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
close_by_button $((main_x + 310)) its cat "$work/app.err"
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
launch "$work/app2.err"
expect_frame "started again" 0 0 right
normal="$scene_x,$scene_y"
main_bar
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
