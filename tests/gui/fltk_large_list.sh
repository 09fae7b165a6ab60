#!/usr/bin/env bash
# The Linux program with a Cache.ini of 100,000 lines (33,333 maps): the list
# scrolls by keyboard, scroll bar and wheel, ticks by mouse and Space at its
# far end, shows its focus rectangle, and installs exactly the maps whose
# ticks it shows. (How fast it does so is measured by bench/gui_scale_fltk.sh.)
# Usage: fltk_large_list.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_large_cache_folder
for n in 4 33332 33333; do printf 'map %d\n' "$n" >"$CACHE/$(large_cache_key "$n").uxx"; done

start_app
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - 329))
ROWS=11   # whole rows in the list's 185 pixels, 16 each, inside its frame
row_top() { echo $((menu + 24 + 2 + 16 * $1)); }   # the top of shown row $1
ticked() { is_below "$(region_darkest "$main" 15 $(($(row_top "$1") + 3)) 9 8)" 0.5; }
ticks() { local k; for ((k = 0; k < ROWS; k++)); do if ticked $k; then printf T; else printf F; fi; done; }
ticks_are() { [ "$(ticks)" = "$1" ]; }
expect_ticks() { eventually ticks_are "$1" || fail "after $2 the shown ticks are $(ticks), expected $1"; }
# The dotted focus rectangle's right side, past any map's name.
focus_on() { is_below "$(region_darkest "$main" 200 "$(row_top "$1")" 40 16)" 0.6; }
install_shown() { is_below "$(region_mean "$main" 128 $((menu + 272)) 57 49)" 0.9; }

note "the first maps show, unticked, with a scroll bar"
expect_ticks FFFFFFFFFFF "start-up"
is_below "$(region_mean "$main" $((8 + 241 - 17)) $((menu + 40)) 13 150)" 0.95 || fail "no scroll bar beside the list"

note "keys, clicks and the wheel: the ticks shown follow"
# The list has the focus at start; each step: what is done | the ticks shown after it.
steps=(
  "key End space|FFFFFFFFFFT"        # the last map, DM-Map33333, at the bottom
  "click 9|FFFFFFFFFTT"              # DM-Map33332 above it
  "key Home|FFFFFFFFFFF"
  "click 3|FFFTFFFFFFF"              # DM-Map00004
  "wheel down|TFFFFFFFFFF"           # three rows a notch
  "wheel up|FFFTFFFFFFF"
  "key Page_Down space|TFFFFFFFFFT"  # a page is the rows shown less one
  "key space|TFFFFFFFFFF"
  "key Page_Down Page_Down|FFFFFFFFFFF"
  "key End|FFFFFFFFFTT"
)
for step in "${steps[@]}"; do
  IFS='|' read -r action want <<<"$step"
  read -r kind args <<<"$action"
  case $kind in
    # shellcheck disable=SC2086
    key) keys "$main" $args ;;
    click) click "$main" 80 $(($(row_top "$args") + 8)) ;;
    wheel)
      xdotool mousemove --window "$main" 80 $((menu + 100))
      if [ "$args" = down ]; then xdotool click 5; else xdotool click 4; fi
      sleep 0.3
      ;;
  esac
  expect_ticks "$want" "\"$action\""
done
eventually install_shown || fail "three maps ticked and no install button"

note "the focus rectangle marks the current row"
click "$main" 80 $(($(row_top 9) + 8))
click "$main" 80 $(($(row_top 9) + 8))
expect_ticks FFFFFFFFFTT "a click there and back"
eventually focus_on 9 || fail "no focus rectangle on the clicked row"
focus_on 7 && fail "a focus rectangle on a row not current"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-large-list.png"

note "install: the three ticked maps, and only they, arrive"
click "$main" $((128 + 28)) $((menu + 272 + 24))
box=$(expect_box "Successfully installed")
keys "$box" Return
wait_no_window Toravell
for n in 4 33332 33333; do
  map=$(printf 'DM-Map%05d.ut3' "$n")
  cmp -s "$CACHE/$(large_cache_key "$n").uxx" "$CUSTOM/$map" || fail "$map is missing or differs"
done
installed=$(cd "$CUSTOM" && ls | tr '\n' ' ')
[ "$installed" = "DM-Map00004.ut3 DM-Map33332.ut3 DM-Map33333.ut3 " ] || fail "the custom maps folder holds: $installed"

keys "$main" alt+F4
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
[ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"
echo "1 passed, 0 failed"
