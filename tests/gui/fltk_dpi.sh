#!/usr/bin/env bash
# The Linux program on screens of more dots per inch: windows, their places,
# fonts and pictures grow by the screen's scale, taken from Xft.dpi, else
# GDK_SCALE, else the screen's own dots per inch; the pictures stay smooth and
# their white see-through; the Configuration window opens centred over the
# main window; the main window made larger keeps its buttons in the corners.
# Saves screenshots of both windows at 96 and 144 dpi.
# Usage: fltk_dpi.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
make_large_cache_folder

# scaled N SCALE: a design length on the screen (rounded half up, as the program does).
scaled() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%d", n * s + 0.5 }'; }
# near A B TOLERANCE: |A - B| <= TOLERANCE.
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !((d < 0 ? -d : d) <= t) }'; }

# Xvfb's dots per inch | Xft.dpi | GDK_SCALE | the scale | screenshots named
cases=(
  "||||96"           # Xvfb reports 100 dpi: drawn as 96
  "|144||1.5|144"
  "144|||1.5|"       # the screen's own dots per inch
  "144|96||1|"       # a set Xft.dpi stands over the screen's
  "||2|2|"
)
ref_text="" ref_picture=""
for c in "${cases[@]}"; do
  IFS='|' read -r dpi xft gdk scale shots <<<"$c"
  scale=${scale:-1}
  note "screen ${dpi:-100} dpi, Xft.dpi ${xft:--}, GDK_SCALE ${gdk:--}: scale $scale"
  x_stop
  x_start "$dpi"
  [ -z "$xft" ] || xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$xft")"
  if [ -n "$gdk" ]; then export GDK_SCALE=$gdk; else unset GDK_SCALE; fi
  start_app
  unset GDK_SCALE
  main=$(wait_window "Quorbel by Pellam")
  menu=$(scaled 22 "$scale")
  s() { scaled "$1" "$scale"; }

  read -r main_x main_y width height < <(window_box "$main")
  [ "${width}x$height" = "$(s 257)x$(($(s 329) + menu))" ] || fail "the main window is ${width}x$height"
  # The designed place, scaled (a window too tall for the screen there is moved up by the window manager).
  near "$main_x" "$(s 187)" 1 && { near "$main_y" "$(s 159)" 1 || [ $((main_y + height)) -le 768 ]; } ||
    fail "the main window is at $main_x,$main_y"

  # The heading's letters and the close button's picture, measured on the screen.
  read -r _ text_h < <(ink_size "$main" "$(s 8)" $((menu + $(s 8))) "$(s 135)" "$(s 16)")
  read -r picture_w picture_h < <(ink_size "$main" "$(s 8)" $((menu + $(s 272))) "$(s 57)" "$(s 49)")
  if [ -z "$ref_text" ]; then ref_text=$text_h ref_picture=$picture_w; fi
  near "$text_h" "$(awk -v h="$ref_text" -v s="$scale" 'BEGIN { print h * s }')" "$(awk -v s="$scale" 'BEGIN { print 2 * s }')" ||
    fail "the heading's letters are $text_h pixels tall, against $ref_text at scale 1"
  near "$picture_w" "$(awk -v w="$ref_picture" -v s="$scale" 'BEGIN { print w * s }')" 2 ||
    fail "the close button's picture is $picture_w pixels wide, against $ref_picture at scale 1"
  [ "$picture_h" -ge "$(s 45)" ] || fail "the close button's picture is $picture_h pixels tall"
  # The tile's corner is keyed-out white: still the window's white, no fringe.
  is_below 0.97 "$(region_mean "$main" "$(s 8)" $((menu + $(s 272))) 2 2)" ||
    fail "the close button's picture has a dark corner"

  # The last map ticked, the list scrolled to its end.
  keys "$main" End Up space
  ticked_row=$((menu + $(s 24) + 2 + $(s 16) * 9))
  tick_drawn() { is_below "$(region_darkest "$main" "$(s 15)" $((ticked_row + $(s 3))) "$(s 9)" "$(s 8)")" 0.5; }
  eventually tick_drawn || fail "no tick drawn on the row above the last"
  [ -z "$shots" ] || screenshot "$main" "$BUILD_DIR/screenshot-fltk-main-$shots.png"

  keys "$main" alt+c Return
  config=$(wait_window Configuration)
  read -r x y width height < <(window_box "$config")
  [ "${width}x$height" = "$(s 393)x$(s 392)" ] || fail "the Configuration window is ${width}x$height"
  read -r main_x main_y main_w main_h < <(window_box "$main")
  # Centred; on a screen too low for that, moved up just enough to show whole.
  near $((x + width / 2)) $((main_x + main_w / 2)) 2 ||
    fail "the Configuration window is not centred across the main window"
  near $((y + height / 2)) $((main_y + main_h / 2)) 2 || [ $((y + height)) -ge $((768 - $(s 40))) ] ||
    fail "the Configuration window is not centred over the main window"
  bottom=$(region_mean "$config" "$(s 150)" $(($(s 225) - $(s 15))) "$(s 170)" "$(s 13)")
  is_below 0.97 "$bottom" || fail "a horizontal scroll bar shows under the help text (brightness $bottom)"
  [ -z "$shots" ] || screenshot "$config" "$BUILD_DIR/screenshot-fltk-config-$shots.png"
  click "$config" $(($(s 8) + $(s 57) / 2)) $(($(s 328) + $(s 49) / 2))   # its close button
  wait_no_window Configuration

  # Larger, where the screen has room: the list grows, Exit keeps to the lower
  # left, Empty to the lower right.
  if [ "$(s 450)" -le 700 ]; then
  xdotool windowmove "$main" 0 0 windowsize "$main" "$(s 500)" "$(s 450)"
  sleep 0.8
  read -r _ _ width height < <(window_box "$main")
  [ "${width}x$height" = "$(s 500)x$(s 450)" ] || fail "the main window did not grow: ${width}x$height"
  shown() { is_below "$(region_mean "$main" "$1" "$2" "$(s 57)" "$(s 49)")" 0.9; }
  shown "$(s 8)" $((height - $(s 8) - $(s 49))) || fail "Exit is not at the lower left of the larger window"
  shown $((width - $(s 8) - $(s 57))) $((height - $(s 8) - $(s 49))) ||
    fail "Empty is not at the lower right of the larger window"
  # The list's frame reaches down to above the tick box.
  is_below "$(region_darkest "$main" "$(s 100)" $((height - $(s 329 - 209) - 2)) "$(s 100)" 3)" 0.7 ||
    fail "the list did not grow with the window"
  [ -z "$shots" ] || screenshot "$main" "$BUILD_DIR/screenshot-fltk-main-larger-$shots.png"
  fi
  keys "$main" alt+F4
  wait_app_exit
  [ "$APP_STATUS" = 0 ] || fail "exit code $APP_STATUS"
  [ ! -s "$WORK/app.err" ] || fail "the program wrote to stderr"
done
echo "1 passed, 0 failed"
