#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program on mutter, GNOME's compositor, nested in Xvfb for real input from xdotool,
# with screenshots of its output. Mutter leaves title bars to its clients: both windows draw
# their own, with the caption and only the design's buttons (the main window's minimise and
# close, none on the dialog), and clicks on them keep the rules. Neither window can be resized
# by mutter's keyboard resize; a maximise by mutter's key is taken with the scene exact at its
# own size, and once it is undone the window is back at its own size. The dialog is the main
# window's transient child, and mutter sets it against the main window. While it is open it
# keeps the keyboard against a click on the main window, and comes back from Super+H; opened
# again, a click on "Bye " closes it.
#
#   mutter_e2e.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/wayland_session.sh"
need mutter dbus-run-session:dbus-bin
need_qt_wayland
make_folders

# A name of this run's own: the stop on exit below finds mutter by it, and must not end the
# mutter of another run of this test on the same machine.
socket=velkrin-nested-mutter-$$
# Its own session bus, which mutter needs and which ends with it.
start_compositor "$work/mutter.log" dbus-run-session -- mutter --nested --wayland --no-x11 --wayland-display="$socket"
stop_strays() { pkill -f -- "--wayland-display=$socket\$" 2>/dev/null || true; }
wait_compositor mutter "$work/mutter.log" window_named 'mutter"'

compositor=mutter
label=mutter
compositor_gone() { ! pgrep -f -- "--wayland-display=$socket" >/dev/null; }
# Mutter's keyboard resize (Alt+F8), the window made larger with the arrows and the size confirmed.
keyboard_resize() { xdotool key --delay 80 alt+F8 Right Right Right Down Down Down Return; }

launch "$work/app.err" WAYLAND_DEBUG=client
expect_frame "start" 0 0 right
own_main_bar
echo "mutter: the main window's own title bar at $main_x,$main_y offers minimise and close"
# The title bar's colour while its window has the keyboard, as the main window's shows it now;
# dialog_active: the dialog's title bar is in it.
pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
active=$(pixel $((main_x + 2)) $((main_y + 2)))
dialog_active() { screenshot && read -r x y _ < <(bar $dialog_width) && [ "$(pixel $((x + 2)) $((y + 2)))" = "$active" ]; }

count=$(asked | wc -l)
keyboard_resize
until_true 10 asked_other "$(own_size_of $main_width)" "$count" || fail "mutter's keyboard resize asked the window for no other size"
until_true 10 at_own_size 0 0 right || fail "the main window did not keep its size against a resize: $(asked | tail -n1)"
echo "mutter: its keyboard resize asked the main window for $(asked | tail -n1); it kept its own size"

xdotool key super+Up
maximised() { shows 0 0 right && ! bar $main_width >/dev/null; }
until_true 10 maximised || fail "super+Up: the window did not take the maximised size"
alive "a maximise"
xdotool key --delay 40 Right
expect_frame "maximised, after Right" 16 0 right
xdotool key super+Down
until_true 10 at_own_size 16 0 right || fail "super+Down: the window is not back at its own size: $(bar $main_width || true)"
main_bar
echo "mutter: a maximise was taken with the scene exact, and undone the window is back at its own size"

xdotool key alt+a
until_true 10 dialog_shown || fail "Alt+A showed no About dialog"
dialog_bar
[ "$dialog_buttons" = 0 ] || fail "the dialog's title bar offers $dialog_buttons buttons"
dialog_whole
# A Wayland client cannot place its windows; the dialog names the main window as its parent,
# and mutter sets it against the main window, not at the output's corner.
grep -qE -- '-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@[0-9]+\)' "$work/app.err" \
  || fail "the dialog does not name the main window as its parent"
[ "$dialog_x,$dialog_y" != "0,0" ] || fail "the dialog was put at the output's corner"
[ $((dialog_x + $dialog_width)) -gt "$main_x" ] && [ "$dialog_x" -lt $((main_x + $main_width)) ] \
  || fail "the dialog at $dialog_x,$dialog_y is not set against the main window at $main_x,$main_y"
echo "mutter: the dialog's own title bar at $dialog_x,$dialog_y offers no button; it is set against the main window"
# Where the toolkit's own title bar has minimise, maximise and close, and on the edges, where it
# resizes; then mutter's own resize and maximise keys.
click_dialog_edges
until_true 10 dialog_active || fail "after clicks on its title bar and edges the dialog does not have the keyboard"
count=$(asked | wc -l)
keyboard_resize
until_true 10 asked_other "$(own_size_of $dialog_width)" "$count" || {
  cp "$work/app.err" /tmp/velkrin-mutter-app.err
  fail "mutter's keyboard resize asked the dialog for no other size (the program's protocol log: /tmp/velkrin-mutter-app.err)"
}
until_true 10 dialog_kept || fail "the dialog did not stay where it was at its size: $(bar $dialog_width || true)"
xdotool key --delay 40 Right
alive "clicks, a resize and keys to the dialog"
echo "mutter: clicks on the dialog's title bar and edges and a resize left it as it was"

# The dialog keeps the keyboard, and shows it.
entered() { grep -cE '^\[[0-9. ]+\] +wl_keyboard@[0-9]+\.enter\(' "$work/app.err" || true; }
# A click on the blocked main window gives it the keyboard, and mutter leaves the dialog's
# request to take it back unanswered: the dialog is shown afresh, with the keyboard.
before=$(entered)
click_at $((scene_x + 120)) $((scene_y + 90))
keyboard_moved() { [ "$(entered)" -gt "$before" ]; }
until_true 10 keyboard_moved || fail "a click on the blocked main window moved the keyboard nowhere"
until_true 10 dialog_active || {
  cp "$shot" /tmp/velkrin-mutter-shot.png
  fail "after a click on the blocked main window the dialog did not take the keyboard back (kept in /tmp/velkrin-mutter-shot.png)"
}
echo "mutter: a click on the blocked main window left the keyboard with the dialog"
# Super+H hides the dialog, and mutter gives the keyboard to the blocked main window; the
# dialog takes it back, and mutter shows it again.
before=$(entered)
xdotool key super+h
back() { [ "$(entered)" -gt "$before" ] && dialog_active; }
until_true 10 back || {
  cp "$shot" /tmp/velkrin-mutter-shot.png
  fail "the dialog hidden by Super+H did not come back with the keyboard (kept in /tmp/velkrin-mutter-shot.png)"
}
alive "Super+H on the dialog"
echo "mutter: the dialog hidden by Super+H came back with the keyboard"
xdotool key --delay 40 Right
xdotool key Return
until_true 10 dialog_gone || fail "Enter did not close the About dialog"
expect_frame "the dialog closed; the Rights sent to it did not reach the sprite" 16 0 right
# Opened again, it closes by a click in the middle of "Bye ", where the design puts it below
# the title bar: the bar adds its height to the window rather than covering the bottom rows.
xdotool key alt+a
until_true 10 dialog_shown || fail "Alt+A showed no About dialog the second time"
dialog_bar
click_at $((dialog_x + 1 + 95 + 137 / 2)) $((dialog_y + dialog_h + 2 + 226 + 22 / 2))
until_true 10 dialog_gone || fail "a click in the middle of \"Bye \" did not close the About dialog"
echo "mutter: opened again, the About dialog closed with a click on \"Bye \""

close_by_button $((main_x + 310)) its program_said
echo "mutter: closed with its own close button, exit status 0"
echo "mutter: PASS"
