#!/usr/bin/env bash
# Start-up time of the Windows build under Wine and Xvfb: from exec to the main
# window mapped on the X server, for toravell.exe (in a sample Cache folder) and
# for a bare Win32 window built the same way, and for that bare window with
# Common Controls 6 (the system's look, which toravell.exe loads too),
# alternating, several rounds. Prints the medians, the ratios and the sizes.
#
# Usage: bench/startup_win32.sh BUILD_DIR [ROUNDS]
# BUILD_DIR is a Windows cross build (cmake --preset windows-cross or the like).
set -euo pipefail

BUILD=$(cd "${1:?usage: startup_win32.sh BUILD_DIR [ROUNDS]}" && pwd)
ROUNDS=${2:-15}
TORAVELL="$BUILD/toravell.exe"
BARE="$BUILD/ui_win32/bare_win32.exe"
CONTROLS="$BUILD/ui_win32/bare_win32_controls.exe"
[ -f "$TORAVELL" ] || cmake --build "$BUILD" --target toravell >/dev/null
[ -f "$BARE" ] || cmake --build "$BUILD" --target bare_win32 >/dev/null
[ -f "$CONTROLS" ] || cmake --build "$BUILD" --target bare_win32_controls >/dev/null

# Its own prefix, without the GUI tests' virtual desktop: each Wine window is
# then an X window of its own, named by its caption, that xwininfo can see.
export WINEPREFIX="$BUILD/wineprefix-bench"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

WORK=$(mktemp -d)
XVFB_PID=
APP_PID=
cleanup() {
  set +e
  if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; fi
  if [ -n "${DISPLAY:-}" ]; then wineserver -k </dev/null >/dev/null 2>&1; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$WORK/display" </dev/null >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"

if [ ! -f "$WINEPREFIX/.toravell-bench-ready" ]; then
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  touch "$WINEPREFIX/.toravell-bench-ready"
fi
# A warm server, as a running Windows is: what is timed is the program's own start.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

# A sample Cache folder: 200 maps and a settings file, so no box comes first.
CACHE="$WORK/Cache"
mkdir -p "$CACHE"
{
  printf '[Cache]\r\n'
  for k in $(seq 200); do printf 'K%03d=DM-Sample%03d\r\n' "$k" "$k"; done
} >"$CACHE/Cache.ini"
for k in $(seq 200); do printf 'map %d' "$k" >"$CACHE/K$(printf %03d "$k").uxx"; done
printf 'Z:%s\r\n' "$(printf '%s' "$WORK/CustomMaps" | tr / '\\')" >"$CACHE/quillane.zq"

now_ns() { date +%s%N; }

# Milliseconds from exec until a viewable X window of that name exists.
time_to_window() {
  local exe=$1 title=$2 start end
  start=$(now_ns)
  (cd "$CACHE" && exec wine "$exe" </dev/null >/dev/null 2>&1) &
  APP_PID=$!
  until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do
    kill -0 "$APP_PID" 2>/dev/null || { echo "$exe ended before its window showed" >&2; exit 1; }
    if [ $(($(now_ns) - start)) -gt 30000000000 ]; then echo "no window \"$title\" in 30 s" >&2; exit 1; fi
    # Polling without a pause would take a core from the program on a small machine.
    sleep 0.005
  done
  end=$(now_ns)
  kill "$APP_PID" 2>/dev/null
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
  # Let the server forget the process before the next start.
  sleep 0.3
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start of each first, not counted: the first start reads the files from disk.
time_to_window "$TORAVELL" "Quorbel by Pellam" >/dev/null
time_to_window "$BARE" "Bare Win32" >/dev/null
time_to_window "$CONTROLS" "Bare Win32" >/dev/null

: >"$WORK/toravell.ms"
: >"$WORK/bare.ms"
: >"$WORK/controls.ms"
for round in $(seq "$ROUNDS"); do
  t=$(time_to_window "$TORAVELL" "Quorbel by Pellam")
  b=$(time_to_window "$BARE" "Bare Win32")
  c=$(time_to_window "$CONTROLS" "Bare Win32")
  echo "$t" >>"$WORK/toravell.ms"
  echo "$b" >>"$WORK/bare.ms"
  echo "$c" >>"$WORK/controls.ms"
  echo "round $round: toravell.exe $t ms, bare window $b ms, bare window with Common Controls 6 $c ms"
done

T=$(median <"$WORK/toravell.ms")
B=$(median <"$WORK/bare.ms")
C=$(median <"$WORK/controls.ms")
echo "toravell.exe size: $(stat -c %s "$TORAVELL") bytes"
echo "bare_win32.exe size: $(stat -c %s "$BARE") bytes"
echo "median start-up to main window mapped: toravell.exe $T ms, bare window $B ms," \
  "bare window with Common Controls 6 $C ms"
awk -v t="$T" -v b="$B" 'BEGIN { printf "ratio toravell/bare: %.2f\n", t / b }'
awk -v t="$T" -v c="$C" 'BEGIN { printf "ratio toravell/bare with Common Controls 6: %.2f\n", t / c }'
