#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program under wlroots compositors, headless with pixman: cage, a kiosk compositor
# that keeps its one window maximised to the output; sway, a tiling one, with its default
# layout and with a rule that floats the window. The window keeps its own size: cage's maximised
# state is taken at it, and sway floats a window of fixed size. Neither side answers the other in a loop: after the first frame the compositor sends
# no more configures, and the program never asks for a change of state. These compositors will
# not run as root, so as root they run as nobody. Headless, they have no keyboard: on sway the
# keys come from wtype's virtual one, for the About dialog and sway's commands on the windows
# while it is open.
#
#   wlroots_e2e.sh <bin folder> cage|sway|sway-floating
set -euo pipefail
bin=$(cd "$1" && pwd)
mode=$2
no_display=1 source "$(dirname "$0")/wayland_session.sh"
case $mode in
  cage) compositor=cage ;;
  sway | sway-floating) compositor=sway ;;
  *) fail "no such compositor: $mode" ;;
esac
need "$compositor" grim
need_qt_wayland
[ "$compositor" = sway ] && need wtype
make_folders

as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# A copy of the program and its pictures that the user can reach wherever the build lies.
chmod 755 "$work"
mkdir -m 755 "$work/app"
cp "$bin/velkrin" "$bin"/*.bmp "$bin"/*.jpg "$work/app/"
[ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$runtime" "$work/shots"
session=(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime")
program=(env WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$work/app/velkrin")
log=$work/compositor.log
protocol_log=$log
fail() {
  cp "$log" "/tmp/velkrin-$mode.log" 2>/dev/null || true
  echo "$(basename "$0") $mode: FAIL: $* (the whole log: /tmp/velkrin-$mode.log)" >&2
  exit 1
}

# The program's protocol log goes where the compositor's own does: the compositor's output.
if [ "$compositor" = cage ]; then
  started=(cage -- "${program[@]}")
else
  {
    echo "output HEADLESS-1 resolution 1280x720"
    echo "xwayland disable"
    [ "$mode" = sway-floating ] && echo 'for_window [app_id="org.example.velkrin"] floating enable'
    echo "exec ${program[*]}"
  } >"$work/sway.config"
  chmod 644 "$work/sway.config"
  started=(sway --config "$work/sway.config")
fi
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  "${started[@]}" >"$log" 2>&1 &
app_pid=$!
socket() { find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' -quit | grep .; }
display=$(until_true 10 socket) || fail "$compositor did not start: $(tail -n5 "$log")"
client() { "${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY="$display" "$@"; }
# Here app_pid is the compositor, which started the program.
compositor_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
program_gone() { ! pgrep -f -- "$work/app/velkrin" >/dev/null; }
compositor_said() { grep -v '^\[' "$log" | tail -n5; }
program_said() { compositor_said; }

shot=$work/shots/shot.png
screenshot() { client grim "$shot" 2>/dev/null; }
label=$mode
configures() { grep -cE 'xdg_toplevel@[0-9]+\.configure\(' "$log" || true; }

first_configure() { asked | head -n1 | grep .; }
given=$(until_true 10 first_configure) || {
  alive "start"
  fail "$compositor gave the window no size: $(grep -E 'configure\(' "$log" | tail -n3)"
}
# The sizes of the buffers the program has drawn in, in order: its first is the size it chose
# for itself, before any was given.
buffers() { grep -oE 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+' "$log" | cut -d, -f3-4 | sed 's/^ //'; }
own=$(buffers | head -n1)
# sway floats a window whose size hints fix its size, in either layout; cage maximises its one
# window, whatever its hints say, and the window shows its content at its own size there.
if [ "$compositor" = sway ]; then
  [ "$given" = "$own" ] || fail "the window was given $given, not its own size $own"
else
  [ "$given" != "$own" ] || fail "$compositor left the window its own size $own; nothing was imposed"
fi
# The window's own width is the design's: the toolkit draws no title bar and border around it
# (its title bar would offer minimise, maximise and close whatever the window allows).
[ "${own%%,*}" = $main_width ] || fail "the window is drawn $own, not $main_width wide: the toolkit's title bar is round it"
shown=$own
echo "$mode: its own size $own, given $given, shown at $shown"

# The program's frame at that size after the compositor's first configure, committed and shown
# (a frame callback done after it). A screenshot taken before that can leave this headless
# output showing black until the client next commits, and a still scene commits nothing.
drew_at() { # width, height
  awk -v size="$1" '
    /xdg_toplevel@[0-9]+\.configure\(/ { configured = 1 }
    /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ {
      id = $0; sub(/.*new id /, "", id); sub(/\).*/, "", id); frame[id] = 1
    }
    configured && index($0, "create_buffer(") && index($0, ", " size ",") {
      buffer = $0; sub(/.*new id /, "", buffer); sub(/,.*/, "", buffer)
    }
    buffer != "" && index($0, ".attach(" buffer ",") { attached = 1 }
    attached && /-> wl_surface@[0-9]+\.commit\(\)/ { committed = 1 }
    /wl_callback@[0-9]+\.done\(/ {
      id = $0; sub(/^[^w]*/, "", id); sub(/\.done.*/, "", id)
      if (id in frame) { delete frame[id]; if (committed) { found = 1; exit } }
    }
    END { exit !found }' "$log"
}
until_true 10 drew_at "$shown" || {
  alive "start"
  fail "the program drew no frame at $shown after $compositor's first configure: $(grep -E 'configure\(' "$log" | tail -n3)"
}
expect_frame "start" 0 0 right
alive "start"
settled=$(configures)
# Ten more frames of the output, each a round trip through the compositor: a loop between the
# two would go round many times in them.
for _ in $(seq 10); do client grim "$work/shots/again.png"; done
expect_frame "still" 0 0 right
alive "a still scene"
[ "$(configures)" = "$settled" ] || fail "$compositor and the program went on configuring: $settled, then $(configures)"
if grep -E -- '-> xdg_toplevel@[0-9]+\.(set_maximized|unset_maximized|set_fullscreen|unset_fullscreen)' "$log"; then
  fail "the program asked the compositor for a change of state"
fi
echo "$mode: $settled configures in all, none after the first frame; the program asked for no change of state"
if [ "$compositor" = sway ]; then
  # A resize by command, as a user or a script would ask: the window keeps its size, as the
  # buffers it draws in and the screen show it. Sway's own frame, though, takes the size asked
  # for whatever the window's size hints say, and centres the window in it.
  ipc=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*' -print -quit)
  last_buffer() { buffers | tail -n1; }
  asked=$(configures)
  client swaymsg -s "$ipc" resize set 800 600 >/dev/null || fail "sway refused the resize command"
  answered() { [ "$(configures)" -gt "$asked" ] && [ "$(grep -c -- '-> xdg_surface@[0-9]*\.ack_configure(' "$log")" = "$(grep -c 'xdg_surface@[0-9]*\.configure(' "$log")" ]; }
  until_true 5 answered || fail "sway asked nothing of the window, or the program did not acknowledge it"
  for _ in $(seq 5); do client grim "$work/shots/again.png"; done
  expect_frame "after a resize command" 0 0 right
  [ "$(last_buffer)" = "$own" ] || fail "a resize command made the program draw at $(last_buffer), not its own size $own"
  echo "$mode: a resize command to 800 x 600 left the window at its own size $own"

  # The About dialog and sway's commands on the blocked main window. Keys come from wtype, a
  # virtual keyboard (this headless sway has none of its own), whose first key waits for the
  # keyboard to reach the focused window. Sway draws the dialog's title bar, as wide as the
  # dialog and its borders.
  keys() { client wtype -s 300 "$@"; }
  sway_do() { client swaymsg -s "$ipc" "$@" >/dev/null; }
  dialog_bar_width=$((dialog_width + 4))
  keys -M alt -k a -m alt
  until_true 10 dialog_shown || fail "Alt+A showed no About dialog"
  # Killed, the blocked main window is asked to close: it refuses while the dialog is open, and
  # the dialog keeps the keyboard.
  before=$(closes)
  sway_do '[title="^Velkrin$"] kill' || fail "sway refused the kill command"
  until_true 10 asked_to_close || fail "sway's kill asked the program nothing"
  until_true 10 dialog_shown || fail "sway's kill of the blocked main window took the dialog off the screen"
  alive "sway's kill of the blocked main window"
  # Moved to sway's scratchpad (its Mod+Shift+minus), the dialog leaves the screen, and sway
  # tells the program no more than that the blocked main window has the keyboard; nor can the
  # program ask sway to show a window from there. The dialog is shown afresh, as a new window.
  surfaces() { grep -cE -- '-> xdg_wm_base@[0-9]+\.get_xdg_surface\(' "$log" || true; }
  before=$(surfaces)
  sway_do '[title="About The Author"] move scratchpad' || fail "sway refused to move the dialog to its scratchpad"
  afresh() { [ "$(surfaces)" -gt "$before" ] && dialog_shown; }
  until_true 10 afresh || fail "the dialog moved to sway's scratchpad did not come back"
  alive "the dialog moved to sway's scratchpad"
  echo "$mode: the dialog moved to its scratchpad came back"
  # Tiled by "floating disable", the dialog lies under its floating main window, with the
  # keyboard still; sway tells the program only of a new size. Once the user turns to the main
  # window (its focus command), the dialog is shown afresh, floating on top.
  floating_dialog() { # sway's tree holds the dialog among the floating windows
    client swaymsg -s "$ipc" -t get_tree | python3 -c '
import json, sys
def floating(node):
    return any(n.get("name") == "About The Author" for n in node.get("floating_nodes", [])) \
        or any(floating(n) for n in node.get("nodes", []) + node.get("floating_nodes", []))
sys.exit(0 if floating(json.load(sys.stdin)) else 1)'
  }
  sway_do '[title="About The Author"] floating disable' || fail "sway refused to tile the dialog"
  tiled() { ! floating_dialog; }
  until_true 10 tiled || fail "floating disable left the dialog floating"
  before=$(surfaces)
  sway_do '[title="^Velkrin$"] focus'
  afresh() { [ "$(surfaces)" -gt "$before" ] && floating_dialog && dialog_shown; }
  until_true 10 afresh || fail "the dialog tiled under the main window did not come back on top when the main window was focused"
  alive "the dialog tiled"
  echo "$mode: the dialog tiled under the main window came back on top once the main window was focused"
  keys -k Right -k Return
  until_true 10 dialog_gone || fail "Enter did not close the About dialog after the kill and the scratchpad"
  alive "sway's kill of the blocked main window, then Enter to the dialog"
  expect_frame "the dialog closed; the Right sent to it did not reach the sprite" 0 0 right
  keys -k Right
  expect_frame "the dialog closed, then Right" 16 0 right
  echo "$mode: its kill of the blocked main window was refused; the dialog kept the keyboard"
  sway_do '[title="^Velkrin$"] kill'
  until_true 10 program_gone || fail "sway's kill of the main window did not end the program once the dialog was closed"
  echo "$mode: killed once the dialog was closed, the program ended"
fi
echo "$mode: PASS"
