#!/usr/bin/env bash
# The schedule button on the Windows build under Wine, by real input. Wine's
# Control Panel has no item named "Scheduled Tasks", so the program says so and,
# once the box is closed, ends by itself with exit code 0, saving nothing.
# Usage: win32_schedule.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

start_display
prepare_prefix
make_cache_folder
settings_before=$(od -c "$CACHE/quillane.zq")
start_toravell
window_rect "$MAIN" >/dev/null

open_options
click_control "$CONFIG" "$CONFIG_SCHEDULE"
window_rect "$BOX" 30 >/dev/null || fail "no box after the schedule button"
texts=$(probe texts "$BOX")
printf '%s\n' "$texts" | grep -qxF "Impossible! There are no any Scheduled Tasks folder" ||
  fail "the box does not say that there is no Scheduled Tasks folder: $texts"
log "ok: the box says there is no Scheduled Tasks folder"
expect_eq "box caption" "$(printf '%s\n' "$texts" | head -n1)" "Toravell"

# Closed with the keyboard: Enter presses its OK button.
key Return
expect_exit_code 0
expect_eq "settings file unchanged" "$(od -c "$CACHE/quillane.zq")" "$settings_before"
[ ! -e "$CUSTOM_MAPS" ] || fail "something was installed"
log "PASS"
