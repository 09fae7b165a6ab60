#!/usr/bin/env bash
# The Linux program's Configuration window: the Save button stays on the help
# text's corner whatever redraws the text, the help text shows whole without
# scroll bars, the scheduling help keeps its lines whole and can be copied,
# and the folder browser opens at the folder the field shows and
# takes a typed or pasted path.
# Usage: fltk_config_window.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_cache_folder
OTHER="$WORK/Other Maps"
mkdir -p "$OTHER"

# Places in the Configuration window, from its design.
SAVE=(328 176 57 49)       # the Save button, on the help text's lower right corner
HELP=(0 56 393 169)        # the help text
CHANGE=(8 24 57 25)        # the Change button
middle_of() { echo $(($1 + $3 / 2)) $(($2 + $4 / 2)); }

# open_configuration: Configuration > Options by mouse; prints the window's id.
open_configuration() {
  local main menu
  main=$(wait_window "Quorbel by Pellam")
  menu=$(($(client_height "$main") - 329))
  click "$main" 40 $((menu / 2))
  click "$main" 40 $((menu + 12))
  wait_window Configuration
}

start_app
config=$(open_configuration)

note "the Save button stays on top of the help text"
region_shot "$config" "${SAVE[@]}" "$WORK/save-before.png"
is_below "$(region_mean "$config" "${SAVE[@]}")" 0.9 || fail "no Save button to begin with"
save_unchanged() { region_shot "$config" "${SAVE[@]}" "$WORK/save-now.png"; same_picture "$WORK/save-before.png" "$WORK/save-now.png"; }
# step | what it does to the help text
steps=(
  "click into the help text|takes the focus"
  "type into the help text|redraws lines"
  "open the folder browser and cancel it|the window shows again"
)
for step in "${steps[@]}"; do
  IFS='|' read -r action _ <<<"$step"
  case $action in
    click*) click "$config" 60 70 ;;
    type*) keys "$config" End x BackSpace Down Down Down Down Down Down Down Down End y BackSpace ;;
    open*)
      click "$config" $(middle_of "${CHANGE[@]}")
      browser=$(wait_window "SELECT THE CUSTOM MAPS FOLDER")
      keys "$browser" Escape
      wait_no_window "SELECT THE CUSTOM MAPS FOLDER"
      sleep 0.5
      ;;
  esac
  eventually save_unchanged || fail "after \"$action\" the Save button is covered (see $WORK/save-now.png)"
done

note "the help text shows every line whole, without scroll bars"
# A horizontal bar would run along the bottom, left of Save; a vertical one
# down the right edge, above Save. Text there is sparse: mostly white.
bottom=$(region_mean "$config" 150 $((56 + 169 - 15)) 170 13)
right=$(region_mean "$config" $((393 - 15)) 58 13 110)
is_below 0.97 "$bottom" || fail "a horizontal scroll bar shows under the help text (brightness $bottom)"
is_below 0.9 "$right" || fail "a vertical scroll bar shows beside the help text (brightness $right)"
# The last line, "once done, click Save.", shows too: ink in the lowest rows left of Save.
is_below "$(region_darkest "$config" 2 $((56 + 169 - 45)) 150 40)" 0.5 || fail "the help text's last line is missing"
screenshot "$config" "$BUILD_DIR/screenshot-fltk-config-help.png"

note "the scheduling help: each line whole, and the text can be copied"
click "$config" $((8 + 28)) $((256 + 24))   # the schedule button
box=$(wait_window Toravell)
screenshot "$box" "$BUILD_DIR/screenshot-fltk-schedule-help.png"
cron="0 * * * * '$TORAVELL' --cache '$(realpath "$CACHE")' --install-all"
read -r _ _ box_w _ < <(window_box "$box")
# The widest line is the systemd one, a few letters longer than cron's.
fl_cron_w=$(( ${#cron} * 6 ))
[ "$box_w" -gt "$fl_cron_w" ] || fail "the box ($box_w pixels wide) cannot show the cron line whole"
click "$box" 100 30
keys "$box" ctrl+a ctrl+c
copied=$("$X_PROBE" selection CLIPBOARD)
grep -qxF -- "$cron" <<<"$copied" || fail "the copied help has no line [$cron]: [$copied]"
keys "$box" Return
wait_no_window Toravell
click "$config" $((8 + 28)) $((328 + 24))   # the close button
wait_no_window Configuration
keys "$(wait_window "Quorbel by Pellam")" alt+F4
wait_app_exit
[ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"

note "the folder browser starts at the field's folder and takes a typed or pasted path"
# folder in the settings | what the user does in the browser | saved afterwards
cases=(
  "$CUSTOM|nothing|$CUSTOM"
  "$CUSTOM|types $OTHER|$OTHER"
  "$CUSTOM|pastes $OTHER|$OTHER"
  "not a folder|nothing|$WORK/home"
)
for c in "${cases[@]}"; do
  IFS='|' read -r before action after <<<"$c"
  printf '%s\r\n' "$before" >"$CACHE/quillane.zq"
  start_app
  config=$(open_configuration)
  click "$config" $(middle_of "${CHANGE[@]}")
  browser=$(wait_window "SELECT THE CUSTOM MAPS FOLDER")
  sleep 0.5
  case $action in
    types*)
      xdotool type --delay 40 "${action#types }"
      ;;
    pastes*)
      # Copied in another program: it owns the clipboard meanwhile.
      "$X_PROBE" offer CLIPBOARD "${action#pastes }" 30 >"$WORK/offer.out" &
      offer=$!
      eventually grep -q offered "$WORK/offer.out" || fail "nothing to paste"
      keys "$browser" ctrl+l ctrl+v
      ;;
  esac
  sleep 0.5
  keys "$browser" Return
  wait_no_window "SELECT THE CUSTOM MAPS FOLDER"
  [ "${offer:-}" = "" ] || { kill "$offer" 2>/dev/null || true; wait "$offer" 2>/dev/null || true; offer=""; }
  click "$config" $(middle_of "${SAVE[@]}")
  box=$(expect_box "The Application needs to be restarted.")
  keys "$box" Return
  wait_app_exit
  saved=$(tr -d '\r' <"$CACHE/quillane.zq")
  [ "$saved" = "$after" ] || fail "from \"$before\", when the user $action: saved \"$saved\", expected \"$after\""
  [ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr with the folder browser"
done
echo "1 passed, 0 failed"
