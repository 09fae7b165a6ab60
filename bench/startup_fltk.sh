#!/usr/bin/env bash
# Start-up of the Linux program against a bare FLTK window linked the same way:
# the time from exec until the X server maps the first window, under Xvfb with
# no window manager, the two programs taking turns. Prints both medians, their
# ratio (the goal: toravell within 1.2 times the bare window), the binary's size
# and what it links at run time.
# Usage: bench/startup_fltk.sh BUILD_DIR   (ROUNDS=n to change the 25 rounds)
# Needs: Xvfb (xvfb), xev (x11-utils).
set -euo pipefail

BUILD=$(realpath "${1:?usage: startup_fltk.sh BUILD_DIR}")
ROUNDS=${ROUNDS:-25}
cmake --build "$BUILD" --target toravell bare_fltk >/dev/null
TORAVELL="$BUILD/toravell"
BARE="$BUILD/ui_fltk/bare_fltk"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/toravell-startup.XXXXXX")
XVFB_PID="" XEV_PID="" APP_PID=""
cleanup() {
  for pid in $APP_PID $XEV_PID $XVFB_PID; do kill "$pid" 2>/dev/null || true; done
  for pid in $APP_PID $XEV_PID $XVFB_PID; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"

# A sample Cache folder: the program lists its maps before its window shows.
CACHE="$WORK/Cache"
mkdir -p "$CACHE" "$WORK/CustomMaps"
{
  printf '[Cache]\r\n'
  for k in $(seq 1 40); do printf 'key%d=DM-Sample%d\r\n' "$k" "$k"; done
} >"$CACHE/Cache.ini"
printf '%s\r\n' "$WORK/CustomMaps" >"$CACHE/quillane.zq"

# Every window mapped on the root window shows up as one line, read as it comes.
mkfifo "$WORK/events"
stdbuf -oL xev -root -event substructure >"$WORK/events" &
XEV_PID=$!
exec 4<"$WORK/events"

# Reads event lines until a MapNotify; prints the milliseconds since $1.
wait_for_map() {
  local line
  while read -r -t 10 -u 4 line; do
    case $line in
      MapNotify*) awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }'; return ;;
    esac
  done
  echo "no window mapped within 10 s" >&2
  exit 1
}

# Runs one program to its first mapped window; prints the time it took.
time_one() {
  local start
  start=$EPOCHREALTIME
  (cd "$CACHE" && exec "$1") >/dev/null 2>&1 &
  APP_PID=$!
  wait_for_map "$start"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  while read -r -t 0.2 -u 4 _; do :; done  # the unmap and destroy lines
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { sort -n | head -n1; }

sleep 0.3  # xev is listening
time_one "$TORAVELL" >/dev/null  # warm the font and file caches for both
time_one "$BARE" >/dev/null
: >"$WORK/toravell.ms"
: >"$WORK/bare.ms"
for _ in $(seq "$ROUNDS"); do
  time_one "$TORAVELL" >>"$WORK/toravell.ms"
  time_one "$BARE" >>"$WORK/bare.ms"
done

toravell_ms=$(median <"$WORK/toravell.ms")
bare_ms=$(median <"$WORK/bare.ms")
echo "Start-up to the first window mapped, $ROUNDS rounds each (Xvfb, no window manager):"
echo "                median   fastest"
printf '  toravell    %8.2f  %8.2f ms\n' "$toravell_ms" "$(fastest <"$WORK/toravell.ms")"
printf '  bare FLTK   %8.2f  %8.2f ms\n' "$bare_ms" "$(fastest <"$WORK/bare.ms")"
awk -v t="$toravell_ms" -v b="$bare_ms" 'BEGIN { r = t / b; printf "  ratio       %8.2f            (medians; goal: at most 1.20) %s\n", r, (r <= 1.2 ? "met" : "NOT met") }'
echo
echo "Binary: $TORAVELL, $(stat -c %s "$TORAVELL") bytes ($(stat -c %s "$BARE") for the bare window)"
echo "Run-time libraries it asks for itself:"
objdump -p "$TORAVELL" | awk '/NEEDED/ { print "  " $2 }'
echo "Everything ldd loads:"
ldd "$TORAVELL" | sed 's/^/ /'
