#!/usr/bin/env bash
# Scaling on the Windows build under Wine: on a screen of 144 dots per inch every
# designed position and size (96 dots per inch) grows by half, windows and
# controls alike (the Configuration window centred over the main window), a group box's children at the group box's place plus their own;
# the captions of the tick box and the Change button keep the form's font.
# Usage: win32_dpi.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
PREFIX_NAME=wineprefix-gui-144dpi
SCREEN_SIZE=1600x1200
LOG_PIXELS=144
source "$(dirname "$0")/win32_lib.sh"

# Design pixels to screen pixels, rounded as MulDiv rounds.
px() { echo $((($1 * LOG_PIXELS + 48) / 96)); }

start_display
prepare_prefix
make_cache_folder
start_toravell

# Each window: where it is and the size of its client area, from its design.
check_window() { # title left top clientWidth clientHeight
  local l t r b x y w h
  read -r l t r b x y w h < <(probe wait "$1" 30)
  [ -z "$2" ] || expect_eq "$1: place" "$l $t" "$(px "$2") $(px "$3")"
  expect_eq "$1: client area" "$w $h" "$(px "$4") $(px "$5")"
  ORIGIN_X=$x
  ORIGIN_Y=$y
}
# Each control: its rectangle on the client area, from its design (left top
# width height on the form, a group box child's already added to its box's).
check_controls() { # title rows...
  local title=$1 row id name left top width height l t r b
  shift
  for row in "$@"; do
    read -r id name left top width height <<<"$row"
    read -r l t r b < <(control_rect "$title" "$id")
    expect_eq "$title: $name" "$((l - ORIGIN_X)) $((t - ORIGIN_Y)) $((r - ORIGIN_X)) $((b - ORIGIN_Y))" \
      "$(px "$left") $(px "$top") $(px $((left + width))) $(px $((top + height)))"
  done
}

check_window "$MAIN" 187 159 257 329
check_controls "$MAIN" \
  "100 GroupBox26 0 0 257 329" \
  "102 CheckListBox4 8 24 241 185" \
  "108 BitBtn1 128 272 57 49" \
  "109 CheckBox2 8 216 225 17" \
  "110 BitBtn2 8 272 57 49" \
  "111 BitBtn53 192 272 57 49"
# The list's items are 16 design pixels high.
read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 1)
expect_eq "map list item height" "$((b - t))" "$(px 16)"
screenshot "$MAIN" "$BUILD/screenshot-win32-main-144dpi.png"
expect_bold_caption

read -r ml mt mr mb _ < <(probe wait "$MAIN" 5)
open_options
# Centred over the main window.
read -r l t r b _ < <(probe wait "$CONFIG" 5)
expect_eq "$CONFIG: centre" "$(((l + r) / 2)) $(((t + b) / 2))" "$(((ml + mr) / 2)) $(((mt + mb) / 2))"
check_window "$CONFIG" "" "" 393 392
check_controls "$CONFIG" \
  "101 Edit1 8 0 385 24" \
  "102 Button1 8 24 57 25" \
  "103 BitBtn2 8 328 57 49" \
  "104 GroupBox1 0 232 393 89" \
  "105 BitBtn3 8 256 57 49" \
  "106 RichEdit1 0 56 393 169" \
  "107 BitBtn1 328 176 57 49"
screenshot "$CONFIG" "$BUILD/screenshot-win32-config-144dpi.png"
expect_bold_change
click_control "$CONFIG" "$CONFIG_CLOSE"
wait_gone "$CONFIG"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "PASS"
