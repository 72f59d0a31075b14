#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program on KWin, KDE's compositor, nested in Xvfb for real input from xdotool, with
# screenshots of its output. KWin draws the title bars itself, and offers on them only what
# the windows' size hints allow: minimise and close, no maximise. Neither its maximise key nor
# its resize binding changes either window's size. It offers minimise on the modal dialog too,
# and tells the client nothing when it minimises one: the dialog comes straight back, still
# modal. Its close button on the dialog does nothing: the dialog closes by "Bye " or Enter alone;
# and while the dialog is open its close button on the main window does nothing either; its
# minimise button there takes both windows down, and whichever way the user brings the program
# back, both come back. Full screen and back, with the scene still, are each shown at once.
#
#   kwin_e2e.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/wayland_session.sh"
need kwin_wayland:kwin-wayland dbus-run-session:dbus-bin
need_qt_wayland
make_folders

export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
socket=velkrin-kwin
# Debian gives kwin_wayland a file capability (to raise its own limits), and where that
# capability is outside what processes may hold, as in some containers, such a file cannot be
# run at all. A copy has none.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
# Its own session bus, which KWin needs and which ends with it; software drawing, as Xvfb has
# no GPU.
# The bus's address is kept for KWin's scripting, which stands in for its window menu.
start_compositor "$work/kwin.log" env KWIN_COMPOSE=Q dbus-run-session -- \
  sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$0"; exec "$@"' "$work/bus" \
  "$work/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" --width 800 --height 600
stop_strays() { pkill -f -- "$work/kwin_wayland" 2>/dev/null || true; }
wait_compositor KWin "$work/kwin.log" window_named "KDE Wayland Compositor ($socket)"

label=kwin
since=0 # other_sizes: sizes asked since the first $since, other than the windows' own
other_sizes() { asked | tail -n +$((since + 1)) | grep -v -e "^$(own_size_of $main_width)\$" -e "^$(own_size_of $dialog_width)\$" || true; }
activations() { grep -c -- '-> xdg_activation_v1@[0-9]*\.activate(' "$protocol_log" || true; }

launch "$work/app.err" WAYLAND_DEBUG=client
expect_frame "start" 0 0 right
main_bar --centres
main_close=${main_centres##* }
[ "$main_buttons" = 2 ] || fail "KWin's title bar on the main window offers $main_buttons buttons, not minimise and close"
echo "kwin: its title bar on the main window at $main_x,$main_y offers minimise and close"

# Each is followed by a key for the sprite, which reaches it once KWin is done with the
# request; by then any other size would have been asked.
xdotool key super+Page_Up Right
until_true 10 at_own_size 16 0 right || fail "KWin's maximise key changed the main window: $(bar $main_width || true)"
super_drag $((main_x + 200)) $((main_y + 150))
xdotool key Right
until_true 10 at_own_size 32 0 right || fail "KWin's resize binding changed the main window: $(bar $main_width || true)"
[ -z "$(other_sizes)" ] || fail "KWin asked the main window for another size: $(other_sizes | head -n1)"
echo "kwin: its maximise key and resize binding left the main window at its own size"

# Full screen and back, as the window menu's More Actions > Fullscreen does it, with the scene
# still: each is shown at once, without a key to make the program draw.
kwin_script() { # JavaScript for KWin, run once
  local file=$work/script-$RANDOM.js
  echo "$1" >"$file"
  scripting() { DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus") dbus-send --session --print-reply --dest=org.kde.KWin \
    /Scripting "org.kde.kwin.Scripting.$1" "${@:2}" >/dev/null; }
  # Loaded under a name of its own, it runs when the loaded scripts are started.
  scripting loadScript "string:$file" "string:${file##*/}" && scripting start
}
fullscreen() { # true or false
  kwin_script "for (const w of workspace.clientList()) if (w.caption == 'Velkrin') w.fullScreen = $1;" \
    || fail "KWin's scripting did not answer: $(tail -n3 "$work/kwin.log")"
}
normal="$scene_x,$scene_y"
fullscreen true
full() { shows 32 0 right && [ "$scene_x,$scene_y" != "$normal" ] && [ "$(bar $main_width)" != "$main_x $main_y $main_h 2" ]; }
until_true 10 full || fail "full screen was not shown with the scene still: $(bar $main_width || echo "no title bar")"
fullscreen false
until_true 10 at_own_size 32 0 right || fail "back from full screen, the window was not shown framed with the scene still: $(bar $main_width || echo "no title bar")"
echo "kwin: full screen and back were each shown at once, the scene still"
since=$(asked | wc -l)

xdotool key alt+a
until_true 10 dialog_shown || fail "Alt+A showed no About dialog"
dialog_bar --centres
read -r dialog_minimise dialog_close <<<"$dialog_centres"
[ "$dialog_buttons" = 2 ] || fail "KWin's title bar on the dialog offers $dialog_buttons buttons, not minimise and close"
[ $((dialog_x + $dialog_width)) -gt "$main_x" ] && [ "$dialog_x" -lt $((main_x + $main_width)) ] \
  || fail "the dialog at $dialog_x,$dialog_y is not set against the main window at $main_x,$main_y"
echo "kwin: its title bar on the dialog at $dialog_x,$dialog_y offers minimise and close"

count=$(activations)
click_at "$dialog_minimise" $((dialog_y + dialog_h / 2))
# KWin activates the blocked main window in the dialog's place; the dialog takes it back.
taken_back() { [ "$(activations)" -gt "$count" ] && dialog_kept; }
until_true 10 taken_back || fail "the dialog minimised did not come back: $(bar $dialog_width || echo gone)"
echo "kwin: the dialog minimised came straight back"
click_at "$dialog_close" $((dialog_y + dialog_h / 2))
xdotool key super+Page_Up
super_drag $((dialog_x + 200)) $((dialog_y + 150))
xdotool key --delay 40 Right
until_true 10 dialog_kept || fail "the dialog did not stay where it was at its size: $(bar $dialog_width || true)"
[ -z "$(other_sizes)" ] || fail "KWin asked the dialog for another size: $(other_sizes | head -n1)"
alive "the dialog's buttons, a maximise, a resize and keys"

# KWin's close button on the blocked main window, once the dialog is dragged down off it: the
# program refuses to close while the dialog is open (as under X11), and the dialog, brought
# forward, still has the keyboard (the Enter below closes it).
drop_dialog() { # the dialog dragged down by its title bar until the main window's shows whole
  local drop=$((main_y + main_h + 8 - dialog_y))
  if [ "$drop" -gt 0 ]; then
    xdotool mousemove $((dialog_x + 100)) $((dialog_y + dialog_h / 2)) sleep 0.2 mousedown 1 sleep 0.2 \
      mousemove_relative 0 $((drop / 2)) sleep 0.2 mousemove_relative 0 $((drop - drop / 2)) sleep 0.2 mouseup 1 \
      sleep 0.2 mousemove "${pointer_rest[@]}"
  fi
  dropped() { screenshot && read -r _ y _ < <(bar $dialog_width) && [ "$y" -ge $((main_y + main_h)) ] && [ "$(bar $main_width)" = "$main_x $main_y $main_h 2" ]; }
  until_true 10 dropped || fail "the dialog dragged down did not uncover the main window's title bar: $(bar $dialog_width || true)"
  dialog_bar
}
drop_dialog
before=$(closes)
click_at "$main_close" $((main_y + main_h / 2))
until_true 10 asked_to_close || fail "KWin's close button on the main window asked the program nothing"
alive "KWin's close button on the blocked main window"
xdotool key Return
until_true 10 dialog_gone || fail "Enter did not close the About dialog"
alive "KWin's close button on the blocked main window, then Enter to the dialog"
echo "kwin: its close button on the blocked main window was refused; the dialog kept the keyboard"
expect_frame "the dialog closed; its close button and the Right sent to it did not reach the sprite" 32 0 right

# KWin's minimise button on the blocked main window takes the dialog down with it, and tells
# the program nothing. Picked again (as a task manager does it), the main window brings the
# dialog back with it, with the keyboard. Alt+Tab instead offers the dialog alone; answered, it
# hands the keyboard back to the main window, which KWin then shows again.
main_minimise=${main_centres%% *}
minimise_both() {
  click_at "$main_minimise" $((main_y + main_h / 2))
  nothing_shown() { screenshot && ! bar $main_width >/dev/null && ! bar $dialog_width >/dev/null; }
  until_true 10 nothing_shown || fail "KWin's minimise button on the blocked main window left $(bar $main_width || bar $dialog_width)"
  alive "KWin's minimise button on the blocked main window"
}
xdotool key alt+a
until_true 10 dialog_shown || fail "Alt+A showed no About dialog the second time"
dialog_bar
drop_dialog
minimise_both
kwin_script "for (const w of workspace.clientList()) if (w.caption == 'Velkrin') { w.minimized = false; workspace.activeClient = w; }" \
  || fail "KWin's scripting did not answer: $(tail -n3 "$work/kwin.log")"
both_back() { dialog_kept && [ "$(bar $main_width)" = "$main_x $main_y $main_h 2" ]; }
until_true 10 both_back || fail "the main window picked again did not bring back the dialog: $(bar $dialog_width || echo "no dialog")"
echo "kwin: minimised by its button while the dialog was open, the main window picked again brought the dialog back"
minimise_both
xdotool key alt+Tab
until_true 10 dialog_kept || fail "Alt+Tab did not bring back the dialog: $(bar $dialog_width || echo gone)"
xdotool key Return
until_true 10 dialog_gone || fail "Enter did not close the dialog brought back by Alt+Tab"
until_true 10 at_own_size 32 0 right || fail "the dialog answered, the main window stayed minimised: $(bar $main_width || echo "no title bar")"
xdotool key Left
until_true 10 shows 16 0 left || fail "the main window shown again after the dialog does not take the keys"
echo "kwin: minimised with it and brought back alone by Alt+Tab, the dialog answered gave back the main window with the keyboard"

close_by_button "$main_close" "KWin's"
echo "kwin: closed with KWin's close button, exit status 0"
echo "kwin: PASS"
