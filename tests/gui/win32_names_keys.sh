#!/usr/bin/env bash
# The Windows program for a player who cannot see the pictures or uses no
# mouse, under Wine, by real input: every picture button has a name the
# system's accessibility layer reads (and a tooltip); Tab walks both windows
# in the order of their layout; Ctrl+A ticks every map wherever the focus is;
# the Configuration window opens centred over the main window; the main
# window grows (maximised too) with the list, its buttons kept in their corners.
# Usage: win32_names_keys.sh TORAVELL_EXE BUILD_DIR PROBE_EXE   (SHOTS=suffix of the screenshots)
source "$(dirname "$0")/win32_lib.sh"
SHOTS=${SHOTS:-${LOG_PIXELS}dpi}
px() { echo $((($1 * LOG_PIXELS + 48) / 96)); }

start_display
prepare_prefix
make_cache_folder
start_toravell
window_rect "$MAIN" >/dev/null
sleep 0.5

# window | control id | the name a screen reader says
names=(
  "$MAIN|$INSTALL_BUTTON|Install"
  "$MAIN|$CLOSE_BUTTON|Exit"
  "$MAIN|$EMPTY_CACHE_BUTTON|Empty Cache folder"
  "$MAIN|$EMPTY_AFTER_INSTALL|Empty Cache folder after installing"
)
for row in "${names[@]}"; do
  IFS='|' read -r title id want <<<"$row"
  expect_eq "$title: the name of control $id" "$(probe accname "$title" "$id")" "$want"
done
read -r l t r b < <(control_rect "$MAIN" "$CLOSE_BUTTON")
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)); sleep 0.2; xdotool mousemove $(((l + r) / 2 + 2)) $(((t + b) / 2))
expect_eq "the Exit button's tooltip" "$(probe tooltip 5)" "Close Toravell"
xdotool mousemove 5 5; sleep 0.3

# The tab order follows the layout: the list, the tick box, then the buttons left to right.
tick_box 1
expect_eq "focus after a tick" "$(probe focus "$MAIN")" "$MAP_LIST"
for want in "$EMPTY_AFTER_INSTALL" "$CLOSE_BUTTON" "$INSTALL_BUTTON" "$EMPTY_CACHE_BUTTON" "$MAP_LIST"; do
  key Tab
  expect_eq "focus after Tab" "$(probe focus "$MAIN")" "$want"
done
key shift+Tab
expect_eq "focus after Shift+Tab" "$(probe focus "$MAIN")" "$EMPTY_CACHE_BUTTON"
# Ctrl+A with the focus on a button, not on the list.
key ctrl+a
for _ in $(seq 20); do [ "$(map_items | cut -f1 | tr -d '\n')" = 111 ] && break; sleep 0.1; done
expect_eq "Ctrl+A on the Empty button: the ticks" "$(map_items | cut -f1 | tr -d '\n')" "111"

# The Configuration window: centred over the main window, named buttons, tab order.
read -r ml mt mr mb < <(window_rect "$MAIN")
key alt+c
key Return
read -r cl ct cr cb < <(window_rect "$CONFIG")
dx=$(((cl + cr) / 2 - (ml + mr) / 2)) dy=$(((ct + cb) / 2 - (mt + mb) / 2))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "the Configuration window is not centred over the main window: off by $dx,$dy"
log "ok: Configuration centred over the main window"
for row in "$CONFIG_SAVE|Save" "$CONFIG_CLOSE|Close" "$CONFIG_SCHEDULE|Schedule"; do
  IFS='|' read -r id want <<<"$row"
  expect_eq "Configuration: the name of control $id" "$(probe accname "$CONFIG" "$id")" "$want"
done
expect_eq "Configuration: focus when shown" "$(probe focus "$CONFIG")" "$CONFIG_CHANGE"
for want in "$CONFIG_HELP" "$CONFIG_SAVE" "$CONFIG_SCHEDULE" "$CONFIG_CLOSE" "$CONFIG_CHANGE"; do
  key Tab
  expect_eq "Configuration: focus after Tab" "$(probe focus "$CONFIG")" "$want"
done
screenshot "$CONFIG" "$BUILD/screenshot-win32-config-centred-$SHOTS.png"
key Escape
wait_gone "$CONFIG"

# Larger: maximised, the list takes the room and the buttons keep to the corners.
expect_eq "main window frame" "$(probe frame "$MAIN")" "caption sysmenu minimize maximize sizable"
read -r _ _ _ _ _ _ w0 h0 < <(probe wait "$MAIN" 5)
read -r x y < <(probe maxbox "$MAIN")
click_at "$x" "$y"
sleep 0.5
read -r _ _ _ _ ox oy w h < <(probe wait "$MAIN" 5)
[ "$w" -gt "$w0" ] && [ "$h" -gt "$h0" ] || fail "maximising did not grow the main window (${w0}x$h0 to ${w}x$h)"
# control | its rectangle on the client area, the client area being w x h
read -r l t r b < <(control_rect "$MAIN" "$MAP_LIST")
expect_eq "maximised: the list" "$((l - ox)) $((t - oy)) $((r - ox)) $((b - oy))" \
  "$(px 8) $(px 24) $((w - $(px 8))) $((h - $(px $((329 - 209)))))"
read -r l t r b < <(control_rect "$MAIN" "$CLOSE_BUTTON")
expect_eq "maximised: Exit at the bottom left" "$((l - ox)) $((b - oy))" "$(px 8) $((h - $(px 8)))"
read -r l t r b < <(control_rect "$MAIN" "$EMPTY_CACHE_BUTTON")
expect_eq "maximised: Empty at the bottom right" "$((r - ox)) $((b - oy))" "$((w - $(px 8))) $((h - $(px 8)))"
screenshot "$MAIN" "$BUILD/screenshot-win32-main-maximised-$SHOTS.png"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "passed"
