#!/usr/bin/env bash
# The Linux program with many maps to tick: installed maps greyed; Ctrl+A and
# the list's context menu (right click, Menu key, Shift+F10) tick all, none or
# the maps not installed, the install button following; after an install's box
# the focus is back on the list, so Space ticks rather than installs again; a
# name cut at the list's edge shows whole in a tooltip; Escape closes
# Configuration, whose folder field shows the end of a long path.
# Usage: fltk_tick_many.sh TORAVELL BUILD_DIR   (SHOTS=suffix: screenshots named so)
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_cache_folder
printf '[Cache]\r\nk1=DM-Alpha\r\nk2=CTF-Bravo\r\nk3=WAR-Charlie\r\nk4=VCTF-Containment_Facility_Remix_Final_v2b\r\n' \
  >"$CACHE/Cache.ini"
printf 'four\n' >"$CACHE/k4.uxx"
printf 'installed before\n' >"$CUSTOM/DM-Alpha.ut3"
DPI=${DPI:-96}
SHOTS=${SHOTS:-${DPI}dpi}
if [ "$DPI" != 96 ]; then x_stop; x_start "$DPI"; fi
# A length of the 96-dpi design on this screen.
px() { echo $((($1 * DPI + 48) / 96)); }

start_app
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - $(px 329)))
row_top() { echo $((menu + $(px $((24 + 2 + 16 * $1))))); }
ticked() { is_below "$(region_darkest "$main" "$(px 14)" $(($(row_top "$1") + $(px 4))) "$(px 9)" "$(px 8)")" 0.3; }
ticks() { local k out=""; for k in 0 1 2 3; do if ticked $k; then out+=1; else out+=0; fi; done; echo "$out"; }
install_shown() { ! is_below 0.9 "$(region_mean "$main" "$(px 128)" $((menu + $(px 272))) "$(px 57)" "$(px 49)")"; }
popups() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }   # menus and tooltips have no class
expect_ticks() { # WANT WHAT
  eventually [ "$(ticks)" = "$1" ] || fail "after $2 the ticks are $(ticks), expected $1"
  local want_button=0; [ "$1" != 0000 ] && want_button=1
  if [ $want_button = 1 ]; then eventually install_shown || fail "after $2 the install button is hidden"
  else eventually eval '! install_shown' || fail "after $2 the install button shows"; fi
}

note "an installed map is greyed, the others are not"
installed_ink=$(region_darkest "$main" "$(px 31)" $(($(row_top 0) + $(px 2))) "$(px 60)" "$(px 12)")
other_ink=$(region_darkest "$main" "$(px 31)" $(($(row_top 1) + $(px 2))) "$(px 60)" "$(px 12)")
is_below "$other_ink" 0.2 || fail "a map not installed is not drawn in black ($other_ink)"
# Greyed, yet at least 4.5 to 1 against the white: no lighter than 118 of 255.
is_below 0.35 "$installed_ink" && is_below "$installed_ink" 0.4628 ||
  fail "the installed map is not greyed readably ($installed_ink)"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-installed-marked-$SHOTS.png"

note "Ctrl+A ticks every map"
click "$main" "$(px 80)" $(($(row_top 1) + $(px 8)))   # CTF-Bravo ticked, and the list has the focus
expect_ticks 0100 "a click"
keys "$main" ctrl+a
expect_ticks 1111 "Ctrl+A"

note "each way to the context menu, and each of its items"
before=$(popups)
# way | keys after it opens | ticks afterwards
steps=(
  "right|Down Down Return|0000"
  "Menu|Down Return|1111"
  "shift+F10|Down Down Down Return|0111"
)
for step in "${steps[@]}"; do
  IFS='|' read -r way chosen want <<<"$step"
  if [ "$way" = right ]; then
    xdotool mousemove --window "$main" "$(px 100)" $(($(row_top 2) + $(px 8))); sleep 0.1; xdotool click 3; sleep 0.4
  else
    keys "$main" "$way"
  fi
  eventually [ "$(popups)" -gt "$before" ] || fail "$way opened no menu"
  [ "$way" = right ] && screenshot "$main" "$WORK/unused.png" &&
    "$IM_IMPORT" -window root -crop "$(px 420)x$(px 200)"+"$(window_box "$main" | awk '{print $1 "+" $2}')" +repage \
      "$BUILD_DIR/screenshot-fltk-context-menu-$SHOTS.png"
  # shellcheck disable=SC2086
  for k in $chosen; do xdotool key "$k"; sleep 0.15; done
  sleep 0.3
  expect_ticks "$want" "$way and $chosen"
done

note "after the install's box the focus is on the list: Space ticks, it does not install again"
click "$main" "$(px $((128 + 28)))" $((menu + $(px $((272 + 24)))))
box=$(expect_box "Successfully installed")
keys "$box" Return
wait_no_window Toravell
xdotool windowactivate --sync "$main" 2>/dev/null || true
keys "$main" space
sleep 0.8
[ -z "$(visible_window Toravell)" ] || fail "Space after the box installed again"
[ "$(ticks)" != 0111 ] || fail "Space after the box changed no tick"
cmp -s "$CACHE/k4.uxx" "$CUSTOM/VCTF-Containment_Facility_Remix_Final_v2b.ut3" || fail "the long-named map was not installed"

note "a name cut at the list's edge shows whole in a tooltip"
before=$(popups)
xdotool mousemove --window "$main" "$(px 60)" $(($(row_top 1) + $(px 8))); sleep 1.5
[ "$(popups)" = "$before" ] || fail "a name that fits has a tooltip"
xdotool mousemove --window "$main" "$(px 120)" $(($(row_top 3) + $(px 8))); sleep 0.2
xdotool mousemove --window "$main" "$(px 122)" $(($(row_top 3) + $(px 9))); sleep 1.5
eventually [ "$(popups)" -gt "$before" ] || fail "no tooltip for the cut name"
"$IM_IMPORT" -window root -crop "$(px 560)x$(px 200)"+"$(window_box "$main" | awk '{print $1 "+" $2}')" +repage \
  "$BUILD_DIR/screenshot-fltk-long-name-tooltip-$SHOTS.png"
xdotool mousemove 1000 700; sleep 0.3

note "Escape closes Configuration; its folder field shows the end of a long path"
click "$main" "$(px 40)" $((menu / 2))
click "$main" "$(px 40)" $((menu + $(px 12)))
config=$(wait_window Configuration)
screenshot "$config" "$BUILD_DIR/screenshot-fltk-folder-field-end-$SHOTS.png"
region_shot "$config" "$(px 8)" "$(px 2)" "$(px 380)" "$(px 20)" "$WORK/field-a.png"
keys "$config" Escape
wait_no_window Configuration
[ -z "$(visible_window Toravell)" ] || fail "Escape showed a box"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=""

# The same end after another start: the field shows the same pixels, which
# it would not if it showed the path's start.
middle="My Games/Unreal Tournament 3/$(printf 'x%.0s' $(seq 30))/UTGame/Published/CookedPC/CustomMaps"
long_a="$WORK/aaaa/$middle"
long_b="$WORK/bbbb/$middle"
for which in a b; do
  var=long_$which
  printf '%s\r\n' "${!var}" >"$CACHE/quillane.zq"
  start_app
  main=$(wait_window "Quorbel by Pellam")
  click "$main" "$(px 40)" $((menu / 2))
  click "$main" "$(px 40)" $((menu + $(px 12)))
  config=$(wait_window Configuration)
  region_shot "$config" "$(px 8)" "$(px 2)" "$(px 380)" "$(px 20)" "$WORK/field-$which.png"
  [ $which = a ] && screenshot "$config" "$BUILD_DIR/screenshot-fltk-folder-field-end-$SHOTS.png"
  keys "$config" Escape
  wait_no_window Configuration
  kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=""
done
same_picture "$WORK/field-a.png" "$WORK/field-b.png" || fail "the folder field does not show the path's end"
echo "1 passed, 0 failed"
