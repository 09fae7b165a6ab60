# Shared steps of the Win32 GUI tests, sourced by tests/gui/win32_*.sh.
# Arguments of every test: TORAVELL_EXE BUILD_DIR PROBE_EXE.
#
# Each test gets its own X server (Xvfb, a free display picked with -displayfd),
# a fresh temporary Cache folder, and the build's GUI Wine prefix, whose programs
# all run inside one Wine virtual desktop filling the screen: Windows screen
# coordinates are then X root coordinates, and the title bars are Windows'.
# Real input comes from xdotool; win32_gui_probe only reads what the windows show.
# Everything started here is ended by its own process id.

set -euo pipefail

EXE=$1
BUILD=$2
PROBE=$3
# A test may set these before sourcing: a prefix of its own for other settings.
PREFIX_NAME=${PREFIX_NAME:-wineprefix-gui}
SCREEN_SIZE=${SCREEN_SIZE:-1024x768}
LOG_PIXELS=${LOG_PIXELS:-96}  # the screen's dots per inch
export WINEPREFIX="$BUILD/$PREFIX_NAME"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The user's interface language Wine reports: English, whatever the machine
# running the tests speaks, unless a test names another before sourcing this.
export LC_ALL=${APP_LC_ALL:-C.UTF-8}
unset LANGUAGE LANG LC_MESSAGES

# Control ids: the front end numbers each form's controls 100 + their place in
# the form's design table.
MAIN="Quorbel by Pellam"
CONFIG="Configuration"
BOX="Toravell"
MAPS_LABEL=101
MAP_LIST=102
INSTALL_BUTTON=108
CLOSE_BUTTON=110
EMPTY_CACHE_BUTTON=111
EMPTY_AFTER_INSTALL=109
CONFIG_VERSION_LABEL=100
CONFIG_FOLDER_FIELD=101
CONFIG_CHANGE=102
CONFIG_CLOSE=103
CONFIG_SCHEDULE=105
CONFIG_HELP=106
CONFIG_SAVE=107
OK_BUTTON=1

WORK=$(mktemp -d)
CACHE="$WORK/Cache"
# Emptying puts what is not installed in the trash: a trash of the test's own
# (Wine's Recycle Bin is the Unix one, and wants its folder to exist).
export XDG_DATA_HOME="$WORK/data"
mkdir -p "$XDG_DATA_HOME"
XVFB_PID=
APP_PID=
LOCK_FD=

log() { echo "[$(date +%H:%M:%S)] $*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cleanup() {
  local rc=$?
  set +e
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null; fi
  # Ends this prefix's server and every Wine process of it (the desktop included).
  if [ -n "${DISPLAY:-}" ]; then wineserver -k </dev/null >/dev/null 2>&1; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
  exit $rc
}
trap cleanup EXIT

start_display() {
  # One GUI test at a time per prefix: a Wine server serves one display.
  exec {LOCK_FD}>"$WINEPREFIX.gui-lock"
  flock "$LOCK_FD"
  Xvfb -displayfd 5 -screen 0 "${SCREEN_SIZE}x24" -nolisten tcp -noreset 5>"$WORK/display" </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$WORK/display")"
}

prepare_prefix() {
  if [ ! -f "$WINEPREFIX/.toravell-gui-ready" ]; then
    log "making the Wine prefix $WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    # Debian's Wine does not find its own fonts otherwise (title-bar buttons draw as letters).
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    # Every program of this prefix runs in the virtual desktop "Default".
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$SCREEN_SIZE" /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$LOG_PIXELS" /f </dev/null >/dev/null 2>&1
    wineserver -w </dev/null >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.toravell-gui-ready"
  fi
  # Started with all its input and output on /dev/null, so it keeps no pipe of ours open.
  wineserver -p30 </dev/null >/dev/null 2>&1 || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# A Cache folder with three maps, a line that is no map, and the settings file
# naming CustomMaps beside it as Wine sees it (Z:\...), ended with CR LF.
make_cache_folder() {
  rm -rf "$CACHE" "$WORK/CustomMaps"
  mkdir -p "$CACHE"
  printf '[Cache]\r\nk1=DM-Alpha\r\nk2=CTF-Bravo\r\nk3=WAR-Charlie\r\nk4=NoGameType\r\n' >"$CACHE/Cache.ini"
  printf 'alpha map bytes\001\002' >"$CACHE/k1.uxx"
  printf 'bravo map bytes, longer\r\n' >"$CACHE/k2.uxx"
  printf 'charlie map bytes\000end' >"$CACHE/k3.uxx"
  printf 'k4 bytes' >"$CACHE/k4.uxx"
  CUSTOM_MAPS="$WORK/CustomMaps"
  printf 'Z:%s\r\n' "$(printf '%s' "$CUSTOM_MAPS" | tr / '\\')" >"$CACHE/quillane.zq"
}

# A Cache folder of COUNT maps of eight bytes each (keys k00000 on, named
# DM-Map00000 on), with the settings file naming CustomMaps beside it.
make_many_maps() { # count
  rm -rf "$CACHE" "$WORK/CustomMaps"
  CUSTOM_MAPS="$WORK/CustomMaps"
  mkdir -p "$CACHE" "$CUSTOM_MAPS"
  (cd "$CACHE" && head -c $(($1 * 8)) /dev/urandom | split -b 8 -a 5 -d --additional-suffix=.uxx - k)
  awk -v n="$1" 'BEGIN { printf "[Cache]\r\n"; for (i = 0; i < n; i++) printf "k%05d=DM-Map%05d\r\n", i, i }' \
    >"$CACHE/Cache.ini"
  printf 'Z:%s\r\n' "$(printf '%s' "$CUSTOM_MAPS" | tr / '\\')" >"$CACHE/quillane.zq"
}

# A Cache folder whose Cache.ini has LINES lines, as a long-playing server visitor
# has it: maps of the four listed game types among packages, music, textures and
# other types, a third of them listed (the same every time), and the settings file.
make_long_cache_folder() { # folder lines
  mkdir -p "$1"
  awk -v lines="$2" 'BEGIN {
    srand(42)
    n = split("DM- WAR- CTF- VCTF- Engine- UTGame- Music- Tex- Snd- DMX- dm- Mutator", kinds, " ")
    hex = "0123456789ABCDEF"
    printf "[Cache]\r\n"
    for (i = 1; i < lines; i++) {
      key = ""
      for (j = 0; j < 32; j++) key = key substr(hex, int(rand() * 16) + 1, 1)
      printf "%s=%sMap%d\r\n", key, kinds[int(rand() * n) + 1], int(rand() * 100000)
    }
  }' >"$1/Cache.ini"
  printf 'Z:%s\r\n' "$(printf '%s' "$(dirname "$1")/CustomMaps" | tr / '\\')" >"$1/quillane.zq"
}

# The maps a Cache.ini lists, in order: the names of the four game types.
listed_maps() { tr -d '\r' <"$1/Cache.ini" | sed -n 's/^[^=]*=\(\(DM\|CTF\|WAR\|VCTF\)-.*\)$/\1/p'; }

start_toravell() {
  (cd "$CACHE" && exec timeout 180 wine "$EXE" </dev/null >"$WORK/toravell.out" 2>&1) &
  APP_PID=$!
}

# Waits for the program to end by itself and checks its exit code.
expect_exit_code() {
  local want=$1 rc=0
  for _ in $(seq 300); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "toravell.exe is still running"
  wait "$APP_PID" || rc=$?
  APP_PID=
  [ "$rc" = "$want" ] || fail "toravell.exe ended with exit code $rc, expected $want"
  log "toravell.exe ended with exit code $rc"
}

probe() { wine "$PROBE" "$@" </dev/null 2>"$WORK/probe.err" | tr -d '\r'; }

# "left top right bottom" of a window, waiting for it to show.
window_rect() {
  local r
  r=$(probe wait "$1" "${2:-30}") || fail "no window \"$1\" showed up: $(cat "$WORK/probe.err")"
  echo "$r" | cut -d' ' -f1-4
}

wait_gone() { probe gone "$1" "${2:-20}" >/dev/null || fail "window \"$1\" is still shown"; }

control_rect() { probe control "$1" "$2" | cut -d' ' -f1-4; }
# "shown enabled" of a control, e.g. "1 1".
control_state() { probe control "$1" "$2" | cut -d' ' -f5-6; }

click_at() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.4
}
# A real click in the middle of a control.
click_control() {
  local l t r b
  read -r l t r b < <(control_rect "$1" "$2")
  [ -n "$b" ] || fail "control $2 of \"$1\" not found"
  click_at $(((l + r) / 2)) $(((t + b) / 2))
}
key() {
  xdotool key "$@"
  sleep 0.4
}

# The map list as "tick<TAB>text" lines.
map_items() { probe items "$MAIN" "$MAP_LIST"; }
# A click on the tick box of map list item K.
tick_box() { # item
  local l t r b
  read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" "$1")
  click_at $((l + 8)) $(((t + b) / 2))
}

# Configuration > Options with the mouse: the menu bar's item, then the pop-up's first item.
open_options() {
  local x y l t r b
  read -r x y < <(probe menubar "$MAIN")
  [ -n "$y" ] || fail "no menu bar on the main window"
  click_at "$x" "$y"
  read -r l t r b < <(probe popup 10)
  [ -n "$b" ] || fail "the Configuration menu did not open"
  click_at $((l + 25)) $((t + 10))
  window_rect "$CONFIG" >/dev/null
}

# Saves a window's picture from the screen, cut to the window.
screenshot() {
  local title=$1 out=$2 l t r b
  read -r l t r b < <(window_rect "$title")
  sleep 0.5  # let it finish painting
  import -window root "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out"
  log "screenshot $out"
}

# The mean length of the dark runs along the rows of a part of the screen: about
# the width of the letters' stems there, which bold text has twice as wide.
stroke_width() { # left top right bottom
  import -window root "$WORK/strokes.png"
  convert "$WORK/strokes.png" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -colorspace Gray -threshold 50% txt:- |
    sed -nE 's/^([0-9]+),([0-9]+):.*gray\(([0-9]+)\).*/\1 \2 \3/p' |
    awk '$2 != row { if (run) { runs++; sum += run } run = 0; row = $2 }
         $3 == 0 { run++; next }
         run { runs++; sum += run; run = 0 }
         END { if (run) { runs++; sum += run }; if (runs) printf "%.2f\n", sum / runs; else print 0 }'
}

# A control's caption is drawn in the form's bold italic font, as a label of the
# same window is: its stems are at least `least` times as wide as the label's.
# A caption squeezed to fit narrows its stems as much as its letters; a face
# narrowed by the system loses its weight too (the tick box: 0.65 of the label's
# at 96 dpi, 0.57 at 144; squeezed 0.87 and 0.77. The Change button: 0.79 and
# 0.85; squeezed 0.92 and 0.94).
expect_form_font() { # title label-id control-id left-inset inset least
  local l t r b label caption
  read -r l t r b < <(control_rect "$1" "$2")
  label=$(stroke_width "$l" "$t" "$r" "$b")
  read -r l t r b < <(control_rect "$1" "$3")
  caption=$(stroke_width $((l + $4)) $((t + $5)) $((r - $5)) $((b - $5)))
  awk -v c="$caption" -v l="$label" -v least="$6" 'BEGIN { exit !(c >= least * l) }' ||
    fail "$1: the caption of control $3 is drawn thinner than the form's font: stems $caption, label's $label"
  log "ok: $1: caption of control $3 in the form's font (stems $caption, label's $label)"
}
# The tick box's caption, inside its focus rectangle, right of the tick glyph.
expect_bold_caption() {
  local inset=$(((3 * LOG_PIXELS + 48) / 96))
  expect_form_font "$MAIN" "$MAPS_LABEL" "$EMPTY_AFTER_INSTALL" $(((17 * LOG_PIXELS + 48) / 96 + inset)) "$inset" 0.7
}
# The Change button's caption, inside its border and focus rectangle.
expect_bold_change() {
  local inset=$(((5 * LOG_PIXELS + 48) / 96))
  expect_form_font "$CONFIG" "$CONFIG_VERSION_LABEL" "$CONFIG_CHANGE" "$inset" "$inset" 0.88
}

# Waits until the message box shows TEXT as one of its lines; fails with what it shows.
expect_box_text() { # what text
  local texts _
  for _ in $(seq 50); do
    texts=$(probe texts "$BOX")
    if grep -qxF "$2" <<<"$texts"; then
      log "ok: $1"
      return
    fi
    sleep 0.1
  done
  fail "$1: the box shows [$texts], not [$2]"
}

expect_eq() {
  local what=$1 got=$2 want=$3
  [ "$got" = "$want" ] || fail "$what: got [$got], expected [$want]"
  log "ok: $what"
}
