#!/usr/bin/env bash
# The Linux program's window while it installs 33,000 small maps, under Xvfb
# with no window manager:
#  - answers: every 50 ms a probe covers part of the map list with a window of
#    its own and uncovers it, and times until the program has painted that part
#    again (an event the window must answer, whose answer shows on the screen);
#    the longest time of each install, against the same probe on the idle
#    window in the same run;
#  - Cancel: clicked 2 s into another install; the time from the click until
#    the "Stopped" box shows (the work stopped and what it copied committed),
#    against a click on Install with three maps ticked until its box shows
#    (the box's own cost, with a commit of three maps).
# Prints medians over the rounds. Goals: the longest answer within 100 ms all
# along; Cancel to stop within 100 ms.
# Usage: bench/window_progress_fltk.sh BUILD_DIR   (ROUNDS=n to change the 3 rounds;
#        MAPS=n for another number of maps)
# Needs: Xvfb (xvfb), xdotool; x_probe from the build (tests on).
set -euo pipefail

BUILD=$(realpath "${1:?usage: window_progress_fltk.sh BUILD_DIR}")
ROUNDS=${ROUNDS:-3}
MAPS=${MAPS:-33000}
cmake --build "$BUILD" --target toravell x_probe >/dev/null
TORAVELL=$(realpath "${TORAVELL:-$BUILD/toravell}")
PROBE="$BUILD/ui_fltk/x_probe"
TITLE="Quorbel by Pellam"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/toravell-window-progress.XXXXXX")
XVFB_PID="" APP_PID=""
cleanup() {
  for pid in $APP_PID $XVFB_PID; do kill "$pid" 2>/dev/null || true; done
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"

# MAPS maps of 8 bytes, keys k00000 on, and the settings file.
CACHE="$WORK/Cache"
CUSTOM="$WORK/CustomMaps"
mkdir -p "$CACHE" "$CUSTOM"
(cd "$CACHE" && head -c $((MAPS * 8)) /dev/urandom | split -b 8 -a 5 -d --additional-suffix=.uxx - k)
awk -v n="$MAPS" 'BEGIN { printf "[Cache]\r\n"; for (i = 0; i < n; i++) printf "k%05d=DM-Map%05d\r\n", i, i }' \
  >"$CACHE/Cache.ini"
printf '%s\r\n' "$CUSTOM" >"$CACHE/quillane.zq"
# Three maps, for the short install.
SMALL="$WORK/Small"
mkdir -p "$SMALL"
printf '[Cache]\r\nk1=DM-Alpha\r\nk2=CTF-Bravo\r\nk3=WAR-Charlie\r\n' >"$SMALL/Cache.ini"
for k in 1 2 3; do head -c 8 /dev/urandom >"$SMALL/k$k.uxx"; done
printf '%s\r\n' "$CUSTOM" >"$SMALL/quillane.zq"

# The main window's places (96 dpi, no window manager: the menu bar is 22 high).
MENU=22
LIST_PART=(40 $((MENU + 60)) 100 40)
INSTALL=(156 $((MENU + 296)))
CANCEL=(220 $((MENU + 252)))

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "met" : "NOT met") }'; }

# start [FOLDER]: the program in the Cache folder, every map ticked; sets APP_PID and WINDOW.
start() {
  find "$CUSTOM" -mindepth 1 -delete
  read -r _ APP_PID WINDOW < <(cd "${1:-$CACHE}" && exec "$PROBE" start-until-drawn "$TITLE" 30 $((MENU + 26)) 150 14 "$TORAVELL")
  xdotool windowfocus --sync "$WINDOW"
  xdotool key ctrl+a
  sleep 0.3
}
stop() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}
box_shown() { xdotool search --onlyvisible --name '^Toravell$' >/dev/null 2>&1; }

: >"$WORK/idle.ms" ; : >"$WORK/longest.ms"; : >"$WORK/median.ms"; : >"$WORK/install.s"; : >"$WORK/cancel.ms"
: >"$WORK/short.ms"
for round in $(seq "$ROUNDS"); do
  start "$SMALL"
  "$PROBE" click-until-shown "$WINDOW" "${INSTALL[@]}" Toravell >>"$WORK/short.ms"
  stop

  start
  # The idle window, for reference: as many probes as in 2 s.
  read -r _ longest _ < <("$PROBE" repaints "$WINDOW" "${LIST_PART[@]}" 50 Toravell 2)
  echo "$longest" >>"$WORK/idle.ms"
  started=$(date +%s%N)
  xdotool mousemove --window "$WINDOW" "${INSTALL[@]}" click 1
  read -r count longest middle < <("$PROBE" repaints "$WINDOW" "${LIST_PART[@]}" 50 Toravell 600)
  echo "$longest" >>"$WORK/longest.ms"
  echo "$middle" >>"$WORK/median.ms"
  awk -v a="$started" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f\n", (b - a) / 1e9 }' >>"$WORK/install.s"
  box_shown || { echo "round $round: the install ended without its box" >&2; exit 1; }
  installed=$(find "$CUSTOM" -name '*.ut3' | wc -l)
  [ "$installed" = "$MAPS" ] || { echo "round $round: $installed of $MAPS maps installed" >&2; exit 1; }
  echo "round $round: $count probes during the install, longest ${longest} ms" >&2
  stop

  start
  xdotool mousemove --window "$WINDOW" "${INSTALL[@]}" click 1
  sleep 2
  box_shown && { echo "round $round: the install ended before Cancel" >&2; exit 1; }
  "$PROBE" click-until-shown "$WINDOW" "${CANCEL[@]}" Toravell >>"$WORK/cancel.ms"
  stop
done

idle=$(median <"$WORK/idle.ms")
longest=$(median <"$WORK/longest.ms")
middle=$(median <"$WORK/median.ms")
install=$(median <"$WORK/install.s")
cancel=$(median <"$WORK/cancel.ms")
short=$(median <"$WORK/short.ms")
echo "The Linux window installing $MAPS maps (Xvfb, no window manager), $ROUNDS rounds; medians:"
printf '  install, click to the box                    %8.1f s\n' "$install"
printf '  repaint after an expose, idle window: longest %7.2f ms\n' "$idle"
printf '  repaint during the install: median            %7.2f ms\n' "$middle"
printf '  repaint during the install: longest           %7.2f ms  (goal: at most 100) %s\n' "$longest" \
  "$(verdict "$longest" 100)"
printf '  Install of 3 maps clicked to its box          %7.2f ms\n' "$short"
printf '  Cancel clicked to the "Stopped" box           %7.2f ms  (goal: at most 100) %s\n' "$cancel" \
  "$(verdict "$cancel" 100)"
