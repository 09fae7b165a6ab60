#!/usr/bin/env bash
# The Linux program by keyboard alone: the menu opens with F10, with Alt, and
# with its automatic mnemonic Alt+C, which shows underlined while Alt is used;
# Enter presses the focused button, as Space does; Tab follows the layout in
# both windows, and Ctrl+A ticks every map wherever the focus is.
# Usage: fltk_keyboard.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_cache_folder

start_app
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - 329))
bar_shot() { region_shot "$main" 0 0 120 "$menu" "$1"; }
bar_is() { bar_shot "$WORK/bar-now.png"; same_picture "$WORK/bar-$1.png" "$WORK/bar-now.png"; }
bar_shot "$WORK/bar-plain.png"

note "the mnemonic shows underlined only while Alt is down or the menu is open by keyboard"
xdotool windowactivate --sync "$main"
xdotool keydown alt
sleep 0.5
bar_shot "$WORK/bar-marked.png"
same_picture "$WORK/bar-plain.png" "$WORK/bar-marked.png" && fail "holding Alt shows no mnemonic on the menu bar"
# Alt let go alone opens the first menu over the bar; Escape closes it unmarked.
xdotool keyup alt
sleep 0.5
bar_shot "$WORK/bar-open.png"
cp "$WORK/bar-marked.png" "$BUILD_DIR/screenshot-fltk-menu-alt.png"
"$IM_IMPORT" -window root -crop 300x120+"$(window_box "$main" | awk '{print $1 "+" $2}')" +repage \
  "$BUILD_DIR/screenshot-fltk-menu-open.png"
same_picture "$WORK/bar-plain.png" "$WORK/bar-open.png" && fail "Alt let go alone opened no menu"
keys "$main" Escape
eventually bar_is plain || fail "the mnemonic stayed after the menu closed"
[ -z "$(visible_window Configuration)" ] || fail "Escape in the menu chose an item"

note "Enter presses the focused button"
# Shown the first time, the Configuration window's focus is on Change (its
# folder field is disabled); top to bottom, Tab then reaches the help text,
# Save, the schedule button and the close button.
click "$main" 40 $((menu / 2))
click "$main" 40 $((menu + 12))
config=$(wait_window Configuration)
keys "$config" Tab Tab Tab Tab Return
wait_no_window Configuration
[ -z "$(visible_window Toravell)" ] || fail "Tab four times and Return pressed another button than close"

note "each way to the menu by keyboard reaches Configuration > Options"
ways=(
  "alt+c Return"
  "F10 Down Return"
  "F10 Return Return"
  "alt Down Return"
)
for way in "${ways[@]}"; do
  # shellcheck disable=SC2086
  keys "$main" $way
  config=$(wait_window Configuration)
  click "$config" $((8 + 28)) $((328 + 24))   # its close button
  wait_no_window Configuration
  eventually bar_is plain || fail "after \"$way\" the mnemonic stayed on the menu bar"
done

note "Tab follows the layout; Ctrl+A ticks every map from a button"
ticked() { is_below "$(region_darkest "$main" 14 $((menu + 24 + 2 + 16 * $1 + 4)) 9 8)" 0.3; }
click "$main" 80 $((menu + 24 + 2 + 8))   # DM-Alpha ticked: the install button shows
eventually ticked 0 || fail "a click ticked no map"
# The list, the tick box, Exit, Install: Return there installs.
keys "$main" Tab Tab Tab Return
box=$(expect_box "Successfully installed")
keys "$box" Return
wait_no_window Toravell
[ -f "$CUSTOM/DM-Alpha.ut3" ] || fail "Tab three times from the list did not reach Install"
# The focus is back on the list: the tick box, then Exit; Ctrl+A there.
keys "$main" Tab Tab ctrl+a
eventually eval 'ticked 1 && ticked 2' || fail "Ctrl+A with the focus on Exit ticked no map"
[ -n "$(visible_window "Quorbel by Pellam")" ] || fail "Ctrl+A closed the window"

note "Enter presses the main window's focused close button"
keys "$main" Return
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
[ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"
echo "1 passed, 0 failed"
