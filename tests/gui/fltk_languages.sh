#!/usr/bin/env bash
# The Linux program in the languages whose texts run longest, German and
# Russian, at 96 and 144 dots per inch: the first start's box, the main window
# and the Configuration window show their texts in the language, and every
# text fits its control (the program reports each text's drawn width and its
# control's on the window; see text_fit.sh). English as a yardstick, the
# design's own. Saves a screenshot of each window in each case.
# Usage: fltk_languages.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
. "$(dirname "$0")/text_fit.sh"
gui_begin "$@"

# The test locales, as tests/translation/ makes them in the build folder.
locales=$BUILD_DIR/test-locales
mkdir -p "$locales"
exec 8>"$locales.lock"
flock 8
for name in de_DE ru_RU; do
  [ -d "$locales/$name.UTF-8" ] ||
    localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || [ -d "$locales/$name.UTF-8" ] ||
    fail "cannot make the $name.UTF-8 locale: is the locales package installed?"
done
exec 8>&-

# scaled N SCALE: a design length on the screen.
scaled() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%d", n * s + 0.5 }'; }

# text_fit ID: the report the program put on its window.
text_fit() {
  xprop -id "$1" -notype _TORAVELL_TEXT_FIT | sed -n 's/^_TORAVELL_TEXT_FIT = "\(.*\)"$/\1/p' | sed 's/\\n/\n/g'
}

# expect_fit ID WHAT: the window's texts fit, once it has drawn them.
expect_fit() {
  local report width height faults
  read -r _ _ width height < <(window_box "$1")
  eventually test -n "$(text_fit "$1")" || fail "$2: the window reports no texts"
  report=$(text_fit "$1")
  faults=$(check_text_fit "$report" "$width" "$height") || fail "$2: texts that do not fit:
$faults
$report"
}

# language | its locale | the first start's box | the Configuration window's title
cases=(
  "en|C.UTF-8|You need to click configuration->Options|Configuration"
  "de|de_DE.UTF-8|Bitte klicken Sie auf Konfiguration->Optionen|Konfiguration"
  "ru|ru_RU.UTF-8|Нужно выбрать меню Настройка->Параметры|Настройка"
)
for dpi in 96 144; do
  scale=$([ "$dpi" = 144 ] && echo 1.5 || echo 1)
  for c in "${cases[@]}"; do
    IFS='|' read -r language locale box configuration <<<"$c"
    shots=$BUILD_DIR/fltk-$language-$dpi
    # English once, at the design's size: the yardstick.
    [ "$language" = en ] && [ "$dpi" != 96 ] && continue
    note "$language at $dpi dpi"
    x_stop
    x_start "$([ "$dpi" = 144 ] && echo 144)"  # Xvfb's own 100 dpi is drawn as 96
    # No settings yet: the first start's box, and the folder field's prompt.
    make_cache_folder
    rm -f "$CACHE/quillane.zq"
    APP_LANGUAGE=(LC_ALL="$locale" LANGUAGE= LOCPATH="$locales")
    start_app

    id=$(expect_box "$box")
    screenshot "$id" "$shots-first-start.png"
    keys "$id" Return
    wait_no_window Toravell

    main=$(wait_window "Quorbel by Pellam")
    eventually grep -qx "Label30 label 1 .*" <<<"$(text_fit "$main")" || fail "$language: no heading reported"
    expect_fit "$main" "$language main window at $dpi dpi"
    screenshot "$main" "$shots-main.png"

    # Configuration > Options by mouse: the first menu, its first item.
    menu=$(scaled 22 "$scale")
    click "$main" "$(scaled 40 "$scale")" $((menu / 2))
    click "$main" "$(scaled 40 "$scale")" $((menu + $(scaled 12 "$scale")))
    config=$(wait_window "$configuration")
    expect_fit "$config" "$language Configuration window at $dpi dpi"
    screenshot "$config" "$shots-configuration.png"
    keys "$config" Escape
    kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=""
  done
done
note "screenshots: $BUILD_DIR/fltk-{en,de,ru}-{96,144}-{first-start,main,configuration}.png"
