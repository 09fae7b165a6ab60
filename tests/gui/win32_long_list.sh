#!/usr/bin/env bash
# A long map list on the Windows build under Wine, by real input: a Cache.ini of
# 100,000 lines lists a third of them; the list shows them all in the index's
# order, End scrolls to its end, Space ticks the map with the caret (the last) and
# a click a tick box there; each tick lands on its own map and shows the install
# button.
# Runs at the screen's dots per inch of LOG_PIXELS (96 unless set).
# Usage: win32_long_list.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

start_display
prepare_prefix
CACHE="$WORK/Cache"
make_long_cache_folder "$CACHE" 100000
listed_maps "$CACHE" >"$WORK/listed"
count=$(wc -l <"$WORK/listed")
start_toravell
window_rect "$MAIN" 60 >/dev/null

expect_eq "items" "$(probe count "$MAIN" "$MAP_LIST")" "$count"
# The first few and the last few, texts and ticks.
expect_eq "first items" "$(probe items "$MAIN" "$MAP_LIST" 0 3)" "$(head -n3 "$WORK/listed" | sed 's/^/0\t/')"
expect_eq "last items" "$(probe items "$MAIN" "$MAP_LIST" $((count - 3)) 3)" \
  "$(tail -n3 "$WORK/listed" | sed 's/^/0\t/')"

# The first map selected by a click on its name, then End: the caret on the last map.
read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 0)
click_at $((l + 60)) $(((t + b) / 2))
key End
key space
tick_box $((count - 3))
expect_eq "ticks of the last four maps" "$(probe items "$MAIN" "$MAP_LIST" $((count - 4)) 4 | cut -f1 | tr '\n' ' ')" \
  "0 1 0 1 "
expect_eq "ticks of the first map" "$(probe items "$MAIN" "$MAP_LIST" 0 1 | cut -f1)" "0"
expect_eq "install button (shown enabled)" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "1 1"
screenshot "$MAIN" "$BUILD/screenshot-win32-long-list-${LOG_PIXELS}dpi.png"

click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "PASS"
