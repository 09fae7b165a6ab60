#!/usr/bin/env bash
# The Linux program with a long map list against the same program with the
# sample Cache folder (examples/cache, 5 maps), measured in one run under Xvfb
# with no window manager:
#  - start-up: from exec until the list's first row is drawn on the screen;
#  - ticking: from a click on a row near the end of the list (scrolled there
#    first with End) until its tick is drawn, the two programs taking turns.
# The long list is a Cache.ini of 100,000 lines, every third a map (33,333);
# 1,000 of its maps are installed before, and the start-up marks them.
# Prints medians and their ratios. Goals: ticking at most 1.5 times the
# sample's, start-up at most 2 times.
# Usage: bench/gui_scale_fltk.sh BUILD_DIR   (ROUNDS=n to change the 15 rounds;
#        TORAVELL=path to time another build of the program)
# Needs: Xvfb (xvfb), xdotool; x_probe from the build (tests on).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath "${1:?usage: gui_scale_fltk.sh BUILD_DIR}")
ROUNDS=${ROUNDS:-15}
cmake --build "$BUILD" --target toravell x_probe >/dev/null
TORAVELL=$(realpath "${TORAVELL:-$BUILD/toravell}")
PROBE="$BUILD/ui_fltk/x_probe"
TITLE="Quorbel by Pellam"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/toravell-gui-scale.XXXXXX")
XVFB_PID="" PIDS=()
cleanup() {
  for pid in "${PIDS[@]}" $XVFB_PID; do kill "$pid" 2>/dev/null || true; done
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"

# The two Cache folders, each with a settings file so no box comes first.
mkdir -p "$WORK/sample" "$WORK/large" "$WORK/CustomMaps"
cp -R "$ROOT/examples/cache/." "$WORK/sample/"
awk 'BEGIN { printf "[Cache]\r\n"
             for (i = 1; i < 100000; i++)
               if (i % 3 == 0) printf "%032X=DM-Map%05d\r\n", i, i / 3
               else printf "%032X=Engine-Package%05d\r\n", i, i }' >"$WORK/large/Cache.ini"
for c in sample large; do printf '%s\r\n' "$WORK/CustomMaps" >"$WORK/$c/quillane.zq"; done
# Maps installed before, which the start-up marks from one listing of the custom
# maps folder: 1,000 of them, every 33rd of the long list's.
for i in $(seq 1 1000); do : >"$WORK/CustomMaps/DM-Map$(printf %05d $((i * 33))).ut3"; done

# The main window's places (96 dpi, no window manager: the menu bar is 22 high).
MENU=22
FIRST_ROW=(30 $((MENU + 24 + 2)) 150 14)   # the first row's text
row_top() { echo $((MENU + 24 + 2 + 16 * $1)); }
declare -A CLICK_ROW=([sample]=4 [large]=9)   # sample: its last map; large: after End, the one above the last

# start_once NAME: starts the program in that Cache folder; prints "ms pid window".
start_once() {
  (cd "$WORK/$1" && exec "$PROBE" start-until-drawn "$TITLE" "${FIRST_ROW[@]}" "$TORAVELL")
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "met" : "NOT met") }'; }

# A first start of each warms the file and font caches.
for c in sample large; do read -r _ pid _ < <(start_once $c); kill "$pid"; wait "$pid" 2>/dev/null || true; done

: >"$WORK/start-sample.ms"
: >"$WORK/start-large.ms"
for _ in $(seq "$ROUNDS"); do
  for c in sample large; do
    read -r ms pid _ < <(start_once $c)
    echo "$ms" >>"$WORK/start-$c.ms"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
done

# Both programs up side by side; each list scrolled to its end.
declare -A WINDOW
x=0
for c in sample large; do
  read -r _ pid window < <(start_once $c)
  PIDS+=("$pid")
  WINDOW[$c]=$((window))
  xdotool windowmove "${WINDOW[$c]}" $x 0
  x=$((x + 400))
  xdotool windowfocus --sync "${WINDOW[$c]}"
  xdotool key End
  sleep 0.3
done

: >"$WORK/tick-sample.ms"
: >"$WORK/tick-large.ms"
for _ in $(seq "$ROUNDS"); do
  for c in sample large; do
    top=$(row_top "${CLICK_ROW[$c]}")
    # Click on the row's text; watch its tick box.
    "$PROBE" click-until-changed "${WINDOW[$c]}" 80 $((top + 8)) 13 "$top" 14 16 >>"$WORK/tick-$c.ms"
    sleep 0.05
  done
done

start_sample=$(median <"$WORK/start-sample.ms")
start_large=$(median <"$WORK/start-large.ms")
tick_sample=$(median <"$WORK/tick-sample.ms")
tick_large=$(median <"$WORK/tick-large.ms")
start_ratio=$(ratio "$start_large" "$start_sample")
tick_ratio=$(ratio "$tick_large" "$tick_sample")
echo "The Linux program, sample Cache folder (5 maps) against 100,000 lines (33,333 maps),"
echo "$ROUNDS rounds each, taking turns (Xvfb, no window manager); medians in ms:"
echo "                               sample      large    ratio"
printf '  start-up to the list drawn  %8.2f   %8.2f   %6.2f  (goal: at most 2.00) %s\n' \
  "$start_sample" "$start_large" "$start_ratio" "$(verdict "$start_ratio" 2)"
printf '  click to the tick drawn     %8.3f   %8.3f   %6.2f  (goal: at most 1.50) %s\n' \
  "$tick_sample" "$tick_large" "$tick_ratio" "$(verdict "$tick_ratio" 1.5)"
