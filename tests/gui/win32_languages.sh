#!/usr/bin/env bash
# The Windows program under Wine in the languages whose texts run longest,
# German and Russian (the user's interface language, which Wine takes from
# LC_ALL): the first start's box, the main window and the Configuration window
# show their texts in the language, and every text fits its control, measured
# inside the program with the control's own font (win32_text_fit; the checks
# of text_fit.sh). English as a yardstick, at the design's size. Run at 96 dots
# per inch, and again at 144 in a prefix set up for it (LOG_PIXELS). Saves a
# screenshot of each window.
# Usage: win32_languages.sh TORAVELL_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"
source "$(dirname "$0")/text_fit.sh"
FIT="$(dirname "$PROBE")/win32_text_fit.exe"

# The test locales, as tests/translation/ makes them in the build folder.
locales=$BUILD/test-locales
export LOCPATH=$locales
mkdir -p "$locales"
exec {LOCALE_FD}>"$locales.lock"
flock "$LOCALE_FD"
for name in de_DE ru_RU; do
  [ -d "$locales/$name.UTF-8" ] ||
    localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || [ -d "$locales/$name.UTF-8" ] ||
    fail "cannot make the $name.UTF-8 locale: is the locales package installed?"
done
exec {LOCALE_FD}>&-

# Controls whose captions are owner-drawn, by window (the front end numbers a
# form's controls 100 + their place in its design): the tick box, Cancel;
# Change, and the button that chooses the Cache folder first.
MAIN_KINDS=(109=checkbox 114=button)
CONFIG_KINDS=(102=button 108=button)

# fit_report TITLE KIND...: the window's lines, waiting for it to show.
fit_report() {
  local title=$1 report
  shift
  for _ in $(seq 60); do
    report=$(wine "$FIT" "$title" 13 "$@" </dev/null 2>/dev/null | tr -d '\r') && [ -n "$report" ] && break
    sleep 0.25
  done
  [ -n "$report" ] || fail "no window \"$title\" to measure"
  echo "$report"
}

# expect_fit TITLE WHAT KIND...: every text of the window fits; saves its screenshot as WHAT.
expect_fit() {
  local title=$1 shot=$2 report faults l t r b width height
  shift 2
  report=$(fit_report "$title" "$@")
  read -r _ l t r b width height <<<"$(head -n 1 <<<"$report")"
  faults=$(check_text_fit "$(tail -n +2 <<<"$report")" "$width" "$height") ||
    fail "$shot: texts that do not fit:
$faults
$report"
  log "ok: $shot: every text fits"
  sleep 0.5  # let it finish painting
  import -window root "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$BUILD/screenshot-win32-$shot.png"
  log "screenshot $BUILD/screenshot-win32-$shot.png"
}

start_display
prepare_prefix

# language | locale | the first start's box | the Configuration window's title
cases=(
  "en|C.UTF-8|You need to click configuration->Options|Configuration"
  "de|de_DE.UTF-8|Bitte klicken Sie auf Konfiguration->Optionen|Konfiguration"
  "ru|ru_RU.UTF-8|Нужно выбрать меню Настройка->Параметры|Настройка"
)
for c in "${cases[@]}"; do
  IFS='|' read -r language locale box configuration <<<"$c"
  [ "$language" = en ] && [ "$LOG_PIXELS" != 96 ] && continue
  log "$language at $LOG_PIXELS dpi"
  # No settings yet: the first start's box, and the folder field's prompt.
  make_cache_folder
  rm -f "$CACHE/quillane.zq"
  LC_ALL=$locale start_toravell

  window_rect "$BOX" >/dev/null
  expect_box_text "$language: the first start's box" "$box"
  screenshot "$BOX" "$BUILD/screenshot-win32-$language-$LOG_PIXELS-first-start.png"
  key Return
  wait_gone "$BOX"

  window_rect "$MAIN" >/dev/null
  expect_fit "$MAIN" "$language-$LOG_PIXELS-main" "${MAIN_KINDS[@]}"

  # Configuration > Options with the mouse: the menu bar's item, then the pop-up's first item.
  read -r x y < <(probe menubar "$MAIN")
  click_at "$x" "$y"
  read -r l t r b < <(probe popup 10)
  [ -n "$b" ] || fail "the Configuration menu did not open"
  click_at $((l + 25)) $((t + 10))
  expect_fit "$configuration" "$language-$LOG_PIXELS-configuration" "${CONFIG_KINDS[@]}"
  key Escape
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
done
log "all passed"
