#!/usr/bin/env bash
# The Windows setup program from dist/ under Wine, in a prefix of its own: an
# older version installed first, then this one silently over it in place; the
# files, the Start menu shortcut and the Apps & features entry checked, the
# installed toravell.exe run; then the silent uninstaller leaves nothing behind.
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
have_com=()
[ -f "$work/old/toravell.com" ] && have_com=(-DHAVE_COM)
makensis -V1 -DVERSION=0.9.0 -DSTAGE="$work/old" -DOUTFILE="$work/old-setup.exe" \
  -DICON="$root/resources/toravell.ico" "${have_com[@]}" packaging/toravell.nsi >/dev/null

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Toravell'
has_key() { wine reg query "$1\\$key" </dev/null >/dev/null 2>&1; }
value() { wine reg query "$hive\\$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
  sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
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
  local expected=(LICENSE.txt README.txt toravell.exe uninstall.exe)
  [ -f "$root/build/windows/toravell.com" ] && expected+=(toravell.com)
  (cd "$dir" && ls -A | sort) >"$work/files"
  printf '%s\n' "${expected[@]}" | sort >"$work/expected"
  diff -u "$work/expected" "$work/files" || fail "the install folder holds other files"
  cmp -s "$dir/toravell.exe" "$root/build/windows/toravell.exe" || fail "toravell.exe is not this build's"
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
}

# Removed silently: no file, no folder, no shortcut, no registry key.
uninstall_and_check() {
  run "$dir/uninstall.exe" /S
  [ ! -e "$dir" ] || fail "$dir is still there: $(ls -A "$dir")"
  [ ! -e "${links[0]}" ] || fail "the shortcut is still there"
  if has_key HKLM || has_key HKCU; then fail "the Apps & features entry is still there"; fi
}

# 1. The older version, then this one over it. Wine's user counts as an
#    elevated administrator: both go to Program Files for all users.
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
uninstall_and_check
echo "PASS setup: $VERSION installed over 0.9.0 for all users in $location, ran, and was removed"

# 2. Only for this user.
run "$setup" /S /CurrentUser
find_install
check_installed HKCU
case $location in *\\AppData\\Local\\Programs\\Toravell) ;; *) fail "a per-user install in $location" ;; esac
uninstall_and_check
echo "PASS setup: $VERSION installed for the user in $location, ran, and was removed"
