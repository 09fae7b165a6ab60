#!/usr/bin/env bash
# The Windows program with many maps to tick, under Wine, by real input:
# installed maps greyed; Ctrl+A and the list's context menu (right click, the
# Menu key, Shift+F10) tick all, none or the maps not installed, the install
# button following; after an install's box the focus is back on the list; a
# name cut at the list's edge shows whole in a tooltip; Escape closes
# Configuration, whose folder field shows the end of a long path.
# Usage: win32_tick_many.sh TORAVELL_EXE BUILD_DIR PROBE_EXE   (SHOTS=suffix of the screenshots)
source "$(dirname "$0")/win32_lib.sh"
SHOTS=${SHOTS:-${LOG_PIXELS}dpi}

start_display
prepare_prefix
make_cache_folder
printf '[Cache]\r\nk1=DM-Alpha\r\nk2=CTF-Bravo\r\nk3=WAR-Charlie\r\nk5=VCTF-Containment_Facility_Remix_Final_v2b\r\n' \
  >"$CACHE/Cache.ini"
printf 'five' >"$CACHE/k5.uxx"
mkdir -p "$CUSTOM_MAPS"
printf 'installed before' >"$CUSTOM_MAPS/DM-Alpha.ut3"
start_toravell
window_rect "$MAIN" >/dev/null
sleep 1

ticks() { map_items | cut -f1 | tr -d '\n'; }
darkest() { # left top right bottom
  import -window root "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -colorspace Gray -format '%[fx:minima]' info:
}
row_ink() { # item: the darkest pixel of its text
  local l t r b
  read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" "$1")
  darkest $((l + 26 * LOG_PIXELS / 96)) $((t + 2)) $((l + 90 * LOG_PIXELS / 96)) $((b - 2))
}
expect_ticks() { # want what
  local got
  for _ in $(seq 20); do got=$(ticks); [ "$got" = "$1" ] && break; sleep 0.1; done
  expect_eq "$2: the ticks" "$got" "$1"
  local shown=1; [ "$1" = 0000 ] && shown=0
  expect_eq "$2: the install button" "$(control_state "$MAIN" "$INSTALL_BUTTON" | cut -d' ' -f1)" "$shown"
}

awk -v a="$(row_ink 1)" 'BEGIN { exit !(a < 0.2) }' || fail "a map not installed is not drawn in black"
# Greyed, yet at least 4.5 to 1 against the white: no lighter than 118 of 255.
awk -v a="$(row_ink 0)" 'BEGIN { exit !(a > 0.35 && a <= 118 / 255) }' ||
  fail "the installed map is not greyed readably ($(row_ink 0))"
log "ok: the installed map is greyed"
screenshot "$MAIN" "$BUILD/screenshot-win32-installed-marked-$SHOTS.png"

read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 1)
click_at $((l + 60 * LOG_PIXELS / 96)) $(((t + b) / 2))   # the list takes the focus; no tick
expect_ticks 0000 "a click on a name"
key ctrl+a
expect_ticks 1111 "Ctrl+A"

# way | keys in the menu | ticks afterwards
steps=(
  "right|Down Down Return|0000"
  "Menu|Down Return|1111"
  "shift+F10|Down Down Down Return|0111"
)
for step in "${steps[@]}"; do
  IFS='|' read -r way chosen want <<<"$step"
  if [ "$way" = right ]; then
    read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 2)
    xdotool mousemove $((l + 60 * LOG_PIXELS / 96)) $(((t + b) / 2)) click 3
  else
    xdotool key "$way"
  fi
  read -r pl pt pr pb < <(probe popup 5) || true
  [ -n "${pb:-}" ] || fail "$way opened no menu"
  if [ "$way" = right ]; then
    read -r ml mt mr mb < <(window_rect "$MAIN")
    sleep 0.5
    import -window root "$WORK/screen.png"
    convert "$WORK/screen.png" -crop "$((pr - ml + 10))x$((mb - mt))+$ml+$mt" +repage \
      "$BUILD/screenshot-win32-context-menu-$SHOTS.png"
  fi
  # shellcheck disable=SC2086
  key $chosen
  expect_ticks "$want" "$way, $chosen"
done

click_control "$MAIN" "$INSTALL_BUTTON"
expect_box_text "the install's box" "Successfully installed"
key Return
wait_gone "$BOX"
sleep 0.3
expect_eq "the focus after the box" "$(probe focus "$MAIN")" "$MAP_LIST"
[ -f "$CUSTOM_MAPS/VCTF-Containment_Facility_Remix_Final_v2b.ut3" ] || fail "the long-named map was not installed"

read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 3)
xdotool mousemove $((l + 100)) $(((t + b) / 2)); sleep 0.2
xdotool mousemove $((l + 102)) $(((t + b) / 2 + 1))
tip=$(probe tooltip 5) || fail "no tooltip for the cut name"
sleep 0.5
read -r ml mt mr mb < <(window_rect "$MAIN")
import -window root "$WORK/screen.png"
convert "$WORK/screen.png" -crop "$((mr - ml + 200))x$((mb - mt))+$ml+$mt" +repage \
  "$BUILD/screenshot-win32-long-name-tooltip-$SHOTS.png"
log "tooltip: $tip"
xdotool mousemove 5 5; sleep 0.3

# The Configuration window: a long folder shows its end; Escape closes it.
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
long='Z:\My Games\Unreal Tournament 3 with a long name of its own\UTGame\Published\CookedPC\CustomMaps'
printf '%s\r\n' "$long" >"$CACHE/quillane.zq"
start_toravell
window_rect "$MAIN" >/dev/null
open_options
field=$(probe texts "$CONFIG" | grep -E '^(\.\.\.|Z:)' | head -n1)
case $field in
  ...*'\CookedPC\CustomMaps') log "ok: the folder field shows [$field]" ;;
  *) fail "the folder field shows [$field], not the end of $long" ;;
esac
screenshot "$CONFIG" "$BUILD/screenshot-win32-folder-field-end-$SHOTS.png"
read -r l t r b < <(control_rect "$CONFIG" "$CONFIG_FOLDER_FIELD")
xdotool mousemove $((l + 50)) $(((t + b) / 2)); sleep 0.2; xdotool mousemove $((l + 52)) $(((t + b) / 2))
tip=$(probe tooltip 5) || fail "no tooltip on the folder field"
expect_eq "the folder field's tooltip" "$tip" "$long"
xdotool mousemove 5 5
key Escape
wait_gone "$CONFIG"
log "ok: Escape closed Configuration"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "passed"
