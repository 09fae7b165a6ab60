#!/usr/bin/env bash
# The Linux program installing many maps: the window answers meanwhile, the
# list and buttons greyed, "n of N" and a growing bar above Cancel, which has
# the focus; the pointer the arrow with a watch, the plain arrow over Cancel.
# Cancel by mouse, Escape, Space and Enter (and by mouse in a larger window,
# where it keeps to its corner) each stop the install with the box saying how
# many maps were installed, the Cache folder kept though emptying was ticked,
# no temporary file left, and the window usable again. The title bar's close
# stops the work and ends the program without a box; the menu's keys open
# nothing meanwhile. A short install shows no progress at all.
# Usage: fltk_progress.sh TORAVELL BUILD_DIR   (DPI=144: on a screen of 144 dots per inch)
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
DPI=${DPI:-96}
SHOTS=${DPI}dpi
if [ "$DPI" != 96 ]; then x_stop; x_start "$DPI"; fi
# A length of the 96-dpi design on this screen.
px() { echo $((($1 * DPI + 48) / 96)); }

MAPS=20000
make_many_maps "$MAPS"
# However fast the machine, an install lasts long enough to be watched and stopped.
export TORAVELL_TEST_PAUSE_PER_MAP_MS=1
(cd "$CACHE" && ls -A | sort) >"$WORK/cache-before"

# Places in the window, the design's numbers scaled; GROW_W and GROW_H: how
# much larger than designed the window is.
GROW_W=0 GROW_H=0
at() { echo $(($(px "$1") + GROW_W)) $((menu + $(px "$2") + GROW_H)); }   # a bottom-right control's point
bar_region() { echo "$(px 8)" $((menu + $(px 238) + GROW_H)) $(($(px 177) + GROW_W)) "$(px 28)"; }
green_share() { # the share of the bar's pixels in its green fill
  local x y w h
  read -r x y w h < <(bar_region)
  "$IM_IMPORT" -window "$main" -crop "${w}x${h}+$x+$y" +repage png:- |
    "$IM_CONVERT" png:- -fx 'g > 0.5 && r < 0.3 && b < 0.4 ? 1 : 0' -format '%[fx:mean]' info:
}
row_ink() { region_darkest "$main" "$(px 31)" $((menu + $(px $((24 + 2 + 16 * $1)) ) + 2)) "$(px 60)" "$(px 12)"; }
tickbox_ink() { region_darkest "$main" "$(px 28)" $((menu + $(px 216) + GROW_H)) "$(px 150)" "$(px 15)"; }
progress_shown() { is_below 0.001 "$(green_share)"; }
installed() { find "$CUSTOM" -name '*.ut3' | wc -l; }
stopped_text() { echo "Stopped: $1 maps were installed before it stopped.\\012The Cache folder was kept."; }

# After a stop: the box's count is what the custom maps folder holds, every
# cache file is where it was, and nothing but maps was left behind.
check_stopped() { # how
  local box n
  box=$(wait_window Toravell)
  n=$(installed)
  [ "$n" -gt 0 ] && [ "$n" -lt "$MAPS" ] || fail "$1: $n maps installed, expected some and not all"
  [ "$(box_text "$box")" = "$(stopped_text "$n")" ] || fail "$1: the box says \"$(box_text "$box")\""
  (cd "$CACHE" && ls -A | sort) | cmp -s - "$WORK/cache-before" || fail "$1: the Cache folder changed"
  [ -z "$(find "$CUSTOM" -mindepth 1 ! -name '*.ut3')" ] || fail "$1: left behind: $(find "$CUSTOM" ! -name '*.ut3')"
  note "$1: stopped after $n maps" >&2
  echo "$box"
}

start_app
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - $(px 329)))
xdotool mousemove --window "$main" "$(px 100)" $((menu + $(px 100))); sleep 0.2
arrow=$("$X_PROBE" cursor)
enabled_row=$(row_ink 1)
enabled_tickbox=$(tickbox_ink)

note "emptying ticked, every map ticked, installed: the progress shows"
click "$main" "$(px 14)" $((menu + $(px 224)))   # the tick box "Empty Cache folder after installing"
keys "$main" ctrl+a
click "$main" $(at 156 296)
eventually progress_shown || fail "no progress showed"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-progress-$SHOTS.png"
first=$(green_share)
is_below 0.35 "$(row_ink 1)" || fail "the list is not greyed while the work runs ($(row_ink 1), was $enabled_row)"
is_below 0.35 "$(tickbox_ink)" || fail "the tick box is not greyed while the work runs"
is_below "$(region_darkest "$main" "$(px 8)" $((menu + $(px 238))) "$(px 100)" "$(px 14)")" 0.2 ||
  fail "no \"n of N\" above the bar"
xdotool mousemove --window "$main" "$(px 100)" $((menu + $(px 100))); sleep 0.3
[ "$("$X_PROBE" cursor)" != "$arrow" ] || fail "the plain arrow over the window while the work runs"
xdotool mousemove --window "$main" $(at 220 252); sleep 0.3
[ "$("$X_PROBE" cursor)" = "$arrow" ] || fail "over Cancel the pointer is not the plain arrow"
sleep 0.5
is_below "$first" "$(green_share)" || fail "the bar did not grow ($first, then $(green_share))"
click "$main" $(at 220 252)
box=$(check_stopped "Cancel clicked")
screenshot "$main" "$BUILD_DIR/screenshot-fltk-stopped-$SHOTS.png"
keys "$box" Return
wait_no_window Toravell

note "afterwards the window is usable: no progress, the tick box enabled"
eventually eval '! progress_shown' || fail "the progress stayed after the stop"
is_below "$(tickbox_ink)" 0.2 || fail "the tick box stayed greyed after the stop"

# Each other way to Cancel, from a fresh custom maps folder: the focus is on
# Cancel, so Space and Enter press it; Escape presses it wherever the focus is.
# Before Escape, the menu's keys and a click on its title open nothing: the
# Configuration menu is greyed. Had one opened its loop, unseen, Escape would
# only close it and the install would run to its end.
popups() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }   # menus have no name
for way in Escape space Return; do
  find "$CUSTOM" -mindepth 1 -delete
  click "$main" $(at 156 296)
  eventually progress_shown || fail "$way: no progress showed"
  if [ "$way" = Escape ]; then
    before=$(popups)
    keys "$main" alt+c F10
    click "$main" "$(px 40)" $((menu / 2))
    [ "$(popups)" = "$before" ] || fail "a menu opened while the work runs"
  fi
  keys "$main" "$way"
  box=$(check_stopped "$way")
  keys "$box" Return
  wait_no_window Toravell
done

note "in a larger window the progress stretches and Cancel keeps to its corner"
read -r _ _ width height < <(window_box "$main")
GROW_W=$(px 160) GROW_H=$(px 80)
xdotool windowsize --sync "$main" $((width + GROW_W)) $((height + GROW_H))
sleep 0.5
find "$CUSTOM" -mindepth 1 -delete
click "$main" $(at 156 296)
eventually progress_shown || fail "no progress showed in the larger window"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-progress-larger-$SHOTS.png"
click "$main" $(at 220 252)
box=$(check_stopped "Cancel clicked in the larger window")
keys "$box" Return
wait_no_window Toravell

note "the title bar's close during the work stops it and ends the program, without a box"
find "$CUSTOM" -mindepth 1 -delete
click "$main" $(at 156 296)
eventually progress_shown || fail "no progress showed before the close"
keys "$main" alt+F4
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "the program ended with $APP_STATUS after the close"
[ -z "$(visible_window Toravell)" ] || fail "a box showed after the close"
n=$(installed)
[ "$n" -lt "$MAPS" ] || fail "the close did not stop the install"
(cd "$CACHE" && ls -A | sort) | cmp -s - "$WORK/cache-before" || fail "the close changed the Cache folder"
[ -z "$(find "$CUSTOM" -mindepth 1 ! -name '*.ut3')" ] || fail "the close left behind: $(find "$CUSTOM" ! -name '*.ut3')"
note "closed after $n maps"

note "a short install shows no progress at all"
rm -rf "$CACHE" "$CUSTOM"
make_cache_folder
start_app
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - $(px 329)))
GROW_W=0 GROW_H=0
keys "$main" ctrl+a
read -r _ shown < <("$X_PROBE" click-until-shown "$main" $(at 156 296) Toravell $(bar_region))
[ "$shown" = unchanged ] || fail "the short install showed progress"
box=$(expect_box "Successfully installed")
cmp -s "$CACHE/k1.uxx" "$CUSTOM/DM-Alpha.ut3" || fail "the short install did not install DM-Alpha"
keys "$box" Return
echo "1 passed, 0 failed"
