#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# velkrin.exe under Wine in Xvfb, judged by screenshots of the real windows: the design's
# places, the first frame and keys to all four edges exact against the core's composition,
# the labels, the About dialog's rules and highlight, refused pictures, a folder named in
# other letters and a path past 260 characters, 144 and 192 DPI, a move to a screen of another
# scale, and the accessible names.
#
#   wine_e2e.sh <bin folder> <version>
set -euo pipefail
bin=$(cd "$1" && pwd)
version=$2
source "$(dirname "$0")/wine_session.sh"
fail() { echo "wine_e2e: FAIL: $*" >&2; [ -f "$work/shot.png" ] && cp "$work/shot.png" /tmp/velkrin-wine-shot.png; exit 1; }

# Wine keeps its prefix beside the build, so that only the first run pays for making it.
export WINEPREFIX=$bin/../wine-prefix
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
fi
start_wine
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
probe() { # keeps the probe's exit status
  local out status=0
  out=$(cd "$work" && wine "$bin/probe.exe" "$@" 2>/dev/null) || status=$?
  [ -z "$out" ] || printf '%s\n' "${out//$'\r'/}"
  return $status
}
winpath() { winepath -w "$1" 2>/dev/null; }

field() { # field LINE NAME -> the comma list of NAME= in LINE
  tr '\t' '\n' <<<"$1" | sed -n "s/^$2=//p"
}
windows() { probe windows >"$work/windows.txt"; }
window_line() { grep -P "^window\tVelkrinForm\t$1\t" "$work/windows.txt" | head -1; }
control_line() { grep -P "^control\t[^\t]*\t$1\t" "$work/windows.txt" | head -1; }
has_window() { windows; [ -n "$(window_line "$1")" ]; }
no_window() { windows; [ -z "$(window_line "$1")" ]; }
labels_are() { windows; [ -n "$(control_line "X Pos = $1")" ] && [ -n "$(control_line "Y Pos = $2")" ] \
  && [ -n "$(control_line "Direction = $3")" ]; }

start() { # start FOLDER: the program from another working folder
  (cd "$work" && exec wine "$1/velkrin.exe") >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
}
stop() {
  probe close Velkrin || fail "no window to close"
  until_true 10 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the program did not end when closed"
  wait "$app_pid" || fail "exit status $? after closing the window"
  app_pid=
}
shot() { import -window root "$work/shot.png"; }
# crop X,Y,W,H OUT: a part of the last screenshot
crop() { local r=(${1//,/ }); convert "$work/shot.png" -crop "${r[2]}x${r[3]}+${r[0]}+${r[1]}" +repage "$2"; }
differs() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Whether the scene on screen is, pixel for pixel, what the core composes at X Y FACING.
scene_is() {
  probe expect "$(winpath "$pictures")" "$1" "$2" "$3" || return 1
  shot
  crop "$(field "$(control_line Scene)" client)" "$work/scene.png"
  [ "$(differs "$work/scene.png" "$work/scene.ppm")" = 0 ]
}
keys() { xdotool key --delay 20 "$@"; }

pictures=$bin
start "$bin"
until_true 30 has_window Velkrin || fail "the window 'Velkrin' did not appear: $(cat "$work/app.err")"
xid=$(xdotool search --name '^Velkrin$' | head -1)
xdotool windowfocus --sync "$xid" 2>/dev/null || true

# The window and its controls where the design puts them, the window centred on the screen.
main=$(window_line Velkrin)
client=($(field "$main" client | tr , ' '))
outer=($(field "$main" outer | tr , ' '))
[ "${client[2]}x${client[3]}" = 323x245 ] || fail "client area ${client[2]}x${client[3]}, not 323x245"
[ $(( (1280 - outer[2]) / 2 - outer[0] )) -le 1 ] && [ $(( (1024 - outer[3]) / 2 - outer[1] )) -le 1 ] \
  && [ $(( outer[0] - (1280 - outer[2]) / 2 )) -le 1 ] && [ $(( outer[1] - (1024 - outer[3]) / 2 )) -le 1 ] \
  || fail "the window is not centred: ${outer[*]}"
style=$((16#$(field "$main" style)))
# Caption, system menu and minimise; neither a sizing border nor maximise.
[ $((style & 0x00C00000)) = $((0x00C00000)) ] && [ $((style & 0x00080000)) != 0 ] && [ $((style & 0x00020000)) != 0 ] \
  && [ $((style & 0x00040000)) = 0 ] && [ $((style & 0x00010000)) = 0 ] || fail "main window style $(field "$main" style)"
check_place() { # check_place NAME X,Y,W,H relative to the client area
  local r=($(field "$(control_line "$1")" client | tr , ' ')) want=(${2//,/ })
  [ "$((r[0] - client[0])),$((r[1] - client[1])),${r[2]},${r[3]}" = "$2" ] \
    || fail "$1 at $((r[0] - client[0])),$((r[1] - client[1])),${r[2]},${r[3]}, not $2"
}
for place in "Scene 4,3,240,180" "Left_mask 254,7,32,32" "Left_sprite 254,39,32,32" "Right_mask 254,71,32,32" \
             "Right_sprite 254,103,32,32" "Up_mask 254,135,32,32" "Up_sprite 254,167,32,32" \
             "Down_mask 286,7,32,32" "Down_sprite 286,39,32,32" "Sprite_Information 8,195,241,41"; do
  set -- $place
  check_place "${1//_/ }" "$2"
done
echo "wine_e2e: the main window is centred, fixed, and its controls are where the design puts them"

# The first frame, and the eight pictures beside it, exact.
until_true 10 labels_are 0 0 right || fail "the labels never showed 0 0 right"
# A label is as wide as its text, which grows with the position's digits.
label_width() { windows; field "$(control_line "X Pos = $1")" client | cut -d, -f3; }
x0_width=$(label_width 0)
# What a label shows on screen: its text, dark on the window's colour, and after the text has
# grown and shrunk back, the same pixels as the first time, with nothing left of the longer one.
label_shot() { windows; shot; crop "$(field "$(control_line "$1")" client)" "$2"; }
label_written() { # label_written TEXT OUT: some of its pixels dark
  label_shot "$1" "$2" && awk -v m="$(convert "$2" -format '%[fx:minima]' info:)" 'BEGIN { exit !(m < 0.5) }'
}
label_again() { label_shot "$1" "$work/label.png" && [ "$(differs "$work/label.png" "$2")" = 0 ]; }
label_changed() { label_shot "$1" "$work/label.png" && [ "$(differs "$work/label.png" "$2")" != 0 ]; }
until_true 10 label_written "X Pos = 0" "$work/x0.png" || fail "the label 'X Pos = 0' shows no text"
until_true 10 label_written "Y Pos = 0" "$work/y0.png" || fail "the label 'Y Pos = 0' shows no text"
until_true 10 scene_is 0 0 right || fail "the first frame is not the core's: $(differs "$work/scene.png" "$work/scene.ppm") pixels differ"
for box in "Left mask:picLeft0" "Left sprite:picLeft1" "Right mask:picRight0" "Right sprite:picRight1" \
           "Up mask:picUp0" "Up sprite:picUp1" "Down mask:picDown0" "Down sprite:picDown1"; do
  crop "$(field "$(control_line "${box%%:*}")" client)" "$work/box.png"
  [ "$(differs "$work/box.png" "$work/${box##*:}.ppm")" = 0 ] || fail "${box%%:*} is not its picture"
done
echo "wine_e2e: the first frame and the eight pictures are exact"
# The raised panel around the scene: its edge left of the scene is not the bare window beside
# the sprites.
crop "$((client[0] + 1)),$((client[1] + 80)),3,100" "$work/panel.png"
crop "$((client[0] + 300)),$((client[1] + 80)),3,100" "$work/bare.png"
[ "$(differs "$work/panel.png" "$work/bare.png")" != 0 ] || fail "no panel is drawn around the scene"
# The background as Wine's decoder (IJG libjpeg) gives it, against libjpeg-turbo's on Linux:
# the same picture, a few levels apart where the 4:2:0 colour is filled in differently. A
# decoder that swapped channels or misplaced rows would be far from it on every measure.
probe decode "$(winpath "$bin/back.jpg")" "$work/wic.ppm" || fail "the background does not decode"
djpeg -ppm "$bin/back.jpg" >"$work/linux.ppm"
read -r max mean < <(convert "$work/linux.ppm" "$work/wic.ppm" -compose difference -composite \
  -format '%[fx:maxima*255] %[fx:mean*255]\n' info:)
changed=$(differs "$work/linux.ppm" "$work/wic.ppm")
echo "wine_e2e: back.jpg decoded by Wine against libjpeg-turbo: $changed of 43200 pixels differ, by at most $max levels, $mean on average"
awk -v max="$max" -v mean="$mean" 'BEGIN { exit !(max <= 96 && mean <= 4) }' \
  || fail "the background decodes too far from Linux's: at most $max levels, $mean on average"

# Keys to every edge and one step into it, the facing kept, the frame exact at each.
walk() { # walk KEY COUNT X Y FACING
  keys $(printf "$1 %.0s" $(seq "$2"))
  until_true 10 labels_are "$3" "$4" "$5" || fail "after $2 × $1 the labels are not $3 $4 $5"
  until_true 10 scene_is "$3" "$4" "$5" || fail "after $2 × $1 the frame is not the core's at $3 $4 $5"
}
walk Right 14 208 0 right
x208_width=$(label_width 208)
[ "$x208_width" -gt "$x0_width" ] || fail "\"X Pos = 208\" is $x208_width pixels wide, no wider than \"X Pos = 0\" ($x0_width)"
# A text of the same width as the last, where the label's window keeps its size, is drawn too.
label_shot "X Pos = 208" "$work/x208.png"
walk Left 1 192 0 left
until_true 10 label_changed "X Pos = 192" "$work/x208.png" \
  || fail "'X Pos = 192' shows what 'X Pos = 208' did"
walk Right 1 208 0 right
until_true 10 label_again "X Pos = 208" "$work/x208.png" || fail "'X Pos = 208' is not what it was before"
walk Down 10 208 144 down
walk Left 14 0 144 left
until_true 10 label_again "X Pos = 0" "$work/x0.png" || fail "'X Pos = 0' after 'X Pos = 208' is not what it first was"
walk Up 10 0 0 up
until_true 10 label_again "Y Pos = 0" "$work/y0.png" || fail "'Y Pos = 0' after 'Y Pos = 144' is not what it first was"
echo "wine_e2e: keys to all four edges and into them, frames exact, labels right"

# The About dialog: centred on the main window, wherever that is, fixed, no control box, modal.
probe move Velkrin 100 80
until_true 5 bash -c "[ \"\$(cd '$work' && wine '$bin/probe.exe' windows 2>/dev/null | grep -P '^window\tVelkrinForm\tVelkrin\t' | grep -o 'outer=[0-9]*,[0-9]*')\" = outer=100,80 ]" \
  || fail "the main window could not be moved"
windows
main=$(window_line Velkrin)
client=($(field "$main" client | tr , ' '))
outer=($(field "$main" outer | tr , ' '))
menu_x=$((client[0] + 40)); menu_y=$((client[1] - 9))
dialog_opened() {
  until_true 10 has_window "About The Author" || fail "the menu item opened no dialog"
  dialog=$(window_line "About The Author")
}
# By the mouse, which then lies over the dialog; by the keyboard, with the pointer away from it.
open_dialog() { xdotool mousemove "$menu_x" "$menu_y" click 1; dialog_opened; }
open_dialog_by_keys() {
  xdotool mousemove 0 0; xdotool windowfocus --sync "$xid" 2>/dev/null || true
  keys ${1:-F10 Return}; dialog_opened
}
open_dialog_by_keys
d_client=($(field "$dialog" client | tr , ' '))
d_outer=($(field "$dialog" outer | tr , ' '))
[ "${d_client[2]}x${d_client[3]}" = 327x262 ] || fail "dialog client ${d_client[2]}x${d_client[3]}"
dx=$(( (outer[0] + outer[2] / 2) - (d_outer[0] + d_outer[2] / 2) )); dy=$(( (outer[1] + outer[3] / 2) - (d_outer[1] + d_outer[3] / 2) ))
[ ${dx#-} -le 1 ] && [ ${dy#-} -le 1 ] || fail "the dialog is not centred on the main window ($dx, $dy)"
d_style=$((16#$(field "$dialog" style)))
[ $((d_style & 0x00C00000)) = $((0x00C00000)) ] && [ $((d_style & 0x000F0000)) = 0 ] && [ $((d_style & 0x00040000)) = 0 ] \
  || fail "dialog style $(field "$dialog" style): a control box, a button or a sizing border"
[ "$(field "$(window_line Velkrin)" enabled)" = 0 ] || fail "the main window takes input while the dialog is open"
dxid=$(xdotool search --name '^About The Author$' | head -1)
xdotool windowfocus --sync "$dxid" 2>/dev/null || true
keys Right Down Escape
xdotool keydown alt key F4 keyup alt
xdotool mousemove $((client[0] + 100)) $((client[1] + 100)) click 1
sleep 0.5 # nothing is to happen: give what might to the chance to
has_window "About The Author" || fail "Escape, Alt+F4 or a click on the main window closed the dialog"
labels_are 0 0 up || fail "keys reached the main window through the dialog"
echo "wine_e2e: the dialog is centred on the main window, fixed, without a control box, and modal; Escape and Alt+F4 do nothing"

# The highlight: over Frame1, Text1 blue and Text2 black; over Frame2 the other way round.
blue_in() { # blue_in CONTROL-TEXT-PREFIX: pure blue pixels in that text box
  local line; line=$(grep -P "^control\tEdit\t$1" "$work/windows.txt" | head -1)
  crop "$(field "$line" client)" "$work/text.png"
  convert "$work/text.png" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' -format '%[fx:mean*w*h]' info:
}
is_colour() { # is_colour blue|plain COUNT
  if [ "$1" = blue ]; then [ "$2" -gt 0 ]; else [ "$2" = 0 ]; fi
}
colours_are() {
  shot; windows
  local one two
  one=$(blue_in Velkrin); two=$(blue_in Source)
  echo "$one $two" >"$work/blue.txt"
  is_colour "$1" "${one%.*}" && is_colour "$2" "${two%.*}"
}
frame_edge() { local r=($(field "$(control_line "$1")" client | tr , ' ')); echo "$((r[0] + 3)) $((r[1] + r[3] / 2))"; }
colours_are plain plain || fail "the texts are not in the default colour on opening: $(cat "$work/blue.txt") blue pixels"
# The dialog's controls as a screen reader names them: the text boxes by their frames, not by
# their content.
probe names >"$work/names.txt"
for name in "VelkrinBox\tAbout the author" "Edit\tAbout the author" "VelkrinBox\tContacts" "Edit\tContacts" "Button\tBye "; do
  grep -qP "^${name/\\t/\\trole=[0-9]+\\t}\$" "$work/names.txt" || fail "no '${name/\\t/ }' to oleacc in the dialog: $(cat "$work/names.txt")"
done
xdotool mousemove $(frame_edge "About the author")
until_true 5 colours_are blue plain || fail "over Frame1, Text1 is not blue and Text2 not black"
xdotool mousemove $(frame_edge Contacts)
until_true 5 colours_are plain blue || fail "over Frame2, Text2 is not blue and Text1 not black"
echo "wine_e2e: the frames highlight their texts both ways"

keys Return
until_true 5 no_window "About The Author" || fail "Enter did not close the dialog"
[ "$(field "$(window_line Velkrin)" enabled)" = 1 ] || fail "the main window takes no input after the dialog"
open_dialog
bye=($(field "$(control_line 'Bye ')" client | tr , ' '))
xdotool mousemove $((bye[0] + bye[2] / 2)) $((bye[1] + bye[3] / 2)) click 1
until_true 5 no_window "About The Author" || fail "'Bye ' did not close the dialog"
open_dialog_by_keys alt+a
colours_are plain plain || fail "a reopened dialog kept the last highlight: $(cat "$work/blue.txt") blue pixels"
# Tab and Shift+Tab go round the dialog's own controls, from "Bye " to the texts and back.
focused_is() { windows; grep -P '\tfocused=1$' "$work/windows.txt" | grep -qP "^control\t$1\t"; }
until_true 5 focused_is Button || fail "'Bye ' has not the focus on opening"
for step in "Tab Edit" "Tab Edit" "Tab Button" "shift+Tab Edit"; do
  set -- $step
  keys "$1"
  until_true 5 focused_is "$2" || fail "after $1 the focus is not on a control of kind $2: $(grep -P '\tfocused=1$' "$work/windows.txt")"
done
keys Return
until_true 5 no_window "About The Author" || fail "Enter did not close the reopened dialog"
echo "wine_e2e: Enter and 'Bye ' close the dialog; reopened, it starts from its design"

# What a screen reader reads.
probe names >"$work/names.txt"
for name in Scene "Left mask" "Left sprite" "Right mask" "Right sprite" "Up mask" "Up sprite" "Down mask" \
            "Down sprite" "Sprite Information" "X Pos = 0" "Y Pos = 0" "Direction = up"; do
  grep -qP "\t$name\$" "$work/names.txt" || fail "no control is named '$name' to oleacc: $(cat "$work/names.txt")"
done
# The labels are text to a screen reader (0x29), whatever the system makes of the window they are.
for name in "X Pos = 0" "Y Pos = 0" "Direction = up"; do
  grep -qP "\trole=41\t$name\$" "$work/names.txt" || fail "'$name' is not static text to oleacc: $(cat "$work/names.txt")"
done
echo "wine_e2e: the controls' accessible names, the labels as text"
stop
echo "wine_e2e: closed, exit status 0"

# Refused pictures: the desktop's report in a message box, exit status 1, no main window.
refused() { # refused FOLDER REASON
  start "$1"
  until_true 20 probe_message || fail "no message box for: $2"
  windows
  [ -z "$(window_line Velkrin)" ] || fail "the main window showed before the report"
  grep -qF "$2" "$work/message.txt" || fail "the report says '$(cat "$work/message.txt")', not '$2'"
  until_true 10 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the program did not end after its report"
  local status=0; wait "$app_pid" || status=$?; app_pid=
  [ "$status" = 1 ] || fail "exit status $status after a refused picture"
}
probe_message() { probe message "Velkrin cannot start" >"$work/message.txt"; }
copy_to() { mkdir -p "$1"; cp "$bin/velkrin.exe" "$bin"/*.bmp "$bin"/*.jpg "$1/"; }
copy_to "$work/missing"; rm "$work/missing/mleft.bmp"
refused "$work/missing" "$(winpath "$work/missing")\\mleft.bmp could not be loaded: file not found"
copy_to "$work/broken"; echo "not a picture" >"$work/broken/up.bmp"
refused "$work/broken" "\\up.bmp could not be loaded: not a valid picture"
copy_to "$work/cut"; head -c 10000 "$bin/back.jpg" >"$work/cut/back.jpg"
refused "$work/cut" "\\back.jpg could not be loaded:"
grep -qi "cut short\|end" "$work/message.txt" || fail "a cut JPEG is reported as '$(cat "$work/message.txt")'"
echo "wine_e2e: a missing, a broken and a cut picture are refused in a message box, exit status 1"

# --help and --version answer in a message box, as a Windows program has no console to print to.
answered() { probe message Velkrin >"$work/message.txt"; }
answers() { # answers ARGUMENT TEXT STATUS
  (cd "$work" && exec wine "$bin/velkrin.exe" "$1") >/dev/null 2>&1 &
  app_pid=$!
  until_true 20 answered || fail "velkrin.exe $1 showed no message box"
  grep -qF "$2" "$work/message.txt" || fail "velkrin.exe $1 says '$(cat "$work/message.txt")'"
  local status=0; wait "$app_pid" || status=$?; app_pid=
  [ "$status" = "$3" ] || fail "velkrin.exe $1 ended with status $status"
}
answers --version "Velkrin $version" 0
answers --help "Usage: velkrin.exe [--help] [--version]" 0
answers --frobnicate "unexpected argument '--frobnicate'" 1
echo "wine_e2e: --version and --help answer in a message box; an unknown argument is refused"

# Folders named in other letters, and a path longer than 260 characters.
for folder in "$work/Bilder Äpfel ñandú 画像" "$work/$(printf 'a-rather-long-folder-name-%02d/' $(seq 12))velkrin"; do
  copy_to "$folder"
  # The same pictures as the build's, whose frame winepath's 260-character names could not name.
  pictures=$bin
  start "$folder"
  until_true 30 has_window Velkrin || fail "no window from $folder: $(cat "$work/app.err")"
  until_true 10 scene_is 0 0 right || fail "wrong first frame from $folder"
  stop
done
echo "wine_e2e: started from a folder named in other letters and from a path of $(( ${#folder} + 13 )) characters"
pictures=$bin

# At 150 % and 200 % the windows are the design's size at that scale, and the scene is drawn in
# whole device pixels: device pixel d shows scene pixel floor(d × 96 / DPI), at 200 % a 2 × 2
# block for each, at 150 % two device pixels for each even scene pixel and one for each odd.
# Exact, so never blended, also after a step that repaints only what changed. What each start
# lays out and shows is kept, to hold the windows against when they are moved to that scale.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k; wineserver -w; wineserver -p
}
# The controls' outer boxes: inside a text box the scroll bar keeps the width of Wine's start.
layout_of() { # layout_of CAPTION: its controls' kinds, names, boxes relative to its client area, styles
  windows
  awk -F'\t' -v want="$1" '$1 == "window" { mine = ($3 == want); split($5, c, "[=,]"); ox = c[2]; oy = c[3] }
    $1 == "control" && mine { split($4, r, "[=,]"); printf "%s\t%s\t%d,%d,%d,%d\t%s\n", $2, $3, r[2] - ox, r[3] - oy, r[4], r[5], $6 }' \
    "$work/windows.txt"
}
client_shot() { shot; windows; crop "$(field "$(window_line "$1")" client)" "$2"; }
client_of() { windows; field "$(window_line "$1")" client | cut -d, -f3,4; }
outer_at() { windows; [ "$(field "$(window_line "$1")" outer | cut -d, -f1,2)" = "$2" ]; }
scaled_scene_is() { # scaled_scene_is DPI X Y FACING
  probe expect "$(winpath "$bin")" "$2" "$3" "$4" || return 1
  convert -size "$(identify -format %wx%h "$work/scene.ppm" | awk -F x -v d="$1" '{ printf "%dx%d", $1 * d / 96, $2 * d / 96 }')" \
    xc: "$work/scene.ppm" -fx "v.p{floor(i * 96 / $1), floor(j * 96 / $1)}" "$work/scaled.png"
  shot; windows
  crop "$(field "$(control_line Scene)" client)" "$work/scene.png"
  [ "$(differs "$work/scene.png" "$work/scaled.png")" = 0 ]
}
same_file() { cmp -s "$1" "$2"; }
looks_as() { client_shot "$1" "$work/moved.png" && [ "$(differs "$work/moved.png" "$2")" = 0 ]; }
for row in "144 485,368 491,393" "192 646,490 654,524"; do
  set -- $row
  dpi=$1
  set_dpi "$dpi"
  start "$bin"
  until_true 30 has_window Velkrin || fail "no window at $dpi DPI"
  xid=$(xdotool search --name '^Velkrin$' | head -1)
  [ "$(client_of Velkrin)" = "$2" ] || fail "client at $dpi DPI: $(client_of Velkrin), not $2"
  until_true 10 labels_are 0 0 right || fail "no first frame at $dpi DPI"
  until_true 10 scaled_scene_is "$dpi" 0 0 right \
    || fail "at $dpi DPI the first frame is not in whole device pixels: $(differs "$work/scene.png" "$work/scaled.png") pixels differ"
  layout_of Velkrin >"$work/layout-$dpi.txt"
  client_shot Velkrin "$work/client-$dpi.png"
  open_dialog_by_keys
  [ "$(client_of "About The Author")" = "$3" ] || fail "dialog client at $dpi DPI: $(client_of "About The Author"), not $3"
  layout_of "About The Author" >"$work/dialog-$dpi.txt"
  keys Return
  until_true 5 no_window "About The Author" || fail "Enter did not close the dialog at $dpi DPI"
  xdotool windowfocus --sync "$xid" 2>/dev/null || true
  keys Right
  until_true 10 labels_are 16 0 right || fail "Right at $dpi DPI: the labels are not 16 0 right"
  until_true 10 scaled_scene_is "$dpi" 16 0 right \
    || fail "at $dpi DPI the frame after a step is not in whole device pixels: $(differs "$work/scene.png" "$work/scaled.png") pixels differ"
  stop
  echo "wine_e2e: at $dpi DPI the windows are the design's at $((dpi * 100 / 96)) % and the scene in whole device pixels"
done

# Moved to a screen of another scale, each window lays itself out as a start there would: the
# same places and sizes, its text in fonts of that scale, pixel for pixel, where the system
# suggests. Wine sends no such news when a scale changes: the probe sends what the system sends.
set_dpi 96
start "$bin"
until_true 30 has_window Velkrin || fail "no window at 96 DPI"
xid=$(xdotool search --name '^Velkrin$' | head -1)
until_true 10 labels_are 0 0 right || fail "no first frame at 96 DPI"
until_true 10 scene_is 0 0 right || fail "wrong first frame at 96 DPI"
layout_of Velkrin >"$work/layout-96.txt"
client_shot Velkrin "$work/client-96.png"
moved_to() { # moved_to CAPTION DPI X Y CLIENT: the change sent and the window as a start at DPI lays it out
  local asked
  asked=$(probe dpi "$1" "$2" "$3" "$4") || fail "no window '$1' to move to $2 DPI"
  [ "$asked" = "$(printf 'asked\tclient=%s' "$5")" ] || fail "'$1' asks for '$asked' at $2 DPI, not a client area of $5"
  until_true 5 outer_at "$1" "$3,$4" || fail "'$1' is not where the system suggests at $2 DPI: $(field "$(window_line "$1")" outer)"
  [ "$(client_of "$1")" = "$5" ] || fail "'$1' client at $2 DPI: $(client_of "$1"), not $5"
}
open_dialog_by_keys
moved_to "About The Author" 192 40 30 654,524
layout_of "About The Author" >"$work/dialog-moved.txt"
same_file "$work/dialog-moved.txt" "$work/dialog-192.txt" \
  || fail "the dialog moved to 192 DPI is not laid out as one opened there: $(diff "$work/dialog-192.txt" "$work/dialog-moved.txt" | tr '\n\t' '  ')"
keys Return
until_true 5 no_window "About The Author" || fail "Enter did not close the dialog moved to 192 DPI"
for change in "192 60 50 646,490" "96 100 80 323,245" "144 70 60 485,368"; do
  set -- $change
  moved_to Velkrin "$1" "$2" "$3" "$4"
  layout_of Velkrin >"$work/moved.txt"
  same_file "$work/moved.txt" "$work/layout-$1.txt" \
    || fail "the main window moved to $1 DPI is not laid out as a start there: $(diff "$work/layout-$1.txt" "$work/moved.txt" | tr '\n\t' '  ')"
  until_true 5 looks_as Velkrin "$work/client-$1.png" \
    || fail "the main window moved to $1 DPI does not look as a start there: $(differs "$work/moved.png" "$work/client-$1.png") pixels differ"
  if [ "$1" = 192 ]; then
    # A dialog opened after the move is made at the owner's new scale.
    open_dialog_by_keys
    layout_of "About The Author" >"$work/dialog-moved.txt"
    same_file "$work/dialog-moved.txt" "$work/dialog-192.txt" \
      || fail "the dialog opened at 192 DPI after the move is not laid out as at a start there"
    keys Return
    until_true 5 no_window "About The Author" || fail "Enter did not close the dialog opened after the move"
  fi
done
xdotool windowfocus --sync "$xid" 2>/dev/null || true
keys Right
until_true 10 labels_are 16 0 right || fail "Right after the move to 144 DPI: the labels are not 16 0 right"
until_true 10 scaled_scene_is 144 16 0 right \
  || fail "after the move to 144 DPI a step is not drawn in whole device pixels: $(differs "$work/scene.png" "$work/scaled.png") pixels differ"
stop
set_dpi 96
echo "wine_e2e: moved to 192, back to 96 and to 144 DPI, both windows lay themselves out as a start there would"
echo "wine_e2e: all passed"
