#!/usr/bin/env bash
# A whole session with the Linux program, by mouse and keyboard under Xvfb and
# openbox: tick maps (mouse and keyboard), install, open and close the
# Configuration window, empty the Cache folder, close the program.
# Usage: fltk_main_session.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_cache_folder
# A short silent WAV: the chime plays the working folder's chimes.wav when there is one.
{ printf 'RIFF\x54\x01\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00'
  printf 'data\x30\x01\x00\x00'; head -c 304 /dev/zero | tr '\0' '\200'; } >"$CACHE/chimes.wav"

start_app
main=$(wait_window "Quorbel by Pellam")
[ -z "$(visible_window Toravell)" ] || fail "a box showed at start-up with both files present"
# FLTK puts the menu bar inside the window, above the designed client area.
menu=$(($(client_height "$main") - 329))
[ "$menu" -gt 10 ] || fail "no room for the menu bar: client height $(client_height "$main")"

note "the title bar asks for system menu, minimise, maximise and close and a frame to resize; the window manager maximises it, the controls follow their anchors, and it is restored"
hints=$(xprop -id "$main" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
[ "$hints" = "0x3, 0x3e, 0x7e, 0x0, 0x0" ] || fail "the main window asks for these title-bar buttons: $hints"
read -r _ _ width height < <(window_box "$main")
[ "${width}x$height" = "257x$((329 + menu))" ] || fail "the main window is ${width}x$height"
region_shot "$main" 0 0 "$width" "$height" "$WORK/unmaximised.png"
region_shot "$main" 192 $((menu + 272)) 57 49 "$WORK/empty_designed.png"
is_below "$(region_mean "$main" 192 $((menu + 272)) 57 49)" 0.9 || fail "no button where the Empty Cache folder button is designed"
"$X_PROBE" maximize "$main"
for _ in $(seq 50); do
  read -r _ _ big_width big_height < <(window_box "$main")
  [ "$big_width" -gt "$width" ] && break
  sleep 0.1
done
[ "$big_width" -gt "$width" ] && [ "$big_height" -gt "$height" ] ||
  fail "maximised by the window manager, the main window stays ${big_width}x$big_height"
sleep 0.3  # laid out and drawn
grow_x=$((big_width - width)) grow_y=$((big_height - height))
region_shot "$main" 0 0 "$big_width" "$big_height" "$BUILD_DIR/fltk_main_maximised.png"
# Anchored to the bottom right corner, the Empty Cache folder button moved with it.
region_shot "$main" $((192 + grow_x)) $((menu + 272 + grow_y)) 57 49 "$WORK/empty_maximised.png"
same_picture "$WORK/empty_designed.png" "$WORK/empty_maximised.png" ||
  fail "maximised, the Empty Cache folder button is not in the bottom right corner"
"$X_PROBE" restore "$main"
for _ in $(seq 50); do
  read -r _ _ w h < <(window_box "$main")
  [ "${w}x$h" = "${width}x$height" ] && break
  sleep 0.1
done
[ "${w}x$h" = "${width}x$height" ] || fail "restored, the main window is ${w}x$h"
sleep 0.3
region_shot "$main" 0 0 "$width" "$height" "$WORK/restored.png"
same_picture "$WORK/unmaximised.png" "$WORK/restored.png" || fail "restored, the main window does not look as before"

# Places in the main window, from its design (the group box sits at the client area's origin).
row_y() { echo $((menu + 24 + 2 + 16 * $1 + 8)); }   # the middle of map row $1
install_shown() { is_below "$(region_mean "$main" 128 $((menu + 272)) 57 49)" 0.9; }
install_is() { if install_shown; then [ "$1" = shown ]; else [ "$1" = hidden ]; fi; }
ticked() { is_below "$(region_darkest "$main" 15 $((menu + 24 + 2 + 16 * $1 + 3)) 9 8)" 0.5; }
ticks() { local k; for k in 0 1 2; do if ticked $k; then printf T; else printf F; fi; done; }
ticks_are() { [ "$(ticks)" = "$1" ]; }
# expect_ticks TFT: the ticks of the three map rows, as seen on the screen.
expect_ticks() { eventually ticks_are "$1" || fail "the rows' ticks are $(ticks), expected $1"; }

note "tick and untick maps with the mouse: the install button follows"
# action | install button afterwards | ticks afterwards
steps=(
  "none|hidden|FFF"
  "row 0|shown|TFF"
  "row 0|hidden|FFF"
  "row 0|shown|TFF"
  "row 1|shown|TTF"
)
for step in "${steps[@]}"; do
  IFS='|' read -r action button ticks <<<"$step"
  case $action in
    none) ;;
    row*) click "$main" 80 "$(row_y "${action#row }")" ;;
  esac
  eventually install_is "$button" || fail "after \"$action\" the install button is not $button"
  expect_ticks "$ticks"
done

note "tick the third map with the keyboard: Tab round to the list, End, Space"
# From the list, in the order of the layout: tick box, close, install, empty
# cache, and the list again; the hidden edits and the hidden key list take no focus.
keys "$main" Tab Tab Tab Tab Tab End space
expect_ticks TTT
eventually install_is shown || fail "the install button went away after a keyboard tick"

note "untick the second map again"
click "$main" 80 "$(row_y 1)"
expect_ticks TFT
eventually install_is shown || fail "the install button went away with two maps still ticked"

note "Escape does not close the main window"
keys "$main" Escape
sleep 0.5
[ -n "$(visible_window "Quorbel by Pellam")" ] || fail "Escape closed the main window"

note "install: the ticked maps, and only they, arrive"
click "$main" $((128 + 28)) $((menu + 272 + 24))
box=$(expect_box "Successfully installed")
keys "$box" Return
wait_no_window Toravell
cmp -s "$CACHE/k1.uxx" "$CUSTOM/DM-Alpha.ut3" || fail "DM-Alpha.ut3 is missing or differs from k1.uxx"
cmp -s "$CACHE/k3.uxx" "$CUSTOM/WAR-Charlie.ut3" || fail "WAR-Charlie.ut3 is missing or differs from k3.uxx"
installed=$(cd "$CUSTOM" && ls | tr '\n' ' ')
[ "$installed" = "DM-Alpha.ut3 WAR-Charlie.ut3 " ] || fail "the custom maps folder holds: $installed"
for f in Cache.ini k1.uxx k2.uxx k3.uxx; do
  [ -f "$CACHE/$f" ] || fail "$f went, though emptying after install was not ticked"
done
expect_ticks TFT
screenshot "$main" "$BUILD_DIR/screenshot-fltk-main.png"

open_configuration() {
  click "$main" 40 $((menu / 2))
  click "$main" 40 $((menu + 12))
  wait_window Configuration
}

note "the Configuration window's tab order is its design's, not its stacking order"
# Change (first to take focus: the folder field is disabled), the help text,
# save, schedule, close: Space on the fifth presses the close button. In
# stacking order it would be the save button.
config=$(open_configuration)
keys "$config" Tab Tab Tab Tab space
wait_no_window Configuration
[ -z "$(visible_window Toravell)" ] || fail "a box showed: Tab did not reach the close button"

note "Configuration > Options by mouse: a modal window over the main one"
config=$(open_configuration)
transient=$(xprop -id "$config" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ "$((transient))" = "$((main))" ] || fail "the Configuration window is not transient for the main window"
xprop -id "$config" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the Configuration window is not modal"
# Move only: no close, minimise or maximise box (openbox keeps its buttons anyway).
hints=$(xprop -id "$config" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
[ "$hints" = "0x3, 0x4, 0xa, 0x0, 0x0" ] || fail "the Configuration window asks for title-bar buttons: $hints"
click "$main" 80 "$(row_y 1)"   # the main window takes no input meanwhile
screenshot "$config" "$BUILD_DIR/screenshot-fltk-config.png"
click "$config" $((8 + 28)) $((328 + 24))   # its close button, the exit picture
wait_no_window Configuration
config=$(open_configuration)
keys "$config" Escape   # as the close button does
wait_no_window Configuration
[ -n "$(visible_window "Quorbel by Pellam")" ] || fail "closing the Configuration window closed the main window"
expect_ticks TFT

note "empty the Cache folder with its button"
click "$main" $((192 + 28)) $((menu + 272 + 24))
box=$(expect_box "Cache Folder Emptied!\012Deleted because installed: 2, moved to the trash: 2, kept: 0.")
read -r _ _ box_w box_h < <(window_box "$box")
click "$box" $((box_w - 52)) $((box_h - 22))   # its OK button
wait_no_window Toravell
left=$(cd "$CACHE" && ls | tr '\n' ' ')
[ "$left" = "chimes.wav quillane.zq readme.txt " ] || fail "the Cache folder holds: $left"
[ -f "$CUSTOM/DM-Alpha.ut3" ] && [ -f "$CUSTOM/WAR-Charlie.ut3" ] || fail "emptying the cache touched the installed maps"
eventually install_is hidden || fail "the install button stayed with the Cache folder empty"
# The one row "No maps in your Cache", greyed: dark enough to be text, not black.
greyed_row() {
  local darkest
  darkest=$(region_darkest "$main" 30 $((menu + 24 + 2)) 150 16)
  is_below "$darkest" 0.9 && is_below 0.3 "$darkest"
}
eventually greyed_row || fail "the emptied list does not show a greyed row"

note "the picture buttons have tooltips"
read -r wx wy _ _ < <(window_box "$main")
below_pointer() {  # below_pointer X FILE: what lies just under a pointer over the buttons
  "$IM_IMPORT" -window root -crop "300x80+$((wx + $1 - 150))+$((wy + menu + 272 + 24 + 6))" +repage "$2"
}
# button's middle | tooltip
tips=("$((192 + 28))|yes" "$((8 + 28))|yes")
for tip in "${tips[@]}"; do
  IFS='|' read -r x want <<<"$tip"
  xdotool mousemove --window "$main" 120 $((menu + 120))
  sleep 0.5
  below_pointer "$x" "$WORK/before.png"
  xdotool mousemove --window "$main" "$x" $((menu + 272 + 24))
  sleep 2
  below_pointer "$x" "$WORK/after.png"
  changed=$("$IM_COMPARE" -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
  if [ "${changed%%.*}" -gt 300 ]; then got=yes; else got=no; fi
  [ "$got" = "$want" ] || fail "over the button at x=$x a tooltip showed: $got, expected $want ($changed pixels changed)"
  [ "$want" = no ] || cp "$WORK/after.png" "$WORK/tooltip.png"
done
xdotool mousemove --window "$main" 120 $((menu + 120))

note "the close button ends the program with exit code 0"
click "$main" $((8 + 28)) $((menu + 272 + 24))
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
[ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"
echo "1 passed, 0 failed"
