#!/usr/bin/env bash
# The Configuration window on the Windows build under Wine, by real input: opened
# from the menu, modal over the main window, its texts (the Change button's in
# the form's font) and its tab order, closed by its close button; opened from
# the keyboard too (Alt+C, and F10); then the main window works again and its
# title bar's close box ends the program.
# Usage: win32_config.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

start_display
prepare_prefix
make_cache_folder
start_toravell
window_rect "$MAIN" >/dev/null

# The frames: the main window's title bar has every box and a sizing border;
# the Configuration window's has none, and the main window owns it.
open_options
log "Configuration window shown"
frames=(
  "$MAIN|caption sysmenu minimize maximize sizable|"
  "$CONFIG|caption|$MAIN"
)
for row in "${frames[@]}"; do
  IFS='|' read -r title parts owner <<<"$row"
  expect_eq "$title: frame" "$(probe frame "$title")" "$parts"
  expect_eq "$title: owner" "$(probe owner "$title")" "$owner"
done
probe closebox "$CONFIG" >/dev/null 2>&1 && fail "the Configuration window has a close box"
expect_eq "main window takes input under the Configuration window" "$(probe enabled "$MAIN")" "0"

# The folder field shows the settings file's line; the other captions are the design's.
texts=$(probe texts "$CONFIG")
folder=$(head -n1 "$CACHE/quillane.zq" | tr -d '\r')
for want in "Version 1.0" "$folder" "Change" "Schedule this tool to run"; do
  printf '%s\n' "$texts" | grep -qxF -- "$want" || fail "the Configuration window does not show \"$want\": $texts"
  log "ok: shows \"$want\""
done
printf '%s\n' "$texts" | grep -qF "To setup the path, click on change and select the custom maps folder." ||
  fail "the help text is missing"
expect_eq "folder field (shown enabled)" "$(control_state "$CONFIG" "$CONFIG_FOLDER_FIELD")" "1 0"

# Tab order, top to bottom: the disabled folder field is skipped; the
# schedule button inside the group box comes at the group box's place;
# Shift+Tab walks back.
expect_eq "focus when shown" "$(probe focus "$CONFIG")" "$CONFIG_CHANGE"
tab_steps=(
  "Tab|$CONFIG_HELP"
  "Tab|$CONFIG_SAVE"
  "Tab|$CONFIG_SCHEDULE"
  "Tab|$CONFIG_CLOSE"
  "Tab|$CONFIG_CHANGE"
  "shift+Tab|$CONFIG_CLOSE"
  "shift+Tab|$CONFIG_SCHEDULE"
)
for step in "${tab_steps[@]}"; do
  IFS='|' read -r keys want <<<"$step"
  key "$keys"
  expect_eq "focus after $keys" "$(probe focus "$CONFIG")" "$want"
done

screenshot "$CONFIG" "$BUILD/screenshot-win32-config.png"
expect_bold_change

click_control "$CONFIG" "$CONFIG_CLOSE"
wait_gone "$CONFIG"
expect_eq "main window takes input again" "$(probe enabled "$MAIN")" "1"

# The menu by keyboard: Alt+C opens Configuration, its mnemonic; F10 reaches the
# menu bar, Down opens its menu. Enter then picks Options.
for keys in "alt+c" "F10 Down"; do
  for k in $keys; do key "$k"; done
  probe popup 3 >/dev/null || fail "$keys did not open the Configuration menu"
  key Return
  window_rect "$CONFIG" 10 >/dev/null
  log "ok: $keys, Return opened the Configuration window"
  click_control "$CONFIG" "$CONFIG_CLOSE"
  wait_gone "$CONFIG"
done

# Usable again: a tick shows the install button.
tick_box 1
expect_eq "ticks" "$(map_items | cut -f1 | tr '\n' ' ')" "0 1 0 "
expect_eq "install button (shown enabled)" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "1 1"

# The title bar's close box ends the program.
read -r x y < <(probe closebox "$MAIN")
[ -n "$y" ] || fail "no close box on the main window"
click_at "$x" "$y"
expect_exit_code 0
[ ! -e "$CUSTOM_MAPS" ] || fail "something was installed"
log "PASS"
