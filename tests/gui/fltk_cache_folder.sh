#!/usr/bin/env bash
# The Linux program started outside any Cache folder: the window says so and
# points to Configuration > Cache folder..., which opens the system's folder
# browser; the chosen Cache folder fills the list and is remembered, so that
# the next start from elsewhere opens it.
# Usage: fltk_cache_folder.sh TORAVELL BUILD_DIR   (SHOTS=suffix: screenshots named so)
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
DPI=${DPI:-96}
SHOTS=${SHOTS:-${DPI}dpi}
if [ "$DPI" != 96 ]; then x_stop; x_start "$DPI"; fi
px() { echo $((($1 * DPI + 48) / 96)); }   # a length of the 96-dpi design on this screen
make_cache_folder
GAME="$WORK/Game/UTGame/Cache"
mkdir -p "$WORK/Game/UTGame"
mv "$CACHE" "$GAME"
CHOOSER="SELECT THE GAME'S CACHE FOLDER .UTGame.Cache."   # a pattern: its parentheses and backslash as any
CACHE="$WORK/Downloads"   # where the program starts: no Cache folder
mkdir -p "$CACHE"

start_app
box=$(expect_box "You need to click configuration->Options")
keys "$box" Return
main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - $(px 329)))
row_ink() { region_darkest "$main" "$(px 31)" $((menu + $(px 28))) "$(px 80)" "$(px 12)"; }
region_shot "$main" "$(px 8)" $((menu + $(px 8))) "$(px 240)" "$(px 16)" "$WORK/heading-none.png"
is_below 0.3 "$(row_ink)" || fail "the list is not the disabled \"No maps in your Cache\""
screenshot "$main" "$BUILD_DIR/screenshot-fltk-no-cache-folder-$SHOTS.png"

note "Configuration > Cache folder... opens the folder browser"
keys "$main" alt+c Down
"$IM_IMPORT" -window root -crop "$(px 420)x$(px 200)"+"$(window_box "$main" | awk '{print $1 "+" $2}')" +repage \
  "$BUILD_DIR/screenshot-fltk-cache-folder-item-$SHOTS.png"
keys "$main" Return
chooser=$(wait_window "$CHOOSER")
screenshot "$chooser" "$BUILD_DIR/screenshot-fltk-cache-folder-browser-$SHOTS.png"
# GTK's chooser takes a typed path after Ctrl+L; FLTK's own has its path field focused.
keys "$chooser" ctrl+l
xdotool type --delay 20 "$GAME/"
sleep 0.3
keys "$chooser" Return
if [ -n "$(visible_window "$CHOOSER")" ]; then keys "$chooser" Return; fi
wait_no_window "$CHOOSER"
eventually eval 'is_below "$(row_ink)" 0.2' || fail "the list was not filled from the chosen Cache folder"
region_shot "$main" "$(px 8)" $((menu + $(px 8))) "$(px 240)" "$(px 16)" "$WORK/heading-now.png"
same_picture "$WORK/heading-none.png" "$WORK/heading-now.png" && fail "the heading still says there is no Cache folder"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-cache-folder-chosen-$SHOTS.png"
note "Ctrl+A ticks every map, wherever the focus is after the browser"
keys "$main" ctrl+a
ticked_row() { is_below "$(region_darkest "$main" "$(px 14)" $((menu + $(px $((24 + 2 + 16 * $1 + 4))))) "$(px 9)" "$(px 8)")" 0.3; }
eventually eval 'ticked_row 0 && ticked_row 1 && ticked_row 2' || fail "Ctrl+A did not tick every map"
remembered=$(tr -d '\r' <"$WORK/home/.config/toravell/cache-folder")
[ "$remembered" = "$(realpath "$GAME")" ] || fail "remembered \"$remembered\", not $GAME"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=""

note "the next start from elsewhere opens the remembered Cache folder, with its settings"
start_app
main=$(wait_window "Quorbel by Pellam")   # no box: quillane.zq is in that Cache folder
[ -z "$(visible_window Toravell)" ] || fail "a box showed at the next start"
eventually eval 'is_below "$(row_ink)" 0.2' || fail "the next start did not open the remembered Cache folder"
echo "1 passed, 0 failed"
