#!/usr/bin/env bash
# Started from a folder that is not a Cache folder (as the menu starts it, in
# the home folder), the Linux program finds the game's Cache folder in a Wine
# prefix of the user's home and works there: its maps are listed, a ticked one
# installs into the custom maps folder saved there.
# Usage: fltk_found_cache.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_cache_folder
# The sample Cache folder moves into a prefix of the home the program is given.
game="$WORK/home/.wine/drive_c/users/player/Documents/My Games/Unreal Tournament 3/UTGame"
mkdir -p "$game"
mv "$CACHE" "$game/Cache"
# An older Cache folder in a Proton prefix: the newer index wins.
older="$WORK/home/.local/share/Steam/steamapps/compatdata/13210/pfx/drive_c/users/steamuser/My Documents/My Games/Unreal Tournament 3/UTGame/Cache"
mkdir -p "$older"
printf '[Cache]\r\nold=DM-Older\r\n' >"$older/Cache.ini"
touch -d '1 day ago' "$older/Cache.ini"
CACHE="$WORK/Downloads"
mkdir -p "$CACHE"
printf 'not ours\n' >"$CACHE/desktop.ini"

start_app
main=$(wait_window "Quorbel by Pellam")
[ -z "$(visible_window Toravell)" ] || fail "a box showed: the found folder's settings file was not seen"
menu=$(($(client_height "$main") - 329))
row_y() { echo $((menu + 24 + 2 + 16 * $1 + 8)); }
ticked() { is_below "$(region_darkest "$main" 15 $((menu + 24 + 2 + 16 * $1 + 3)) 9 8)" 0.5; }

note "three maps are listed, and the first ticks"
row_ink() { region_darkest "$main" 30 $((menu + 24 + 2 + 16 * $1 + 2)) 150 12; }
for row in 0 1 2; do
  is_below "$(row_ink $row)" 0.5 || fail "row $row shows no map"
done
is_below "$(row_ink 3)" 0.5 && fail "a fourth row shows: not the found folder's list"
click "$main" 80 "$(row_y 0)"
eventually ticked 0 || fail "the first map did not tick"
screenshot "$main" "$BUILD_DIR/screenshot-fltk-found-cache.png"

note "install: the map comes from the found Cache folder"
click "$main" $((128 + 28)) $((menu + 272 + 24))
box=$(expect_box "Successfully installed")
keys "$box" Return
wait_no_window Toravell
cmp -s "$game/Cache/k1.uxx" "$CUSTOM/DM-Alpha.ut3" || fail "DM-Alpha.ut3 did not arrive from the found folder"

note "emptying empties the found folder, never the one the program started in"
click "$main" $((192 + 28)) $((menu + 272 + 24))
box=$(expect_box "Cache Folder Emptied!\012Deleted because installed: 1, moved to the trash: 3, kept: 0.")
keys "$box" Return
wait_no_window Toravell
[ ! -e "$game/Cache/Cache.ini" ] || fail "the found Cache folder was not emptied"
[ -f "$CACHE/desktop.ini" ] || fail "the folder the program started in lost its desktop.ini"
[ -f "$older/Cache.ini" ] || fail "the older Cache folder was touched"

keys "$main" alt+F4
wait_app_exit
[ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
echo "1 passed, 0 failed"
