#!/usr/bin/env bash
# Installing two of three maps with real mouse and keyboard input on the Windows
# build under Wine: tick boxes by mouse and by Space, the install button, the
# "Successfully installed" box over a disabled main window, the files written,
# the tick box's caption in the form's font, the tooltips, then the close button
# and the exit code.
# Usage: win32_install.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

start_display
prepare_prefix
make_cache_folder
start_toravell
window_rect "$MAIN" >/dev/null
log "main window shown"

expect_eq "map list at start" "$(map_items)" "$(printf '0\tDM-Alpha\n0\tCTF-Bravo\n0\tWAR-Charlie')"
expect_eq "install button at start (shown enabled)" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "0 1"

# Each step: what the user does, then the ticks and the install button it leads to.
# A click on a tick box ticks; a click on a map's name only selects it; Space
# ticks the selected map.
map_name() { # item
  local l t r b
  read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" "$1")
  click_at $((l + 60)) $(((t + b) / 2))
}
steps=(
  "tick_box 0|1 0 0|1 1"
  "map_name 1|1 0 0|1 1"
  "key Down|1 0 0|1 1"
  "key space|1 0 1|1 1"
  "key space|1 0 0|1 1"
  "tick_box 0|0 0 0|0 1"
  "tick_box 0|1 0 0|1 1"
  "key End|1 0 0|1 1"
  "key space|1 0 1|1 1"
)
for step in "${steps[@]}"; do
  IFS='|' read -r action ticks button <<<"$step"
  $action
  expect_eq "ticks after $action" "$(map_items | cut -f1 | tr '\n' ' ' | sed 's/ $//')" "$ticks"
  expect_eq "install button after $action" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "$button"
done

click_control "$MAIN" "$INSTALL_BUTTON"
window_rect "$BOX" >/dev/null
expect_box_text "box after installing" 'Successfully installed'
expect_eq "box shows an icon" "$(probe boxicon "$BOX")" "0"
expect_eq "main window takes input while the box shows" "$(probe enabled "$MAIN")" "0"
click_control "$BOX" "$OK_BUTTON"
wait_gone "$BOX"
expect_eq "main window takes input after the box" "$(probe enabled "$MAIN")" "1"

# The installed maps are byte copies of their cache files; the third stays out.
expect_eq "custom maps folder" "$(cd "$CUSTOM_MAPS" && ls | tr '\n' ' ')" "DM-Alpha.ut3 WAR-Charlie.ut3 "
cmp "$CACHE/k1.uxx" "$CUSTOM_MAPS/DM-Alpha.ut3" || fail "DM-Alpha.ut3 differs from k1.uxx"
cmp "$CACHE/k3.uxx" "$CUSTOM_MAPS/WAR-Charlie.ut3" || fail "WAR-Charlie.ut3 differs from k3.uxx"
log "ok: the two ticked maps are installed with their contents"
expect_eq "Cache folder kept (option not ticked)" "$(cd "$CACHE" && ls | tr '\n' ' ')" \
  "Cache.ini k1.uxx k2.uxx k3.uxx k4.uxx quillane.zq "

screenshot "$MAIN" "$BUILD/screenshot-win32-main.png"
expect_bold_caption

# Tooltips: every picture button has one; the list, whose names fit, none.
# The pointer rests on each in turn.
tips=(
  "$EMPTY_CACHE_BUTTON|Empties Cache folder"
  "$CLOSE_BUTTON|Close Toravell"
  "$INSTALL_BUTTON|Install the ticked maps"
  "$MAP_LIST|"
)
for row in "${tips[@]}"; do
  IFS='|' read -r id want <<<"$row"
  read -r l t r b < <(control_rect "$MAIN" "$id")
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
  got=$(probe tooltip 3 2>/dev/null || true)
  expect_eq "tooltip of control $id" "$got" "$want"
  xdotool mousemove 5 5
  sleep 0.5
done

click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "PASS"
