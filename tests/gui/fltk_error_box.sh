#!/usr/bin/env bash
# The Linux program's error box: its text can be selected with the mouse or
# the keyboard and copied, and the box keeps its look and its OK button.
# Usage: fltk_error_box.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_cache_folder
rm "$CACHE/k1.uxx"   # DM-Alpha cannot be installed

start_app
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - 329))
click "$main" 80 $((menu + 24 + 2 + 8))            # tick DM-Alpha
click "$main" $((128 + 28)) $((menu + 272 + 24))   # install
box=$(wait_window Toravell)
expected=$'This map was not installed:\nDM-Alpha: No such file or directory.'
shown=$(printf '%b' "$(box_text "$box")")   # xprop writes a line end as \012
[ "$shown" = "$expected" ] || fail "the error box says \"$shown\""

note "the box opens centred over the main window, within the screen"
read -r main_x main_y main_w main_h < <(window_box "$main")
read -r box_x box_y box_w box_h < <(window_box "$box")
read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')
centred() {  # centred POSITION SIZE OWNER_POSITION OWNER_SIZE SCREEN_SIZE
  local want=$(($3 + ($4 - $2) / 2))
  [ "$want" -gt $(($5 - $2)) ] && want=$(($5 - $2))
  [ "$want" -lt 0 ] && want=0
  [ $(($1 - want)) -le 2 ] && [ $((want - $1)) -le 2 ]
}
centred "$box_x" "$box_w" "$main_x" "$main_w" "$screen_w" && centred "$box_y" "$box_h" "$main_y" "$main_h" "$screen_h" ||
  fail "the box at $box_x,$box_y (${box_w}x$box_h) is not centred over the main window at $main_x,$main_y (${main_w}x$main_h)"

note "the look: the error sign on the left, the text, OK"
is_below "$(region_darkest "$box" 18 18 32 32)" 0.6 || fail "no error sign"
is_below "$(region_darkest "$box" 60 18 200 30)" 0.3 || fail "no text beside the sign"
screenshot "$box" "$BUILD_DIR/screenshot-fltk-error-box.png"

note "the text is selected and copied by keyboard and by mouse"
# way | selection read | what it holds: all the text, or its first line
ways=(
  "click, Ctrl+A, Ctrl+C|CLIPBOARD|all"
  "drag over the first line|PRIMARY|first"
)
for way in "${ways[@]}"; do
  IFS='|' read -r how selection part <<<"$way"
  if [ "$part" = all ]; then want=$expected; else want=${expected%%$'\n'*}; fi
  case $how in
    click*)
      click "$box" 70 25
      keys "$box" ctrl+a ctrl+c
      ;;
    drag*)
      click "$box" 64 24   # a click in the text drops the old selection
      xdotool mousemove --window "$box" 62 24 mousedown 1
      sleep 0.1
      xdotool mousemove --window "$box" 250 24
      sleep 0.1
      xdotool mousemove --window "$box" "$((box_w - 20))" 24 mouseup 1
      sleep 0.3
      ;;
  esac
  got=$("$X_PROBE" selection "$selection") || fail "after \"$how\" nothing is in $selection"
  [ "$got" = "$want" ] || fail "after \"$how\" $selection holds \"$got\", expected \"$want\""
done

note "Enter still closes the box, with the focus on its text"
keys "$box" Return
wait_no_window Toravell
[ -n "$(visible_window "Quorbel by Pellam")" ] || fail "the main window went with the box"
keys "$main" alt+F4
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
[ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"
echo "1 passed, 0 failed"
