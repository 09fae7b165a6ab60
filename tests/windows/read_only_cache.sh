#!/usr/bin/env bash
# As an ordinary user under Wine: a Cache folder the user may not change. The
# map installs, but nothing in the Cache folder can be deleted or moved: every
# file stays, is named, and the run fails; none is reported as gone.
#
#   read_only_cache.sh TORAVELL_EXE
set -euo pipefail
exe=$(realpath "$1")
if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: this run cannot make a Cache folder the Wine user may not change."
  exit 0
fi
source "$(dirname "$0")/unprivileged_lib.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; as_user wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cache="$work/UTGame/Cache"
mkdir -p "$cache" "$work/Maps"
printf '[Cache]\r\na=DM-A\r\n' >"$cache/Cache.ini"
printf 'map a' >"$cache/a.uxx"
printf 'a package' >"$cache/p.uxx"
printf 'Z:%s\r\n' "${work//\//\\}\\Maps" >"$cache/quillane.zq"
cp "$exe" "$work/"
chmod 755 "$work"
chown -R "$user" "$work"
chmod a-w "$cache"

set +e
as_user wine "$work/$(basename "$exe")" --cache "Z:${cache//\//\\}" --install-all --empty >"$work/out" 2>"$work/err"
code=$?
set -e
[ "$code" = 1 ] || fail "exit code $code, expected 1 (out: $(cat "$work/out"); err: $(cat "$work/err"))"
[ "$(cat "$work/Maps/DM-A.ut3" 2>/dev/null)" = "map a" ] || fail "DM-A was not installed"
for name in Cache.ini a.uxx p.uxx; do
  [ -f "$cache/$name" ] || fail "$name is gone from a Cache folder that cannot be changed"
  grep -q "^Stayed in the Cache folder $name: " "$work/err" || fail "no word that $name stayed: $(cat "$work/err")"
done
grep -q "The Cache folder was not emptied" "$work/out" || fail "the summary says emptied: $(cat "$work/out")"
grep -q "Deleted because installed: 0, moved to the trash: 0" "$work/out" || fail "the counts are not true: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
