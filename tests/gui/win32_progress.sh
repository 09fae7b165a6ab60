#!/usr/bin/env bash
# The Windows program installing many maps under Wine: the window answers
# meanwhile, the list, the tick box and the picture buttons disabled, "n of N"
# and a growing bar above Cancel, which has the focus. Cancel by mouse, Escape
# (after F10, which enters no menu: they are greyed), Space and Enter (and by
# mouse in the maximised window, where the progress
# stretches and Cancel keeps to its corner) each stop the install with the box
# saying how many maps were installed, the Cache folder kept though emptying
# was ticked, no temporary file left, and the window usable again. The title
# bar's close stops the work and ends the program without a box. A short
# install never shows the progress. The taskbar button's progress goes through
# Wine's taskbar list, which shows nothing: only that nothing breaks is seen.
# Usage: win32_progress.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

SHOTS="${LOG_PIXELS}dpi"
px() { echo $((($1 * LOG_PIXELS + 48) / 96)); }
PROGRESS_LABEL=112
PROGRESS_BAR=113
CANCEL=114
MAPS=20000

start_display
prepare_prefix
make_many_maps "$MAPS"
(cd "$CACHE" && ls -A | sort) >"$WORK/cache-before"

installed() { find "$CUSTOM_MAPS" -name '*.ut3' | wc -l; }
progress_position() { probe progress "$MAIN" "$PROGRESS_BAR" | cut -d' ' -f1; }
wait_progress() { # what
  for _ in $(seq 100); do
    [ "$(control_state "$MAIN" "$CANCEL")" = "1 1" ] && return
    sleep 0.1
  done
  fail "$1: no progress showed"
}
# After a stop: the box's count is what the custom maps folder holds, every
# cache file is where it was, nothing but maps was left behind; then OK.
check_stopped() { # how
  local n
  window_rect "$BOX" >/dev/null
  n=$(installed)
  [ "$n" -gt 0 ] && [ "$n" -lt "$MAPS" ] || fail "$1: $n maps installed, expected some and not all"
  expect_box_text "$1: the box's count" "Stopped: $n maps were installed before it stopped."
  expect_box_text "$1: the Cache folder kept" "The Cache folder was kept."
  (cd "$CACHE" && ls -A | sort) | cmp -s - "$WORK/cache-before" || fail "$1: the Cache folder changed"
  [ -z "$(find "$CUSTOM_MAPS" -mindepth 1 ! -name '*.ut3')" ] ||
    fail "$1: left behind: $(find "$CUSTOM_MAPS" -mindepth 1 ! -name '*.ut3')"
  click_control "$BOX" "$OK_BUTTON"
  wait_gone "$BOX"
}

start_toravell
window_rect "$MAIN" >/dev/null
log "main window shown"
click_control "$MAIN" "$EMPTY_AFTER_INSTALL"
key ctrl+a
expect_eq "install button after Ctrl+A" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "1 1"
click_control "$MAIN" "$INSTALL_BUTTON"
wait_progress "the first install"
first=$(progress_position)
label=$(probe texts "$MAIN" | grep -E "^[0-9]+ of $MAPS\$" || true)
[ -n "$label" ] || fail "no \"n of $MAPS\" among the window's texts: $(probe texts "$MAIN" | tr '\n' '|')"
log "ok: the label says \"$label\""
# control | shown enabled while the work runs
states=(
  "$MAP_LIST|1 0"
  "$EMPTY_AFTER_INSTALL|1 0"
  "$INSTALL_BUTTON|1 0"
  "$CLOSE_BUTTON|1 0"
  "$EMPTY_CACHE_BUTTON|1 0"
  "$PROGRESS_LABEL|1 1"
  "$PROGRESS_BAR|1 1"
  "$CANCEL|1 1"
)
for row in "${states[@]}"; do
  IFS='|' read -r id want <<<"$row"
  expect_eq "control $id while the work runs" "$(control_state "$MAIN" "$id")" "$want"
done
expect_eq "focus while the work runs" "$(probe focus "$MAIN")" "$CANCEL"
# The window answers meanwhile: a message that asks nothing comes back (a
# window that stopped serving its messages would keep it for the whole install).
read -r count longest _ < <(probe answers "$MAIN" 50 "$BOX" 1) || fail "the window did not answer while working"
awk -v t="$longest" 'BEGIN { exit !(t < 2000) }' || fail "the window took $longest ms to answer while working"
log "ok: the window answered $count times while working, the longest after $longest ms"
screenshot "$MAIN" "$BUILD/screenshot-win32-progress-$SHOTS.png"
later=$(progress_position)
[ "$later" -gt "$first" ] || fail "the bar did not grow ($first, then $later)"
click_control "$MAIN" "$CANCEL"
check_stopped "Cancel clicked"

# Usable again: no progress, the list and the tick box enabled, the window takes input.
for row in "$PROGRESS_LABEL|0" "$PROGRESS_BAR|0" "$CANCEL|0" "$MAP_LIST|1 1" "$EMPTY_AFTER_INSTALL|1 1"; do
  IFS='|' read -r id want <<<"$row"
  got=$(control_state "$MAIN" "$id")
  [ "$want" = 0 ] && got=${got%% *}
  expect_eq "control $id after the stop" "$got" "$want"
done
expect_eq "main window takes input after the stop" "$(probe enabled "$MAIN")" "1"

# Each other way to Cancel, from a fresh custom maps folder: the focus is on
# Cancel, so Space and Enter press it; Escape presses it wherever the focus is.
# Before Escape, F10: the menus are greyed, so the window does not enter the
# menu's loop, which would take the Escape for itself.
for way in Escape space Return; do
  find "$CUSTOM_MAPS" -mindepth 1 -delete
  click_control "$MAIN" "$INSTALL_BUTTON"
  wait_progress "$way"
  [ "$way" = Escape ] && key F10
  key "$way"
  check_stopped "$way"
done

# Maximised: the bar stretches, Cancel keeps to the bottom-right corner.
read -r _ _ _ _ _ _ w0 h0 < <(probe wait "$MAIN" 5)
read -r x y < <(probe maxbox "$MAIN")
click_at "$x" "$y"
sleep 0.5
read -r _ _ _ _ ox oy w h < <(probe wait "$MAIN" 5)
[ "$w" -gt "$w0" ] && [ "$h" -gt "$h0" ] || fail "maximising did not grow the main window (${w0}x$h0 to ${w}x$h)"
find "$CUSTOM_MAPS" -mindepth 1 -delete
click_control "$MAIN" "$INSTALL_BUTTON"
wait_progress "the maximised window"
read -r l t r b < <(control_rect "$MAIN" "$PROGRESS_BAR")
expect_eq "maximised: the bar" "$((l - ox)) $((r - ox)) $((h - (b - oy)))" \
  "$(px 8) $((w - $(px $((257 - 185))))) $(px $((329 - 266)))"
read -r l t r b < <(control_rect "$MAIN" "$CANCEL")
expect_eq "maximised: Cancel at the bottom right" "$((w - (r - ox))) $((h - (b - oy)))" \
  "$(px $((257 - 249))) $(px $((329 - 266)))"
screenshot "$MAIN" "$BUILD/screenshot-win32-progress-maximised-$SHOTS.png"
click_control "$MAIN" "$CANCEL"
check_stopped "Cancel clicked in the maximised window"

# The title bar's close during the work: the work stops and the program ends, no box.
find "$CUSTOM_MAPS" -mindepth 1 -delete
click_control "$MAIN" "$INSTALL_BUTTON"
wait_progress "before the close"
read -r x y < <(probe closebox "$MAIN")
click_at "$x" "$y"
expect_exit_code 0
[ "$(installed)" -lt "$MAPS" ] || fail "the close did not stop the install"
(cd "$CACHE" && ls -A | sort) | cmp -s - "$WORK/cache-before" || fail "the close changed the Cache folder"
[ -z "$(find "$CUSTOM_MAPS" -mindepth 1 ! -name '*.ut3')" ] || fail "the close left behind files"
log "ok: closed after $(installed) maps, with no box"

# A short install: the progress never shows.
make_cache_folder
log "short install"
start_toravell
window_rect "$MAIN" >/dev/null
log "main window shown"
tick_box 0
tick_box 2
expect_eq "install button for the short install" "$(control_state "$MAIN" "$INSTALL_BUTTON")" "1 1"
# Straight to a file, not through probe's pipe, which would hold "ready" back.
wine "$PROBE" evershown "$MAIN" "$PROGRESS_BAR" "$BOX" 60 </dev/null >"$WORK/watch" 2>"$WORK/probe.err" &
watch_pid=$!
for _ in $(seq 100); do grep -q ready "$WORK/watch" && break; sleep 0.1; done
grep -q ready "$WORK/watch" || fail "the probe did not start: $(cat "$WORK/probe.err")"
click_control "$MAIN" "$INSTALL_BUTTON"
wait "$watch_pid" || fail "the short install showed no box: $(cat "$WORK/probe.err")"
expect_eq "progress during a short install" "$(sed -n 2p "$WORK/watch" | tr -d '\r')" "never"
expect_box_text "the short install's box" "Successfully installed"
click_control "$BOX" "$OK_BUTTON"
wait_gone "$BOX"
click_control "$MAIN" "$CLOSE_BUTTON"
expect_exit_code 0
log "PASS"
