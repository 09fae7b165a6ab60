#!/usr/bin/env bash
# Emptying the Cache folder on the Windows build under Wine, by real input, both
# ways: the empty-cache button, and installing with the tick box "Empty Cache
# folder after installing" ticked (its tick reaches the program only through the
# front end). Each time the box, the files gone, and the map list shown disabled
# with its one greyed item.
# Usage: win32_empty.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

empty_by_button() {
  click_control "$MAIN" "$EMPTY_CACHE_BUTTON"
  BOX_TEXT="Cache Folder Emptied!"
  INSTALLED=""
}
empty_after_install() {
  local l t r b
  read -r l t r b < <(control_rect "$MAIN" "$EMPTY_AFTER_INSTALL")
  click_at $((l + 7)) $(((t + b) / 2))
  tick_box 0
  click_control "$MAIN" "$INSTALL_BUTTON"
  BOX_TEXT="Successfully installed"
  INSTALLED="DM-Alpha.ut3 "
}

start_display
prepare_prefix
for way in empty_by_button empty_after_install; do
  log "--- $way"
  make_cache_folder
  printf 'not the cache' >"$CACHE/notes.txt"
  start_toravell
  window_rect "$MAIN" >/dev/null
  expect_eq "map list (shown enabled)" "$(control_state "$MAIN" "$MAP_LIST")" "1 1"

  $way
  window_rect "$BOX" >/dev/null
  expect_box_text "box" "$BOX_TEXT"
  key Return
  wait_gone "$BOX"

  expect_eq "Cache folder" "$(cd "$CACHE" && ls | tr '\n' ' ')" "notes.txt quillane.zq "
  expect_eq "custom maps folder" "$(ls "$CUSTOM_MAPS" 2>/dev/null | tr '\n' ' ')" "$INSTALLED"
  expect_eq "map list items" "$(map_items)" "$(printf '0\tNo maps in your Cache')"
  expect_eq "map list (shown enabled)" "$(control_state "$MAIN" "$MAP_LIST")" "1 0"
  expect_eq "install button (shown enabled)" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "0 1"
  screenshot "$MAIN" "$BUILD/screenshot-win32-emptied.png"

  # A click on the disabled list changes nothing.
  tick_box 0
  expect_eq "map list items after a click" "$(map_items)" "$(printf '0\tNo maps in your Cache')"

  click_control "$MAIN" "$CLOSE_BUTTON"
  expect_exit_code 0
done
log "PASS"
