#!/usr/bin/env bash
# The Windows program started outside any Cache folder, under Wine, by real
# input: Configuration > Cache folder... opens the shell's folder browser (with
# its New Folder button) at the working folder; a Cache folder chosen there
# fills the list and is remembered in %APPDATA%\Toravell for the next start.
# Usage: win32_cache_folder.sh TORAVELL_EXE BUILD_DIR PROBE_EXE   (SHOTS=suffix of the screenshots)
source "$(dirname "$0")/win32_lib.sh"
SHOTS=${SHOTS:-${LOG_PIXELS}dpi}

start_display
prepare_prefix
make_cache_folder
GAME="$WORK/Game/UTGame/Cache"
mkdir -p "$WORK/Game/UTGame"
mv "$CACHE" "$GAME"
CACHE="$GAME/Sub"   # where the program starts: no Cache folder, one below it
mkdir -p "$CACHE"
start_toravell
window_rect "$BOX" >/dev/null
expect_box_text "the settings message" "You need to click configuration->Options"
key Return
window_rect "$MAIN" >/dev/null
sleep 0.5
expect_eq "the list" "$(map_items | cut -f2)" "No maps in your Cache"
screenshot "$MAIN" "$BUILD/screenshot-win32-no-cache-folder-$SHOTS.png"

read -r x y < <(probe menubar "$MAIN")
click_at "$x" "$y"
read -r l t r b < <(probe popup 10)
[ -n "${b:-}" ] || fail "the Configuration menu did not open"
item=$(((b - t) / 4))   # two items: the second's middle
xdotool mousemove $((l + 25)) $((b - item))
sleep 0.4
read -r ml mt mr mb < <(window_rect "$MAIN")
import -window root "$WORK/screen.png"
convert "$WORK/screen.png" -crop "$((mr - ml + 40))x$((mb - mt))+$ml+$mt" +repage \
  "$BUILD/screenshot-win32-cache-folder-item-$SHOTS.png"
xdotool click 1
sleep 1
browser=$(probe active)
[ -n "$browser" ] && [ "$browser" != "$MAIN" ] || fail "no folder browser opened"
probe texts "$browser" | grep -qF "SELECT THE GAME'S CACHE FOLDER" || fail "the browser does not ask for the Cache folder"
probe texts "$browser" | grep -qi "new folder" || fail "the browser has no New Folder button: $(probe texts "$browser")"
screenshot "$browser" "$BUILD/screenshot-win32-cache-folder-browser-$SHOTS.png"
# It opens at the working folder, whose parent is the Cache folder.
key Left
key Return
wait_gone "$browser"
sleep 0.5
expect_eq "the list from the chosen Cache folder" "$(map_items | cut -f2 | tr '\n' ' ')" "DM-Alpha CTF-Bravo WAR-Charlie "
screenshot "$MAIN" "$BUILD/screenshot-win32-cache-folder-chosen-$SHOTS.png"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0

# The next start from elsewhere opens it, with its settings: no message first.
CACHE="$WORK"
start_toravell
window_rect "$MAIN" >/dev/null
sleep 0.5
expect_eq "the next start's list" "$(map_items | cut -f2 | tr '\n' ' ')" "DM-Alpha CTF-Bravo WAR-Charlie "
probe wait "$BOX" 1 >/dev/null 2>&1 && fail "a box showed at the next start"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "passed"
