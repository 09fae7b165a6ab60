# Shared by the FLTK GUI tests: a private X server with a window manager, a
# sample Cache folder, and real input through xdotool. Sourced, not run.
#
# Each test: . fltk_common.sh; gui_begin "$@"; ...; gui_end
# Needs: Xvfb (xvfb), openbox, xdotool, xprop and xwininfo (x11-utils), import, convert
# and compare (imagemagick), and x_probe of the build (X_PROBE names it).

set -euo pipefail

TORAVELL=""      # the program under test
BUILD_DIR=""     # where screenshots go
WORK=""          # the test's temporary folder
CACHE=""         # the Cache folder: the program's working folder
CUSTOM=""        # the custom maps folder named in quillane.zq
XVFB_PID=""
WM_PID=""
APP_PID=""
APP_STATUS=""
X_PROBE=${X_PROBE:-}
# The real ImageMagick, not a wrapper earlier on the PATH.
IM_IMPORT=/usr/bin/import
IM_CONVERT=/usr/bin/convert
IM_COMPARE=/usr/bin/compare

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$WORK" ] && [ -f "$WORK/app.err" ] && [ -s "$WORK/app.err" ]; then
    echo "--- the program's stderr:" >&2
    cat "$WORK/app.err" >&2
  fi
  exit 1
}

note() { echo "  $*"; }

# x_stop: ends the program, openbox and the X server, if running.
x_stop() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "$APP_PID" ] && wait "$APP_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && wait "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null || true
  APP_PID="" WM_PID="" XVFB_PID=""
}

gui_end() {
  local status=$?
  x_stop
  [ -n "$WORK" ] && rm -rf "$WORK"
  WORK=""
  return $status
}

# gui_begin TORAVELL BUILD_DIR: checks the tools, starts X and openbox.
gui_begin() {
  [ -x "$1" ] || fail "no program at $1"
  TORAVELL=$(realpath "$1")
  BUILD_DIR=$(realpath "$2")
  X_PROBE=${X_PROBE:-$BUILD_DIR/ui_fltk/x_probe}
  local missing=()
  for tool in Xvfb openbox xdotool xprop xwininfo "$IM_IMPORT" "$IM_CONVERT" "$IM_COMPARE" "$X_PROBE"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] || fail "missing ${missing[*]} (Debian: xvfb openbox xdotool x11-utils imagemagick)"

  WORK=$(mktemp -d "${TMPDIR:-/tmp}/toravell-gui.XXXXXX")
  # The program's home: what GTK or FLTK remember stays out of the user's.
  mkdir -p "$WORK/home"
  trap gui_end EXIT
  x_start
}

# x_start [DPI]: a private X server, reporting DPI dots per inch when given
# (Xvfb's own is 100), with openbox on it.
x_start() {
  # -displayfd: the server picks a free display, so parallel runs never collide.
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -noreset ${1:+-dpi "$1"} -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local n=0
  until [ -s "$WORK/display" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$WORK/display")"
  unset WAYLAND_DISPLAY

  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  n=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    n=$((n + 1)); [ $n -lt 100 ] || fail "openbox did not start: $(cat "$WORK/openbox.log")"
    sleep 0.1
  done
}

# make_cache_folder: three maps, a line that is no map, a file that is no cache
# file, and quillane.zq naming the custom maps folder (CR LF, as Windows writes it).
make_cache_folder() {
  CACHE="$WORK/Cache"
  CUSTOM="$WORK/CustomMaps"
  mkdir -p "$CACHE" "$CUSTOM"
  printf '[Cache]\r\nk1=DM-Alpha\r\nk2=CTF-Bravo\r\nk3=WAR-Charlie\r\nk4=NotAMap\r\n' >"$CACHE/Cache.ini"
  printf 'alpha map bytes\n' >"$CACHE/k1.uxx"
  printf 'bravo map, other bytes\n' >"$CACHE/k2.uxx"
  printf 'charlie\0map\0with NULs\n' >"$CACHE/k3.uxx"
  printf 'not a cache file\n' >"$CACHE/readme.txt"
  printf '%s\r\n' "$CUSTOM" >"$CACHE/quillane.zq"
}

# make_large_cache_folder: a Cache.ini of 100,000 lines, every third a map
# (DM-Map00001 to DM-Map33333, key the line number as 32 hex digits), and
# quillane.zq naming the custom maps folder.
make_large_cache_folder() {
  CACHE="$WORK/Cache"
  CUSTOM="$WORK/CustomMaps"
  mkdir -p "$CACHE" "$CUSTOM"
  awk 'BEGIN { printf "[Cache]\r\n"
               for (i = 1; i < 100000; i++)
                 if (i % 3 == 0) printf "%032X=DM-Map%05d\r\n", i, i / 3
                 else printf "%032X=Engine-Package%05d\r\n", i, i }' >"$CACHE/Cache.ini"
  printf '%s\r\n' "$CUSTOM" >"$CACHE/quillane.zq"
}

# make_many_maps COUNT: COUNT maps of eight bytes each (keys k00000 on, named
# DM-Map00000 on), and quillane.zq naming the custom maps folder.
make_many_maps() {
  CACHE="$WORK/Cache"
  CUSTOM="$WORK/CustomMaps"
  mkdir -p "$CACHE" "$CUSTOM"
  (cd "$CACHE" && head -c $(($1 * 8)) /dev/urandom | split -b 8 -a 5 -d --additional-suffix=.uxx - k)
  awk -v n="$1" 'BEGIN { printf "[Cache]\r\n"; for (i = 0; i < n; i++) printf "k%05d=DM-Map%05d\r\n", i, i }' \
    >"$CACHE/Cache.ini"
  printf '%s\r\n' "$CUSTOM" >"$CACHE/quillane.zq"
}

# large_cache_key N: the key of map N of make_large_cache_folder.
large_cache_key() { printf '%032X' $((3 * $1)); }

# The program's language: English, whatever the machine running the tests
# speaks, unless a test names another ("LC_ALL=de_DE.UTF-8").
APP_LANGUAGE=(LC_ALL=C.UTF-8 LANGUAGE=)

# start_app: the real program, in the Cache folder, for two minutes at most.
start_app() {
  (cd "$CACHE" && exec env "${APP_LANGUAGE[@]}" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
     XDG_DATA_HOME="$WORK/home/.local/share" timeout 120 "$TORAVELL") >"$WORK/app.out" 2>"$WORK/app.err" &
  APP_PID=$!
}

# wait_app_exit: waits for the program to end; its status is in APP_STATUS.
wait_app_exit() {
  local n=0
  while kill -0 "$APP_PID" 2>/dev/null; do
    n=$((n + 1)); [ $n -lt 100 ] || fail "the program did not end"
    sleep 0.1
  done
  APP_STATUS=0
  wait "$APP_PID" || APP_STATUS=$?
  APP_PID=""
}

# visible_window NAME: the id of the shown window titled exactly NAME, or nothing.
# xdotool matches the Latin-1 title only: a title outside ASCII is looked for
# in the UTF-8 one.
visible_window() {
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
    return
  fi
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
    [ "$(LC_ALL=C.UTF-8 xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] &&
      { echo "$id"; return; }
  done
}

# wait_window NAME: waits until a window titled NAME shows; prints its id.
wait_window() {
  local id n=0
  while :; do
    id=$(visible_window "$1")
    [ -n "$id" ] && break
    n=$((n + 1)); [ $n -lt 150 ] || fail "no window \"$1\" showed"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    sleep 0.1
  done
  # Give the window manager time to frame and place it.
  sleep 0.3
  echo "$id"
}

# wait_no_window NAME: waits until no window titled NAME shows.
wait_no_window() {
  local n=0
  while [ -n "$(visible_window "$1")" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || fail "the window \"$1\" stayed"
    sleep 0.1
  done
}

# box_text ID: a message box's text (the box carries it as its icon name).
box_text() {
  xprop -id "$1" WM_ICON_NAME | sed -e 's/^[^"]*"//' -e 's/"$//'
}

# utf8_box_text ID: the same whole in any alphabet, from the UTF-8 icon name.
utf8_box_text() {
  LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_ICON_NAME | sed -e 's/^[^"]*"//' -e 's/"$//'
}

# expect_box TEXT: waits for a "Toravell" box and checks its text; prints its id.
expect_box() {
  local id text
  id=$(wait_window Toravell)
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then text=$(box_text "$id"); else text=$(utf8_box_text "$id"); fi
  [ "$text" = "$1" ] || fail "box says \"$text\", expected \"$1\""
  echo "$id"
}

# click ID X Y: a real left click at X,Y inside the window.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}

# keys ID KEY...: activates the window, then real key presses.
keys() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  shift
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.15
  done
  sleep 0.2
}

# client_height ID: the height of the window's inside.
client_height() {
  window_box "$1" | awk '{print $4}'
}

# region_mean ID X Y W H: the mean brightness (0..1) of a part of the window.
region_mean() {
  "$IM_IMPORT" -window "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# region_shot ID X Y W H FILE: a part of the window as a picture.
region_shot() {
  "$IM_IMPORT" -window "$1" -crop "$4x$5+$2+$3" +repage "$6"
}

# same_picture A B: the two pictures have no pixel apart.
same_picture() {
  local differ
  differ=$("$IM_COMPARE" -metric AE "$1" "$2" null: 2>&1 || true)
  [ "${differ%%.*}" = 0 ]
}

# ink_size ID X Y W H: "W H" of what is drawn on the white there (its bounding box).
ink_size() {
  "$IM_IMPORT" -window "$1" -crop "$4x$5+$2+$3" +repage png:- |
    "$IM_CONVERT" png:- -bordercolor white -border 1 -fuzz 25% -trim -format '%w %h\n' info:
}

# region_darkest ID X Y W H: the darkest pixel's brightness (0..1).
region_darkest() {
  "$IM_IMPORT" -window "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:minima]' info:
}

# eventually CHECK...: runs the check until it passes, for up to 3 seconds;
# the program redraws in its own time.
eventually() {
  local n=0
  until "$@"; do
    n=$((n + 1)); [ $n -lt 30 ] || return 1
    sleep 0.1
  done
}

# is_below A B: A < B for decimals.
is_below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# window_box ID: "X Y W H" of the window's inside on the screen.
window_box() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# screenshot ID FILE: the window with its frame, as a person sees it.
screenshot() {
  local x y w h left right top bottom
  read -r x y w h < <(window_box "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
  "$IM_IMPORT" -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$2"
}
