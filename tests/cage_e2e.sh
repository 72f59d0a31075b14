#!/usr/bin/env bash
# The built program under cage, a kiosk compositor that keeps its one window maximised to the
# output (headless, pixman): the window takes that size, shows the scene exact at its own size,
# and neither side answers the other in a loop: after the first frame the compositor sends no
# more configures and the program asks for no change of state. cage will not run as root, so
# as root it runs as nobody. (This cage has no virtual keyboard, and headless no keyboard at
# all; the keys are tested under weston and X11.)
#
#   cage_e2e.sh <bin folder>
set -euo pipefail
bin=$(cd "$1" && pwd)
no_display=1 source "$(dirname "$0")/xsession.sh"
for tool in cage grim; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (bash tools/install-deps.sh test installs it)"
done

as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# A copy of the program and its pictures that the user can reach wherever the build lies.
chmod 755 "$work"
mkdir -m 755 "$work/app"
cp "$bin/velkrin" "$bin"/*.bmp "$bin"/*.jpg "$work/app/"
mkdir -m 700 "$work/runtime" && mkdir -m 755 "$work/shots"
[ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$work/runtime" "$work/shots"
session=(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime")

"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  cage -- env WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$work/app/velkrin" >"$work/cage.log" 2>&1 &
app_pid=$!
until_true 10 test -S "$work/runtime/wayland-0" || fail "cage did not start: $(tail -n5 "$work/cage.log")"
client() { "${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY=wayland-0 "$@"; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "$1: cage and the program ended: $(grep -v '^\[' "$work/cage.log" | tail -n5)"; }

shows() { # x y facing: the output shows that frame somewhere
  client grim "$work/shots/shot.png" 2>/dev/null && "$bin/frame_check" --anywhere "$work/shots/shot.png" "$bin" "$@" >/dev/null 2>&1
}
expect_frame() { # what, x y facing
  local what=$1
  shift
  until_true 10 shows "$@" || {
    cp "$work/shots/shot.png" /tmp/velkrin-cage-shot.png 2>/dev/null || true
    fail "$what: the output does not show the frame at $1,$2 facing $3 (kept in /tmp/velkrin-cage-shot.png)"
  }
  echo "cage: $what: frame exact"
}
configures() { grep -cE 'xdg_toplevel@[0-9]+\.configure\(' "$work/cage.log" || true; }

# The program's first frame at the size cage imposed, committed and shown (its frame callback
# done). A screenshot taken before that can leave this headless output showing black until the
# client next commits, and a still scene commits nothing.
drew_at_imposed_size() {
  local size
  size=$(grep -oE 'xdg_toplevel@[0-9]+\.configure\([1-9][0-9]*, [1-9][0-9]*' "$work/cage.log" | head -n1)
  [ -n "$size" ] || return 1
  size=${size#*(}
  awk -v size="$size" '
    index($0, "create_buffer(") && index($0, ", " size ",") { sized = 1 }
    sized && /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ {
      callback = $0; sub(/.*new id /, "", callback); sub(/\).*/, "", callback)
    }
    callback != "" && index($0, " " callback ".done(") { found = 1; exit }
    END { exit !found }' "$work/cage.log"
}
until_true 10 drew_at_imposed_size || {
  alive "start"
  fail "cage imposed no size on the window, or the program drew no frame at it: $(grep -E 'configure\(' "$work/cage.log" | tail -n3)"
}
expect_frame "start" 0 0 right
alive "start"
settled=$(configures)
# Ten more frames of the output, each a round trip through the compositor: a loop between the
# two would go round many times in them.
for _ in $(seq 10); do client grim "$work/shots/again.png"; done
expect_frame "still" 0 0 right
alive "a still scene"
[ "$(configures)" = "$settled" ] || fail "the compositor and the program went on configuring: $settled, then $(configures)"
if grep -E -- '-> xdg_toplevel@[0-9]+\.(set_maximized|unset_maximized|set_fullscreen|unset_fullscreen)' "$work/cage.log"; then
  fail "the program asked the compositor for a change of state"
fi
echo "cage: $settled configures in all, none after the first frame; the program asked for no change of state"
echo "cage: PASS"
