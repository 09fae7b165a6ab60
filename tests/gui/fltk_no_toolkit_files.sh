#!/usr/bin/env bash
# The Linux program keeps nothing of FLTK's in the home folder: started, with
# the Configuration window and its folder browser opened and cancelled, the
# Cache folder browser opened and cancelled, and ended by the window manager's
# close (Alt+F4), it leaves no ~/.fltk (FLTK would keep its options and its file
# chooser's settings there, and no uninstall would remove them). Once with
# GTK's folder browser where GTK is installed, once with FLTK's own, GTK made
# unloadable (WITHOUT_GTK names the library that does it).
# Usage: fltk_no_toolkit_files.sh TORAVELL BUILD_DIR
. "$(dirname "$0")/fltk_common.sh"
gui_begin "$@"
WITHOUT_GTK=${WITHOUT_GTK:-$BUILD_DIR/ui_fltk/libwithout_gtk.so}
[ -f "$WITHOUT_GTK" ] || fail "no $WITHOUT_GTK"
make_cache_folder
CACHE_CHOOSER="SELECT THE GAME'S CACHE FOLDER .UTGame.Cache."   # a pattern: its parentheses and backslash as any
english=("${APP_LANGUAGE[@]}")

# chooser_kind ID: "gtk" for GTK's file chooser, "fltk" for FLTK's own.
chooser_kind() {
  case $(xprop -id "$1" WM_WINDOW_ROLE) in
    *'"GtkFileChooserDialog"'*) echo gtk ;;
    *) echo fltk ;;
  esac
}

# cancel_browser ID TITLE: Escape until the browser is gone (GTK's may not
# take keys yet when it first shows).
gone() { [ -z "$(visible_window "$1")" ]; }
cancel_browser() {
  for _ in 1 2 3; do
    keys "$1" Escape
    eventually gone "$2" && return 0
  done
  fail "the folder browser \"$2\" stayed"
}

# browser | what the program is started with (env assignments)
passes=(
  "gtk|"
  "fltk|LD_PRELOAD=$WITHOUT_GTK"
)
for pass in "${passes[@]}"; do
  IFS='|' read -r kind preload <<<"$pass"
  if [ "$kind" = gtk ] && ! ldconfig -p | grep -q 'libgtk-\(x11-2\.0\|3\)\.so'; then
    note "no GTK installed: GTK's folder browser not tried"
    continue
  fi
  rm -rf "$WORK/home"
  mkdir -p "$WORK/home"
  APP_LANGUAGE=("${english[@]}" ${preload:+"$preload"})
  start_app
  main=$(wait_window "Quorbel by Pellam")
  menu=$(($(client_height "$main") - 329))

  note "$kind: Configuration > Options, its folder browser opened and cancelled"
  click "$main" 40 $((menu / 2))
  click "$main" 40 $((menu + 12))
  config=$(wait_window Configuration)
  click "$config" 36 36   # the Change button
  browser=$(wait_window "SELECT THE CUSTOM MAPS FOLDER")
  [ "$(chooser_kind "$browser")" = "$kind" ] || fail "$kind: the folder browser is $(chooser_kind "$browser")'s"
  cancel_browser "$browser" "SELECT THE CUSTOM MAPS FOLDER"
  click "$config" 36 352   # the close button
  wait_no_window Configuration

  note "$kind: Configuration > Cache folder..., its folder browser opened and cancelled"
  keys "$main" alt+c Down Return
  chooser=$(wait_window "$CACHE_CHOOSER")
  cancel_browser "$chooser" "$CACHE_CHOOSER"

  note "$kind: ended by the window manager's close, with no ~/.fltk"
  keys "$main" alt+F4
  wait_app_exit
  [ "$APP_STATUS" = 0 ] || fail "$kind: exit code $APP_STATUS"
  if [ -e "$WORK/home/.fltk" ]; then
    fail "$kind: the program wrote $(cd "$WORK/home" && find .fltk ! -type d | tr '\n' ' ')"
  fi
done
echo "1 passed, 0 failed"
