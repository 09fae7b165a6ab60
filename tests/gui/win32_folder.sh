#!/usr/bin/env bash
# The boxes and the folder browser on the Windows build under Wine, by real
# input: the start-up message when there is no settings file (before the main
# window shows, centred, no icon), the error box of an install without it (with
# its icon), the folder browser cancelled and confirmed (a drive's root keeps
# its backslash), all other windows disabled while it is open and as they were
# once it closes (the Configuration window modal and active again), then save,
# whose box ends the program with the picked folder written; the next start
# installs into that folder.
# Usage: win32_folder.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

BROWSER="Browse for Folder"
PROMPT="Click Change and select the Custom Maps folder"

start_display
prepare_prefix
make_cache_folder
rm "$CACHE/quillane.zq"
start_toravell

window_rect "$BOX" >/dev/null
expect_box_text "start-up box" 'You need to click configuration->Options'
probe wait "$MAIN" 1 >/dev/null 2>&1 && fail "the main window showed before the start-up box was closed"
# Centred on the screen.
read -r l t r b < <(window_rect "$BOX")
expect_eq "box centre" "$(((l + r) / 2 / 8)) $(((t + b) / 2 / 8))" "$((1024 / 2 / 8)) $((768 / 2 / 8))"
expect_eq "start-up box shows an icon" "$(probe boxicon "$BOX")" "0"
key Return
window_rect "$MAIN" >/dev/null

# Installing without a settings file: the error box, with its icon, over a
# disabled main window; afterwards the main window takes input again.
tick_box 0
click_control "$MAIN" "$INSTALL_BUTTON"
window_rect "$BOX" >/dev/null
expect_box_text "error box" 'Cannot open file quillane.zq. The custom maps folder is not set up yet: choose it in Configuration > Options, then click Save.'
expect_eq "error box shows an icon" "$(probe boxicon "$BOX")" "1"
expect_eq "main window takes input under the error box" "$(probe enabled "$MAIN")" "0"
key Return
wait_gone "$BOX"
expect_eq "main window takes input after the error box" "$(probe enabled "$MAIN")" "1"

open_options
# The folder field's text: "id class shown text" with the text as it is.
field() { probe children "$CONFIG" | awk -v id="$CONFIG_FOLDER_FIELD" '$1 == id' | cut -d' ' -f4-; }
expect_eq "folder field at start" "$(field)" "$PROMPT"

# Each round: the keys pressed in the browser once its tree's first row (the
# desktop) is selected, then the folder field. The row below the desktop is the
# root of drive Z:.
DESKTOP="C:\\users\\$(id -un)\\Desktop"
rounds=(
  "Escape|$PROMPT"
  "Down Return|Z:\\"
  "Return|$DESKTOP"
)
for round in "${rounds[@]}"; do
  IFS='|' read -r keys want <<<"$round"
  click_control "$CONFIG" "$CONFIG_CHANGE"
  window_rect "$BROWSER" >/dev/null
  probe texts "$BROWSER" | grep -qxF "SELECT THE CUSTOM MAPS FOLDER" || fail "the browser does not show the prompt"
  expect_eq "windows that take input while the browser is open" "$(probe enabled "$CONFIG") $(probe enabled "$MAIN")" "0 0"
  sleep 0.5  # the tree fills itself after the dialog shows
  # The tree has the focus; Home selects its first row. (A click on a row
  # already selected would start renaming it: the browser lets folders be
  # made and named.)
  key Home
  for k in $keys; do key "$k"; done
  wait_gone "$BROWSER"
  expect_eq "windows that take input after $keys" "$(probe enabled "$CONFIG") $(probe enabled "$MAIN")" "1 0"
  expect_eq "active window after $keys" "$(probe active)" "$CONFIG"
  expect_eq "folder field after $keys" "$(field)" "$want"
done

# Save writes the field, says the program must restart, and ends it.
click_control "$CONFIG" "$CONFIG_SAVE"
window_rect "$BOX" >/dev/null
expect_box_text "box after saving" 'The Application needs to be restarted.'
key Return
expect_exit_code 0
printf '%s\r\n' "$DESKTOP" >"$WORK/expected.zq"
cmp "$WORK/expected.zq" "$CACHE/quillane.zq" || fail "the settings file is not the picked folder and CR LF: $(od -c "$CACHE/quillane.zq")"
log "ok: settings file holds the picked folder"

# The next start installs into the new folder.
desktop_dir="$WINEPREFIX/drive_c/users/$(id -un)/Desktop"
rm -f "$desktop_dir/DM-Alpha.ut3"
start_toravell
window_rect "$MAIN" >/dev/null
tick_box 0
click_control "$MAIN" "$INSTALL_BUTTON"
window_rect "$BOX" >/dev/null
expect_box_text "box after installing" 'Successfully installed'
key Return
wait_gone "$BOX"
cmp "$CACHE/k1.uxx" "$desktop_dir/DM-Alpha.ut3" || fail "DM-Alpha was not installed into the saved folder"
rm -f "$desktop_dir/DM-Alpha.ut3"
log "ok: the next start installed into the saved folder"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "PASS"
