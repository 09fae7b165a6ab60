#!/usr/bin/env bash
# The Windows program's window while it installs many small maps, under Wine
# and Xvfb (8,000 by default: Wine looks each new file's name up through the
# whole folder, so an install slows as the custom maps folder fills, and
# 8,000 maps already take about two minutes; MAPS=33000 takes hours):
#  - answers: every 50 ms a probe sends the main window a message that asks
#    nothing (WM_NULL, by SendMessageTimeout from another process) and times
#    until the window's thread has taken it; the longest time of each install,
#    against the same probe on the idle window in the same run;
#  - Cancel: clicked 2 s into another install; the time from the click until
#    the "Stopped" box shows (the work stopped and what it copied committed),
#    against a click on Install with three maps ticked until its box shows
#    (the box's own cost, with a commit of three maps).
# Prints medians over the rounds. Goals: the longest answer within 100 ms all
# along; Cancel to stop within 100 ms.
# Usage: bench/window_progress_win32.sh BUILD_DIR [ROUNDS]   (MAPS=n for another number of maps)
# BUILD_DIR is a Windows cross build (cmake --preset windows-cross or the like).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:?usage: window_progress_win32.sh BUILD_DIR [ROUNDS]}" && pwd)
ROUNDS=${2:-3}
MAPS=${MAPS:-8000}
PROBE_EXE="$BUILD/tests/gui/win32_gui_probe.exe"
cmake --build "$BUILD" --target toravell win32_gui_probe >/dev/null

# The GUI tests' steps (display, prefix, probe, input), in a prefix of its own.
PREFIX_NAME=wineprefix-bench-gui
set -- "$BUILD/toravell.exe" "$BUILD" "$PROBE_EXE"
source "$HERE/../tests/gui/win32_lib.sh"
CANCEL=114

start_display
prepare_prefix
make_many_maps "$MAPS"
# Three maps, for the short install.
LARGE="$CACHE"
SMALL="$WORK/Small"
mkdir -p "$SMALL"
printf '[Cache]\r\nk1=DM-Alpha\r\nk2=CTF-Bravo\r\nk3=WAR-Charlie\r\n' >"$SMALL/Cache.ini"
for k in 1 2 3; do head -c 8 /dev/urandom >"$SMALL/k$k.uxx"; done
cp "$CACHE/quillane.zq" "$SMALL/"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "met" : "NOT met") }'; }

# The program in the Cache folder (the large one unless named) with every map
# ticked, from an empty custom maps folder.
start() {
  find "$CUSTOM_MAPS" -mindepth 1 -delete
  CACHE=${1:-$LARGE}
  start_toravell
  window_rect "$MAIN" >/dev/null
  tick_box 0
  key ctrl+a
}
stop() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
  wineserver -k </dev/null >/dev/null 2>&1 || true
  prepare_prefix
}

# A click where the pointer is; prints the milliseconds until the box shows.
click_until_box() {
  wine "$PROBE" appears "$BOX" 60 </dev/null >"$WORK/appears" 2>>"$WORK/probe.err" &
  local watcher=$! clicked
  until grep -q ready "$WORK/appears" 2>/dev/null; do sleep 0.02; done
  clicked=$(date +%s%3N)
  xdotool click 1
  wait "$watcher" || fail "no box after the click"
  echo $(($(grep -v ready "$WORK/appears" | tr -d '\r') - clicked))
}

: >"$WORK/idle.ms"; : >"$WORK/longest.ms"; : >"$WORK/median.ms"; : >"$WORK/install.s"; : >"$WORK/cancel.ms"
: >"$WORK/short.ms"
for round in $(seq "$ROUNDS"); do
  start
  read -r _ longest _ < <(probe answers "$MAIN" 50 "$BOX" 2)
  echo "$longest" >>"$WORK/idle.ms"
  started=$(date +%s%N)
  click_control "$MAIN" "$INSTALL_BUTTON"
  read -r count longest middle < <(probe answers "$MAIN" 50 "$BOX" 900)
  echo "$longest" >>"$WORK/longest.ms"
  echo "$middle" >>"$WORK/median.ms"
  awk -v a="$started" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f\n", (b - a) / 1e9 }' >>"$WORK/install.s"
  installed=$(find "$CUSTOM_MAPS" -name '*.ut3' | wc -l)
  [ "$installed" = "$MAPS" ] ||
    fail "round $round: $installed of $MAPS maps installed; $(cat "$WORK/probe.err"); the box: $(probe texts "$BOX" | tr '\n' ' ')"
  log "round $round: $count messages during the install, longest answer ${longest} ms"
  stop

  start
  click_control "$MAIN" "$INSTALL_BUTTON"
  sleep 2
  [ "$(control_state "$MAIN" "$CANCEL")" = "1 1" ] || fail "round $round: no Cancel 2 s into the install"
  read -r l t r b < <(control_rect "$MAIN" "$CANCEL")
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
  click_until_box >>"$WORK/cancel.ms"
  log "round $round: Cancel to the box $(tail -n1 "$WORK/cancel.ms") ms"
  stop

  start "$SMALL"
  read -r l t r b < <(control_rect "$MAIN" "$INSTALL_BUTTON")
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
  click_until_box >>"$WORK/short.ms"
  stop
done

idle=$(median <"$WORK/idle.ms")
longest=$(median <"$WORK/longest.ms")
middle=$(median <"$WORK/median.ms")
install=$(median <"$WORK/install.s")
cancel=$(median <"$WORK/cancel.ms")
short=$(median <"$WORK/short.ms")
echo "The Windows window under Wine installing $MAPS maps, $ROUNDS rounds; medians:"
printf '  install, click to the box                     %8.1f s\n' "$install"
printf '  answer to a message, idle window: longest     %7.2f ms\n' "$idle"
printf '  answer during the install: median             %7.2f ms\n' "$middle"
printf '  answer during the install: longest            %7.2f ms  (goal: at most 100) %s\n' "$longest" \
  "$(verdict "$longest" 100)"
printf '  Install of 3 maps clicked to its box          %7.0f ms\n' "$short"
printf '  Cancel clicked to the "Stopped" box           %7.0f ms  (goal: at most 100) %s\n' "$cancel" \
  "$(verdict "$cancel" 100)"
