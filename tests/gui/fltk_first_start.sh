#!/usr/bin/env bash
# The first start of the Linux program in a Cache folder without the settings
# file and without Cache.ini: the hint box comes first, then the main window
# with its list greyed and nothing to install; the title bar's close ends it.
# Usage: fltk_first_start.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
CACHE="$WORK/Cache"
mkdir -p "$CACHE"
printf 'a cache file without its index\n' >"$CACHE/k1.uxx"

start_app
note "the hint box shows before the main window"
box=$(expect_box "You need to click configuration->Options")
[ -z "$(visible_window "Quorbel by Pellam")" ] || fail "the main window showed before the hint box was closed"
# Centred on the 1024 x 768 screen, give or take the window frame.
read -r bx by bw bh < <(window_box "$box")
dx=$((bx + bw / 2 - 512)) dy=$((by + bh / 2 - 384))
[ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 20 ] || fail "the box is not centred: its middle is off by $dx,$dy"
keys "$box" Return
wait_no_window Toravell

main=$(wait_window "Quorbel by Pellam")
menu=$(($(client_height "$main") - 329))
list_text() { region_darkest "$main" 30 $((menu + 24 + 2)) 150 16; }
tickbox_text() { region_darkest "$main" 30 $((menu + 216)) 190 17; }
install_area() { region_mean "$main" 128 $((menu + 272)) 57 49; }

note "greyed list, greyed tick box, no install button"
# part | darkest pixel at least | at most (greyed text is grey, not black, and still there)
checks=(
  "list_text|0.3|0.9"
  "tickbox_text|0.3|0.9"
)
within() { local value; value=$($1); is_below "$2" "$value" && is_below "$value" "$3"; }
for check in "${checks[@]}"; do
  IFS='|' read -r part low high <<<"$check"
  eventually within "$part" "$low" "$high" || fail "$part: darkest $($part), expected greyed text"
done
is_below 0.97 "$(install_area)" || fail "an install button shows with no maps"

note "clicks on the greyed controls change nothing"
before_list=$(list_text) before_tick=$(tickbox_text)
click "$main" 80 $((menu + 24 + 2 + 8))
click "$main" 20 $((menu + 216 + 8))
[ "$(list_text)" = "$before_list" ] && [ "$(tickbox_text)" = "$before_tick" ] || fail "a greyed control reacted"
is_below 0.97 "$(install_area)" || fail "a click on the greyed list showed the install button"
[ -z "$(visible_window Toravell)" ] || fail "a click on a greyed control showed a box"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-first-start.png"

note "the window manager's close (Alt+F4) ends the program with exit code 0"
keys "$main" alt+F4
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
[ -f "$CACHE/k1.uxx" ] || fail "the cache file went"
[ ! -e "$CACHE/quillane.zq" ] || fail "a settings file was written"
[ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"
echo "1 passed, 0 failed"
