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
run "$work/old-setup.exe" /S

# Where it went: the machine-wide entry when Wine's user counts as elevated,
# the user's own otherwise.
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Toravell'
hive=""
for h in HKLM HKCU; do
  if wine reg query "$h\\$key" </dev/null >/dev/null 2>&1; then
    [ -z "$hive" ] || fail "entries in both HKLM and HKCU"
    hive=$h
  fi
done
[ -n "$hive" ] || fail "the older setup made no Apps & features entry"
value() { wine reg query "$hive\\$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
  sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[ "$(value DisplayVersion)" = 0.9.0 ] || fail "the older version's entry says $(value DisplayVersion)"
old_location=$(value InstallLocation)
dir=$(wine winepath -u "$old_location" </dev/null 2>/dev/null | tr -d '\r')
dir=${dir%/}
[ -d "$dir" ] || fail "no install folder $dir"
# A file of the player's beside the program: still there after the upgrade.
echo mine >"$dir/dropped.txt"

# This version over it, silently.
run "$setup" /S
[ "$(value InstallLocation)" = "$old_location" ] || fail "not installed in place: $(value InstallLocation)"

# The files: this version's, and nothing else beside them.
expected=(LICENSE.txt README.txt toravell.exe uninstall.exe)
[ -f "$root/build/windows/toravell.com" ] && expected+=(toravell.com)
(cd "$dir" && ls -A | sort) >"$work/files"
printf '%s\n' "${expected[@]}" dropped.txt | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the install folder holds other files"
rm "$dir/dropped.txt"
cmp -s "$dir/toravell.exe" "$root/build/windows/toravell.exe" || fail "toravell.exe is not this build's"
head -n 1 "$dir/README.txt" | grep -q "^Toravell $VERSION" || fail "README.txt is the older one"

# The Start menu shortcut, for all users or for this one, to the program.
mapfile -t links < <(find "$WINEPREFIX/drive_c" -name 'Toravell.lnk' -path '*Start Menu/Programs*')
[ ${#links[@]} -eq 1 ] || fail "not one Start menu shortcut: ${links[*]:-none}"
grep -qa 'toravell.exe' "${links[0]}" || fail "the shortcut does not lead to toravell.exe"
if [ "$hive" = HKLM ]; then
  case ${links[0]} in */ProgramData/*) ;; *) fail "an all-users install with a shortcut for one user" ;; esac
fi

# The Apps & features entry: one, this version, with icon, size and uninstaller.
[ "$(value DisplayName)" = Toravell ] || fail "DisplayName is $(value DisplayName)"
[ "$(value DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion is $(value DisplayVersion)"
[ "$(value DisplayIcon)" = "${old_location%\\}\\toravell.exe,0" ] || fail "DisplayIcon is $(value DisplayIcon)"
[ "$(value UninstallString)" = "\"${old_location%\\}\\uninstall.exe\"" ] || fail "UninstallString is $(value UninstallString)"
[ -n "$(value Publisher)" ] || fail "no Publisher"
size=$(( $(value EstimatedSize) ))
actual=$(du -sk --apparent-size "$dir" | cut -f1)
[ "$size" -gt 0 ] && [ $((size - actual)) -le 8 ] && [ $((actual - size)) -le 8 ] ||
  fail "EstimatedSize $size KB, the folder holds $actual KB"

# The installed program runs and is this version.
version=$(run "$dir/toravell.exe" --version)
[ "$version" = "Toravell $VERSION" ] || fail "the installed toravell.exe --version printed '$version'"

# Removed silently: no file, no folder, no shortcut, no registry key.
run "$dir/uninstall.exe" /S
[ ! -e "$dir" ] || fail "$dir is still there: $(ls -A "$dir")"
[ ! -e "${links[0]}" ] || fail "the shortcut is still there"
if wine reg query "$hive\\$key" </dev/null >/dev/null 2>&1; then fail "the Apps & features entry is still there"; fi
echo "PASS setup: $VERSION installed over 0.9.0 in $old_location ($hive), ran, and was removed"
