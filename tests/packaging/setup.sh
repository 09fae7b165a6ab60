#!/usr/bin/env bash
# The Windows setup program from dist/ under Wine, in a prefix of its own: an
# older version installed first, then this one silently over it in place; the
# files, the Start menu shortcut, the Apps & features entry, App Paths and the
# PATH checked, the installed toravell.exe run and "toravell" typed at a new
# prompt elsewhere; then the silent uninstaller leaves nothing behind and the
# PATH as it was. The user's PATH from several starting points, one of them
# too long to be changed safely.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
root=$PWD
setup=$root/dist/toravell-${VERSION}-setup.exe
fail() { echo "FAIL setup: $*" >&2; exit 1; }
[ -f "$setup" ] || fail "$setup is missing: run scripts/package"

work=$root/build/package/setup-test
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY  # silent runs open no window; one DISPLAY for every call in the prefix
cleanup() { wineserver -k 2>/dev/null || true; }
trap cleanup EXIT
# Wine's background processes keep stderr open: start them with theirs on /dev/null.
wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
# Runs a Windows program and waits until every process of the prefix ended
# (the uninstaller goes on from a copy of itself).
run() { wine "$@" </dev/null 2>/dev/null | tr -d '\r'; wineserver -w; }

# The older version: the same program under 0.9.0, built here by makensis.
mkdir -p "$work/old"
unzip -q "$root/dist/toravell-${VERSION}-windows-x64.zip" -d "$work/old"
sed -i "1s/.*/Toravell 0.9.0\r/" "$work/old/README.txt"
makensis -V1 -DVERSION=0.9.0 -DSTAGE="$work/old" -DOUTFILE="$work/old-setup.exe" \
  -DICON="$root/resources/toravell.ico" packaging/toravell.nsi >/dev/null

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Toravell'
app_paths='Software\Microsoft\Windows\CurrentVersion\App Paths\toravell.exe'
has_key() { wine reg query "$1\\$key" </dev/null >/dev/null 2>&1; }
# A value of a key as "TYPE data"; nothing when there is none. Names in any
# letter case, as the registry takes them; (Default) is the key's own value.
typed_value() {  # KEY NAME
  wine reg query "$1" </dev/null 2>/dev/null | tr -d '\r' |
    awk -v name="$2" 'index(tolower($0), "    " tolower(name) "    ") == 1 {
      rest = substr($0, length(name) + 9); type = rest; sub(/    .*/, "", type)
      data = substr(rest, length(type) + 5); print type " " data }'
}
value() { typed_value "$hive\\$key" "$1" | sed 's/^[A-Z_]* //'; }
# The PATH an install for all users changes, and the one of the user.
machine_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
user_environment='HKCU\Environment'
path_key() { if [ "$hive" = HKLM ]; then echo "$machine_environment"; else echo "$user_environment"; fi; }
# The hive the setup program wrote its entry to, and the folder it names.
find_install() {
  hive=""
  for h in HKLM HKCU; do
    if has_key "$h"; then
      [ -z "$hive" ] || fail "entries in both HKLM and HKCU"
      hive=$h
    fi
  done
  [ -n "$hive" ] || fail "no Apps & features entry"
  location=$(value InstallLocation)
  dir=$(wine winepath -u "$location" </dev/null 2>/dev/null | tr -d '\r')
  dir=${dir%/}
  [ -d "$dir" ] || fail "no install folder $dir"
}

# This version's files, shortcut and entry, and the installed program run.
check_installed() {  # EXPECTED_HIVE
  [ "$hive" = "$1" ] || fail "the entry is in $hive, not $1"
  local expected=(LICENSE.txt README.txt toravell.com toravell.exe uninstall.exe)
  (cd "$dir" && ls -A | sort) >"$work/files"
  printf '%s\n' "${expected[@]}" | sort >"$work/expected"
  diff -u "$work/expected" "$work/files" || fail "the install folder holds other files"
  cmp -s "$dir/toravell.exe" "$root/build/windows/toravell.exe" || fail "toravell.exe is not this build's"
  cmp -s "$dir/LICENSE.txt" "$work/old/LICENSE.txt" || fail "LICENSE.txt is not the zip's notices"
  head -n 1 "$dir/README.txt" | grep -q "^Toravell $VERSION" || fail "README.txt is not this version's"

  # The Start menu shortcut: for all users with a machine-wide entry, else the user's.
  mapfile -t links < <(find "$WINEPREFIX/drive_c" -name 'Toravell.lnk' -path '*Start Menu/Programs*')
  [ ${#links[@]} -eq 1 ] || fail "not one Start menu shortcut: ${links[*]:-none}"
  grep -qa 'toravell.exe' "${links[0]}" || fail "the shortcut does not lead to toravell.exe"
  case $hive:${links[0]} in
    HKLM:*/ProgramData/*|HKCU:*/users/*) ;;
    *) fail "the shortcut ${links[0]} does not go with an entry in $hive" ;;
  esac

  [ "$(value DisplayName)" = Toravell ] || fail "DisplayName is $(value DisplayName)"
  [ "$(value DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion is $(value DisplayVersion)"
  [ "$(value DisplayIcon)" = "${location%\\}\\toravell.exe,0" ] || fail "DisplayIcon is $(value DisplayIcon)"
  [ "$(value UninstallString)" = "\"${location%\\}\\uninstall.exe\"" ] || fail "UninstallString is $(value UninstallString)"
  [ -n "$(value Publisher)" ] || fail "no Publisher"
  local size actual
  size=$(( $(value EstimatedSize) ))
  actual=$(du -sk --apparent-size "$dir" | cut -f1)
  [ "$size" -gt 0 ] && [ $((size - actual)) -le 8 ] && [ $((actual - size)) -le 8 ] ||
    fail "EstimatedSize $size KB, the folder holds $actual KB"

  local version
  version=$(run "$dir/toravell.exe" --version)
  [ "$version" = "Toravell $VERSION" ] || fail "the installed toravell.exe --version printed '$version'"

  # The Run box's App Paths entry, in the install's own hive.
  [ "$(typed_value "$hive\\$app_paths" '(Default)')" = "REG_SZ ${location%\\}\\toravell.exe" ] ||
    fail "App Paths names [$(typed_value "$hive\\$app_paths" '(Default)')]"
  [ "$(typed_value "$hive\\$app_paths" Path)" = "REG_SZ ${location%\\}" ] || fail "App Paths' Path is wrong"
  # The PATH: the value before with this folder added, its type kept.
  local expected
  case $path_before in
    "") expected="REG_EXPAND_SZ ${location%\\}" ;;
    *\;) expected="$path_before${location%\\};" ;;
    *) expected="$path_before;${location%\\}" ;;
  esac
  [ "$(typed_value "$(path_key)" Path)" = "$expected" ] ||
    fail "the PATH after the install is [$(typed_value "$(path_key)" Path)], not [$expected]"
  # A new prompt elsewhere finds the console companion by it.
  version=$(run cmd /c 'cd /d C:\ && toravell --version')
  [ "$version" = "Toravell $VERSION" ] || fail "toravell typed at a new prompt printed '$version'"
}

# Removed silently: no file, no folder, no shortcut, no registry key.
uninstall_and_check() {
  run "$dir/uninstall.exe" /S
  [ ! -e "$dir" ] || fail "$dir is still there: $(ls -A "$dir")"
  [ ! -e "${links[0]}" ] || fail "the shortcut is still there"
  if has_key HKLM || has_key HKCU; then fail "the Apps & features entry is still there"; fi
  if wine reg query "$hive\\$app_paths" </dev/null >/dev/null 2>&1; then fail "App Paths still names toravell.exe"; fi
  [ "$(typed_value "$(path_key)" Path)" = "$path_before" ] ||
    fail "the PATH after the uninstall is [$(typed_value "$(path_key)" Path)], not [$path_before] as before"
}

# 1. The older version, then this one over it. Wine's user counts as an
#    elevated administrator: both go to Program Files for all users, and onto
#    the machine's PATH; the user's has none and gets none.
path_before=$(typed_value "$machine_environment" Path)
[ -n "$path_before" ] || fail "Wine's machine PATH is missing: the test proves nothing"
run "$work/old-setup.exe" /S
find_install
[ "$(value DisplayVersion)" = 0.9.0 ] || fail "the older version's entry says $(value DisplayVersion)"
old_location=$location
echo mine >"$dir/dropped.txt"  # a file of the player's: still there after the upgrade
run "$setup" /S
find_install
[ "$location" = "$old_location" ] || fail "not installed in place: $location, before $old_location"
[ -f "$dir/dropped.txt" ] || fail "the upgrade lost a file beside the program"
rm "$dir/dropped.txt"
check_installed HKLM
[ -z "$(typed_value "$user_environment" Path)" ] || fail "an install for all users changed the user's PATH"
uninstall_and_check
echo "PASS setup: $VERSION installed over 0.9.0 for all users in $location, ran, and was removed"

# 2. Only for this user, onto the user's PATH from each starting point: none,
#    one with references and one ending in a semicolon (each comes back as it
#    was, its type too), one that names the folder already (left as it is, and
#    kept on removal), and one too long to be read whole (never touched).
long=$(printf 'C:\\Tools%04d;' $(seq 1 90))
folder="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Toravell"
while IFS='|' read -r name before; do
  if [ -n "$before" ]; then
    wine reg add "$user_environment" /v Path /t "${before%% *}" /d "${before#* }" /f </dev/null >/dev/null 2>&1
  else
    wine reg delete "$user_environment" /v Path /f </dev/null >/dev/null 2>&1 || true
  fi
  path_before=$(typed_value "$user_environment" Path)
  [ "$path_before" = "$before" ] || fail "$name: the PATH was not set up: [$path_before]"
  run "$setup" /S /CurrentUser
  find_install
  case $location in *\\AppData\\Local\\Programs\\Toravell) ;; *) fail "$name: a per-user install in $location" ;; esac
  case $name in
    by-hand|too-long)
      [ "$(typed_value "$user_environment" Path)" = "$before" ] || fail "$name: the PATH was changed"
      [ -z "$(value PathEntry)" ] || fail "$name: an entry the setup program did not add is noted as its own"
      uninstall_and_check
      ;;
    *)
      check_installed HKCU
      uninstall_and_check
      ;;
  esac
  echo "PASS setup: $VERSION installed for the user in $location ($name PATH), ran, and was removed"
done <<CASES
none|
references|REG_EXPAND_SZ %USERPROFILE%\bin;C:\Tools
semicolon|REG_SZ C:\Tools;
by-hand|REG_EXPAND_SZ C:\Tools;${folder}
too-long|REG_EXPAND_SZ ${long}
CASES

# 3. Installed again into another folder (/D=): the PATH then names only the
#    new one, and after the uninstall neither. /D= takes no quotes: a folder
#    without a space, which Wine would quote.
wine reg delete "$user_environment" /v Path /f </dev/null >/dev/null 2>&1 || true
path_before=""
run "$setup" /S /CurrentUser
find_install
first_dir=$dir
run "$setup" /S /CurrentUser '/D=C:\Games\Toravell'
find_install
[ "$location" = 'C:\Games\Toravell' ] || fail "/D= installed into $location"
check_installed HKCU
uninstall_and_check
rm -rf "$first_dir"
echo "PASS setup: $VERSION installed again into another folder, the PATH moved with it, and removed"
