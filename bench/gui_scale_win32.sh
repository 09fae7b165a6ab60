#!/usr/bin/env bash
# The Windows program with a long map list, under Wine and Xvfb, against the
# sample Cache folder (examples/cache) in the same run, alternating, several
# rounds: the start-up until the map list is drawn, and a tick near the end of
# the list (scrolled there first) from the click until the tick is drawn and
# until the event is handled (the install button drawn, which the first tick
# shows).
# Cache.ini of the long list: 100,000 lines, a third of them maps; 1,000 maps
# installed before in each custom maps folder, which the start-up marks.
# Prints each round, the medians and their ratios.
#
# Usage: bench/gui_scale_win32.sh BUILD_DIR [ROUNDS]
# BUILD_DIR is a Windows cross build (cmake --preset windows-cross or the like).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:?usage: gui_scale_win32.sh BUILD_DIR [ROUNDS]}" && pwd)
ROUNDS=${2:-5}
PROBE_EXE="$BUILD/tests/gui/win32_gui_probe.exe"
[ -f "$BUILD/toravell.exe" ] || cmake --build "$BUILD" --target toravell >/dev/null
[ -f "$PROBE_EXE" ] || cmake --build "$BUILD" --target win32_gui_probe >/dev/null

# The GUI tests' steps (display, prefix, probe, input), in a prefix of its own.
PREFIX_NAME=wineprefix-bench-gui
set -- "$BUILD/toravell.exe" "$BUILD" "$PROBE_EXE"
source "$HERE/../tests/gui/win32_lib.sh"

now_ms() { date +%s%3N; }

# Runs a probe command that prints "ready" and then times; waits for the "ready".
watch() { # output-file probe-arguments...
  local out=$1
  shift
  wine "$PROBE" "$@" </dev/null >"$out" 2>>"$WORK/probe.err" &
  WATCHER=$!
  until grep -q ready "$out" 2>/dev/null; do
    kill -0 "$WATCHER" 2>/dev/null || fail "the probe ended early: $(cat "$WORK/probe.err")"
    sleep 0.02
  done
}
# Waits for the probe; WATCHED holds the times it printed.
await() { # output-file
  wait "$WATCHER" || fail "the probe saw nothing: $(cat "$WORK/probe.err")"
  WATCHED=($(grep -v ready "$1" | tr -d '\r'))
}

# One round in one Cache folder: "start-up-ms tick-ms handled-ms".
round() { # folder
  local t0 started ticked handled count k l t r b tick_x tick_y button
  CACHE=$1
  watch "$WORK/drawn" listdrawn "$MAIN" "$MAP_LIST" 60
  t0=$(now_ms)
  start_toravell
  await "$WORK/drawn"
  started=$((WATCHED[0] - t0))

  # To the end of the list: the first map selected by its name, then End.
  count=$(probe count "$MAIN" "$MAP_LIST")
  read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" 0)
  click_at $((l + 60)) $(((t + b) / 2))
  key End
  k=$((count > 2 ? count - 2 : 0))
  read -r l t r b < <(probe item "$MAIN" "$MAP_LIST" "$k")
  tick_x=$((l + 8))
  tick_y=$(((t + b) / 2))
  xdotool mousemove "$tick_x" "$tick_y"
  button=$(control_rect "$MAIN" "$INSTALL_BUTTON")
  watch "$WORK/ticked" changes 60 "$l" "$t" $((l + (b - t))) "$b" $button
  t0=$(now_ms)
  xdotool click 1
  await "$WORK/ticked"
  ticked=$((WATCHED[0] - t0))
  handled=$((WATCHED[1] - t0))
  [ "$(probe items "$MAIN" "$MAP_LIST" "$k" 1 | cut -f1)" = 1 ] || fail "map $k of $count was not ticked"
  [ "$count" -lt 1000 ] || screenshot "$MAIN" "$BUILD/screenshot-win32-bench-long-list.png" >/dev/null

  click_control "$MAIN" "$CLOSE_BUTTON"
  expect_exit_code 0 >/dev/null
  echo "$started $ticked $handled"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

start_display
prepare_prefix
SAMPLE="$WORK/sample/Cache"
mkdir -p "$SAMPLE"
cp "$HERE/../examples/cache/"* "$SAMPLE/"
printf 'Z:%s\r\n' "$(printf '%s' "$WORK/sample/CustomMaps" | tr / '\\')" >"$SAMPLE/quillane.zq"
LONG="$WORK/long/Cache"
make_long_cache_folder "$LONG" 100000
# Maps installed before, which the start-up marks from one listing of the
# custom maps folder: 1,000 of them, some of the long list's names among them.
mkdir -p "$WORK/long/CustomMaps" "$WORK/sample/CustomMaps"
for i in $(seq 0 999); do : >"$WORK/long/CustomMaps/DM-Map$((i * 97)).ut3"; done
cp "$WORK/long/CustomMaps/"* "$WORK/sample/CustomMaps/"
echo "sample: $(listed_maps "$SAMPLE" | wc -l) maps; long list: $(listed_maps "$LONG" | wc -l) maps of $(wc -l <"$LONG/Cache.ini") lines"

# One round of each first, not counted: the first start reads the files from disk.
round "$SAMPLE" >/dev/null
round "$LONG" >/dev/null
: >"$WORK/times"
for n in $(seq "$ROUNDS"); do
  read -r s_start s_tick s_handled < <(round "$SAMPLE")
  read -r l_start l_tick l_handled < <(round "$LONG")
  echo "$s_start $s_tick $s_handled $l_start $l_tick $l_handled" >>"$WORK/times"
  echo "round $n: start-up sample $s_start ms, long $l_start ms; tick drawn sample $s_tick ms, long $l_tick ms;" \
    "handled sample $s_handled ms, long $l_handled ms"
done

column_median() { cut -d' ' -f"$1" "$WORK/times" | median; }
report() { # what column-of-sample column-of-long goal
  local s l
  s=$(column_median "$2")
  l=$(column_median "$3")
  echo "median $1: sample $s ms, long list $l ms"
  awk -v l="$l" -v s="$s" -v what="$1" -v goal="$4" 'BEGIN { printf "ratio long/sample, %s: %.2f (goal <= %s)\n", what, l / s, goal }'
}
report "start-up to the list drawn" 1 4 2
report "click to the tick drawn near the end" 2 5 1.5
report "click to the tick handled (install button drawn)" 3 6 1.5
