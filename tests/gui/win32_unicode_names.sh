#!/usr/bin/env bash
# Names outside the ANSI code page on the Windows build under Wine (code page
# 1252): Cache.ini's UTF-8 map names show whole in the list, read back in UTF-16
# (and drawn, see the screenshot); a name the list cuts shows whole in its
# tooltip; a long UTF-8 folder in the settings shows its end in the folder field
# and whole in its tooltip.
# Usage: win32_unicode_names.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"
# Wine hands non-ASCII text to and from Unix intact only in a UTF-8 locale.
export LC_ALL=C.UTF-8

start_display
prepare_prefix
make_cache_folder
LONG="DM-Łódź-Москва-東京-とても長いマップの名前-$(printf 'Ж%.0s' $(seq 30))"
printf '[Cache]\r\nk1=DM-Łódź\r\nk2=CTF-日本\r\nk3=WAR-Москва\r\nk4=%s\r\n' "$LONG" >"$CACHE/Cache.ini"
FOLDER='Z:\Документы\My Games\Unreal Tournament 3 — Łódź\UTGame\Published\CookedPC\日本のマップ'
printf '%s\r\n' "$FOLDER" >"$CACHE/quillane.zq"
start_toravell
window_rect "$MAIN" >/dev/null
sleep 0.5
expect_eq "the list" "$(map_items)" "$(printf '0\tDM-Łódź\n0\tCTF-日本\n0\tWAR-Москва\n0\t%s' "$LONG")"
screenshot "$MAIN" "$BUILD/screenshot-win32-unicode-names.png"

# The long name's row: the list cuts it, its tooltip shows it whole.
read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 3)
xdotool mousemove $((l + 100)) $(((t + b) / 2)); sleep 0.2
xdotool mousemove $((l + 102)) $(((t + b) / 2 + 1))
tip=$(probe tooltip 5) || fail "no tooltip for the cut name"
expect_eq "the tooltip" "$tip" "$LONG"
sleep 0.5
read -r ml mt mr mb < <(window_rect "$MAIN")
import -window root "$WORK/screen.png"
convert "$WORK/screen.png" -crop "$((mr - ml + 300))x$((mb - mt))+$ml+$mt" +repage \
  "$BUILD/screenshot-win32-unicode-names-tooltip.png"
xdotool mousemove 5 5; sleep 0.3

# The folder field: the end of the folder, cut between letters, not bytes.
open_options
field=$(probe texts "$CONFIG" | grep -E '^(\.\.\.|Z:)' | head -n1)
case $field in
  ...*'\CookedPC\日本のマップ') log "ok: the folder field shows [$field]" ;;
  *) fail "the folder field shows [$field], not the end of $FOLDER" ;;
esac
screenshot "$CONFIG" "$BUILD/screenshot-win32-unicode-folder-field.png"
# Its tooltip: the whole folder.
read -r l t r b < <(control_rect "$CONFIG" "$CONFIG_FOLDER_FIELD")
xdotool mousemove $((l + 50)) $(((t + b) / 2)); sleep 0.2; xdotool mousemove $((l + 52)) $(((t + b) / 2))
tip=$(probe tooltip 5) || fail "no tooltip on the folder field"
expect_eq "the folder field's tooltip" "$tip" "$FOLDER"
xdotool mousemove 5 5
key Escape
wait_gone "$CONFIG"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "passed"
