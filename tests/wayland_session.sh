# SPDX-License-Identifier: MIT
# Shared by the tests that drive the program on a Wayland compositor (weston, mutter and KWin
# nested in Xvfb; cage and sway headless): xsession.sh, a runtime folder, the program started
# and watched, its protocol log read, clicks, drags, the dialog's title bar and edges, and
# closing by a title-bar button. Source it with bin set (and no_display=1 for a headless
# compositor); a script names its own compositor, label and screenshot.

source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

frame_check=$bin/frame_check
pictures=$bin
frame_options=--anywhere # the scene is found on the compositor's whole output
protocol_log=$work/app.err
# make_folders, once the script's tools are there: $runtime for the compositor's sockets, and
# $work/shots for screenshots. A nested compositor and the program share this shell's
# environment; a headless one runs in a session of its own, under another user when this one is
# root.
runtime=$work/runtime
make_folders() {
  mkdir -m 700 "$runtime"
  mkdir -m 755 "$work/shots"
  [ "${no_display:-0}" = 1 ] || export XDG_RUNTIME_DIR=$runtime
}

# start_compositor log command...: the compositor started, its output to log, and stopped on
# exit with whatever stop_strays ends of what it left running.
compositor_pid=
stop_strays() { :; }
start_compositor() {
  "${@:2}" >"$1" 2>&1 &
  compositor_pid=$!
  trap 'kill $compositor_pid 2>/dev/null || true; stop_strays; cleanup' EXIT
}
# wait_compositor what log finder...: waits for a nested compositor's socket, $runtime/$socket,
# and for its window on the X display, which the finder prints; sets win to that window and
# gives it the keyboard.
window_named() { xwininfo -root -children | grep -F -- "\"$1" | awk '{print $1; exit}' | grep .; }
wait_compositor() {
  until_true 10 test -S "$runtime/$socket" || fail "$1 did not start: $(tail -n5 "$2")"
  win=$(until_true 10 "${@:3}") || fail "$1's window did not appear: $(tail -n5 "$2")"
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# launch stderr [name=value...]: the program started on $socket from a folder of its own, its
# stderr to the file, with the variables given (WAYLAND_DEBUG=client for its protocol log).
launch() {
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland exec env "${@:2}" "$bin/velkrin") 2>"$1" &
  app_pid=$!
}
# alive what: fails, naming what came before, once the compositor or the program has ended.
# compositor_gone tells where the compositor's end would not show as the program's; a script
# whose program is not app_pid, or whose logs lie elsewhere, defines its own of these.
compositor_gone() { false; }
compositor_said() { tail -n5 "$work/$compositor.log"; }
program_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
program_said() { grep -hv '^\[' "$work"/app*.err | tail -n5; }
alive() {
  if compositor_gone; then fail "$1: $compositor ended: $(compositor_said)"; fi
  if program_gone; then fail "$1: the program ended: $(program_said)"; fi
}

# From the program's protocol log, $protocol_log: the sizes the compositor has asked of its
# windows, one per line; asked_other size count: one other than size since the first count.
asked() { grep -oE 'xdg_toplevel@[0-9]+\.configure\([1-9][0-9]*, [1-9][0-9]*' "$protocol_log" | sed 's/.*(//' || true; }
asked_other() { asked | tail -n +$(($2 + 1)) | grep -qv -e "^$1\$"; }
# own_size_of width: the size first asked of the window that wide, which is its own.
own_size_of() { asked | grep -m1 "^$1, "; }
# closes: how many times the compositor has asked a window to close; asked_to_close: more than
# $before.
closes() { grep -cE '^\[[0-9. ]+\] +xdg_toplevel@[0-9]+\.close\(\)' "$protocol_log" || true; }
asked_to_close() { [ "$(closes)" -gt "$before" ]; }

# The pointer, moved by xdotool on a nested compositor's output. click_at x y clicks there and
# super_drag x y drags with Super and the right button from there (weston's and KWin's resize
# binding); then the pointer rests at pointer_rest, off the windows, where it covers no scene,
# highlights no button and shows no tooltip. Where the compositor follows the pointer only as
# motion from where it was (weston), pointer_from brings it to the corner first.
pointer_from=()
pointer_rest=(790 590)
click_at() {
  xdotool "${pointer_from[@]}" mousemove "$1" "$2" sleep 0.3 click 1 sleep 0.2 mousemove "${pointer_rest[@]}" sleep 0.2
}
super_drag() {
  xdotool "${pointer_from[@]}" mousemove "$1" "$2" sleep 0.2 keydown super mousedown 3 sleep 0.2 \
    mousemove_relative 40 40 sleep 0.2 mousemove_relative 40 40 sleep 0.2 mouseup 3 keyup super sleep 0.2 \
    mousemove "${pointer_rest[@]}"
}

# The title bars, where the program draws them (weston, mutter) or KWin does. main_bar
# [--centres]: the main window's into main_x main_y main_h main_buttons (and the buttons'
# centres, left to right, into main_centres), failing where there is none. at_own_size x y
# facing: the frame shows, and the main window's bar is where it was, with two buttons.
main_bar() {
  read -r main_x main_y main_h main_buttons main_centres < <(bar $main_width "$@") \
    || fail "no title bar as wide as the window on screen"
}
# own_main_bar: the main window's, drawn by the program itself, offers minimise and close alone.
own_main_bar() {
  main_bar
  [ "$main_buttons" = 2 ] || fail "the main window's title bar offers $main_buttons buttons, not minimise and close"
}
at_own_size() { shows "$@" && [ "$(bar $main_width)" = "$main_x $main_y $main_h 2" ]; }
# The dialog's, dialog_bar_width wide (sway's borders add to it): dialog_shown, dialog_gone,
# and dialog_kept: where it was read, at its size, with dialog_buttons buttons.
dialog_bar_width=$dialog_width
dialog_shown() { screenshot && bar $dialog_bar_width >/dev/null; }
dialog_gone() { screenshot && ! bar $dialog_bar_width >/dev/null; }
dialog_bar() { # [--centres]: the dialog's into dialog_x dialog_y dialog_h dialog_buttons (dialog_centres)
  read -r dialog_x dialog_y dialog_h dialog_buttons dialog_centres < <(bar $dialog_bar_width "$@")
}
dialog_kept() { screenshot && [ "$(bar $dialog_bar_width)" = "$dialog_x $dialog_y $dialog_h $dialog_buttons" ]; }
# dialog_whole: where the program draws the title bars, the dialog reaches its full height below
# its bar, measured down its left column, which no control touches.
dialog_whole() {
  local depth
  depth=$(convert "$shot" -crop "1x$((dialog_height + 1))+$dialog_x+$((dialog_y + dialog_h))" +repage -depth 8 txt:- \
    | awk 'NR == 2 { face = $3 } NR > 1 && !depth && $3 != face { depth = NR - 2 } END { print depth ? depth : NR - 1 }')
  [ "$depth" = "$dialog_height" ] || fail "the dialog is $depth pixels high below its title bar, not $dialog_height"
}
# click_dialog_edges: clicks where the toolkit's own title bar has its buttons, from the right
# end inwards, on the dialog's right edge and at its bottom-right corner, where a frame would
# resize it.
click_dialog_edges() {
  local spot
  for spot in 11 35 59 83; do
    click_at $((dialog_x + dialog_width - spot)) $((dialog_y + dialog_h / 2))
  done
  click_at $((dialog_x + dialog_width - 1)) $((dialog_y + 150))
  click_at $((dialog_x + dialog_width - 1)) $((dialog_y + 285))
}
# close_by_button x whose [command...]: clicks the close button at x on the main window's title
# bar and expects the program to end with exit status 0; the command's output, where given,
# follows a failed status.
close_by_button() {
  click_at "$1" $((main_y + main_h / 2))
  wait_exit "$app_pid" 10 || fail "the program did not end when $2 close button was clicked"
  app_pid=
  [ "$status" = 0 ] || fail "exit status $status after closing the window${3:+: $("${@:3}")}"
}
