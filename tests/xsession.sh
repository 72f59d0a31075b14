# SPDX-License-Identifier: MIT
# Shared by the tests that drive real windows: a display of their own (none with no_display=1),
# a window manager on it when asked, and waiting for windows and processes. Source it; it sets
# DISPLAY and cleans up on exit.

source "$(dirname "${BASH_SOURCE[0]}")/need.sh"
if [ "${reuse_display:-0}" != 1 ] && [ "${no_display:-0}" != 1 ]; then
  need Xvfb:xvfb xdotool xprop:x11-utils xwininfo:x11-utils import:imagemagick
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "$(basename "$0"): FAIL: $*" >&2; exit 1; }

# The windows' client sizes from their design, where the tests' helpers lie in $bin beside the
# program: main_width, main_height, dialog_width and dialog_height.
if [ -n "${bin:-}" ] && [ -x "$bin/design_sizes" ]; then
  eval "$("$bin/design_sizes")"
fi

# Xvfb on whichever display number is free, with a screen of xvfb_screen (1024x768x24 unless
# set); with reuse_display=1 a display already in DISPLAY is used instead.
if [ "${reuse_display:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
  where="display $DISPLAY"
elif [ "${no_display:-0}" = 1 ]; then
  where="no display"
else
  exec 3<> "$work/display"
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  deadline=$((SECONDS + 10))
  until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(tail -n3 "$work/xvfb.log")"
    [ $SECONDS -lt $deadline ] || fail "Xvfb gave no display number within 10 s: $(tail -n3 "$work/xvfb.log")"
    sleep 0.05
  done
  exec 3>&-
  export DISPLAY=":$(head -n1 "$work/display")"
  where="Xvfb $DISPLAY"
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

start_openbox() { # openbox on the display, ready to frame windows; stopped on exit
  need openbox
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  until_true 10 wm_ready || fail "openbox did not start: $(cat "$work/openbox.log")"
}

wait_window() { # name regex, seconds: prints the window id
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

status=
wait_exit() { # pid, seconds: sets status to the exit status (of a child of this shell; 127
  # for a process started by another)
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    # A process that has exited but not been reaped still answers kill -0; ps tells them apart.
    [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ] && break
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
  status=0
  wait "$1" 2>/dev/null || status=$?
}

until_true() { # seconds, command...: runs the command until it succeeds or the time is up
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

close_and_check() { # window id, what: closes the window as its close box would, then
  # expects the program in app_pid to end with exit status 0
  "$x11_ask" close "$1"
  wait_exit "$app_pid" 10 || fail "$2: the program did not end when its window was closed"
  app_pid=
  [ "$status" = 0 ] || fail "$2: exit status $status after closing the window"
}

# What reaches the screen. `screenshot` writes $shot (a screenshot of the window $win unless a
# script defines its own); shows x y facing then succeeds when it holds the frame that the
# pictures in $pictures give with the sprite there, where the scene belongs in the window;
# frame_options are frame_check's (--anywhere on a whole output, --within N on a shallow
# display); scene_x and scene_y say where it was found.
shot=$work/shot.png
frame_options=
screenshot() { timeout 10 import -window "$win" "$shot" 2>/dev/null; } # a compositor gone leaves import waiting
shows() {
  local out
  screenshot && out=$("$frame_check" $frame_options "$shot" "$pictures" "$@" 2>/dev/null) || return 1
  [[ $out =~ \(([0-9]+),\ ([0-9]+)\) ]] && scene_x=${BASH_REMATCH[1]} && scene_y=${BASH_REMATCH[2]}
}
# expect_frame what x y facing: waits until shows does, or fails keeping the screenshot as
# /tmp/velkrin-$label-shot.png; label names the test in what it prints.
expect_frame() {
  local what=$1
  shift
  until_true 10 shows "$@" || {
    cp "$shot" "/tmp/velkrin-$label-shot.png" 2>/dev/null || true
    fail "$what: the screen does not show the frame at $1,$2 facing $3 (kept in /tmp/velkrin-$label-shot.png)"
  }
  echo "$label: $what: frame exact, scene at $scene_x,$scene_y"
}
# bar width: the title bar of that width in the screenshot, as title_bar_check finds it: x y
# height buttons.
bar() { "$bin/title_bar_check" "$shot" "$@"; }
# framed window: the window manager has put its frame around the window
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [1-9]'; }
# stable command...: the command prints the same twice, 0.2 s apart
stable() {
  local before
  before=$("$@") || return 1
  sleep 0.2
  [ "$before" = "$("$@")" ]
}
