#!/usr/bin/env bash
# The Debian package from dist/ on this machine: installed with dpkg, the
# program run from /usr/bin, its desktop entry, metainfo, icons and man page
# checked, then removed and purged without leaving one of its files behind.
# Needs root (or sudo) and a machine without another toravell package.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
deb=$PWD/dist/toravell_${VERSION}_amd64.deb
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

fail() { echo "FAIL deb: $*" >&2; exit 1; }
[ -f "$deb" ] || fail "$deb is missing: run scripts/package"
if dpkg-query -W -f='${Status}' toravell 2>/dev/null | grep -qv 'not-installed'; then
  fail "a toravell package is installed already; this test would replace it"
fi
work=$(mktemp -d)
# Whatever happens, the machine is left without the package.
cleanup() {
  "${sudo[@]}" dpkg -P toravell >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"${sudo[@]}" dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
dpkg-query -L toravell | sort >"$work/files"

. tests/packaging/languages.sh
# The program, from the PATH's /usr/bin, in German from /usr/share/locale.
[ "$(command -v toravell)" = /usr/bin/toravell ] || fail "toravell is not /usr/bin/toravell"
version=$(/usr/bin/toravell --version)
[ "$version" = "Toravell $VERSION" ] || fail "--version printed '$version'"
expect_german "the installed program" /usr/bin/toravell
cp -r examples/cache "$work/Cache"
/usr/bin/toravell --cache "$work/Cache" --list >"$work/list" || fail "--list exited with $?"
printf '%s\n' DM-Ravenfall CTF-Saltmarsh VCTF-Cinderbridge WAR-Ironvale >"$work/first"
head -n 4 "$work/list" | diff -u "$work/first" - || fail "--list did not print the sample's maps first"
/usr/bin/toravell --cache "$work/Cache" --list |
  cmp -s - <(build/linux/toravell --cache "$work/Cache" --list) || fail "the installed --list differs from the build's"

# The desktop's files.
desktop-file-validate /usr/share/applications/toravell.desktop || fail "desktop-file-validate"
mapfile -t metainfo < <(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files")
[ "${metainfo[*]}" = "/usr/share/metainfo/$APPSTREAM_ID.metainfo.xml" ] || fail "not the one metainfo file: ${metainfo[*]}"
grep -q "<id>$APPSTREAM_ID</id>" "${metainfo[0]}" || fail "the metainfo names another id"
[ "$(dpkg-query -W -f='${Maintainer}' toravell)" = "$MAINTAINER" ] || fail "the Maintainer is not the project's"
appstreamcli validate --no-net "${metainfo[0]}" >"$work/appstream" 2>&1 || fail "appstreamcli: $(cat "$work/appstream")"
grep -q "<release version=\"$VERSION\"" "${metainfo[0]}" || fail "the metainfo names another version"
for size in 16 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/toravell.png
  [ -f "$icon" ] || fail "no icon $icon"
  # Width and height from the PNG header.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$size $size" ] || fail "$icon is ${w}x${h}"
done

# The man page renders without a warning and names every option.
MANWIDTH=200 man --warnings -l /usr/share/man/man1/toravell.1.gz >"$work/man" 2>"$work/man.err" </dev/null ||
  fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l warned: $(cat "$work/man.err")"
for option in --cache --list --install-all --install --empty --help -h --version; do
  grep -q -- "$option" "$work/man" || fail "the man page does not name $option"
done
# Every exit status, and every launcher whose prefixes are searched.
sed -n '/^EXIT STATUS/,/^FILES/p' "$work/man" | grep -Eo '^ +[0-9]+ ' | tr -d ' ' | tr '\n' ' ' >"$work/statuses"
[ "$(cat "$work/statuses")" = "0 1 2 130 " ] || fail "the man page's exit statuses are $(cat "$work/statuses")"
for launcher in WINEPREFIX .wine Steam com.valvesoftware.Steam snap/steam Heroic Lutris Bottles com.usebottles.bottles; do
  grep -q -- "$launcher" "$work/man" || fail "the man page does not name $launcher"
done

# Its licence and the licences of what is linked in.
copyright=/usr/share/doc/toravell/copyright
for text in "MIT License" "FLTK" "libX11" "xcb" "FreeType" "GCC RUNTIME LIBRARY EXCEPTION"; do
  grep -qi -- "$text" "$copyright" || fail "the copyright file has nothing on $text"
done
[ -f /usr/share/doc/toravell/CHANGELOG.md.gz ] || fail "no change log"

# Removed, then purged: none of its files stays, nor its own folders.
"${sudo[@]}" dpkg -r toravell >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.log")"
while read -r f; do
  [ -d "$f" ] || [ ! -e "$f" ] || fail "$f is still there after dpkg -r"
done <"$work/files"
"${sudo[@]}" dpkg -P toravell >"$work/dpkg.log" 2>&1 || fail "dpkg -P: $(cat "$work/dpkg.log")"
while read -r f; do
  [ ! -e "$f" ] || [ -d "$f" ] || fail "$f is still there after dpkg -P"
done <"$work/files"
for d in /usr/share/doc/toravell; do
  [ ! -e "$d" ] || fail "$d is still there after dpkg -P"
done
if dpkg-query -W -f='${Status}' toravell 2>/dev/null | grep -qv 'not-installed'; then
  fail "dpkg still knows toravell: $(dpkg-query -W -f='${Status}' toravell)"
fi
echo "PASS deb: installed, ran from /usr/bin, validated, removed and purged"
