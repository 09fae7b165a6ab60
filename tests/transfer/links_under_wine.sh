#!/usr/bin/env bash
# The Windows program under Wine with Unix symbolic links in the Cache folder
# and at a map's destination. Wine shows such a link as a plain file and deletes
# its target when asked to delete it; the program must leave the link and its
# target alone, and replace a link at a destination rather than write through it.
#
#   links_under_wine.sh WINE_RUN TORAVELL_EXE
set -euo pipefail
wine_run=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME" "$work/UTGame/Cache" "$work/maps"
cd "$work/UTGame/Cache"
printf 'my thesis' >"$work/thesis.odt"
printf 'precious' >"$work/elsewhere"
printf 'a=DM-A\r\n' >Cache.ini
printf 'map a' >a.uxx
ln -s ../../thesis.odt Extra.uxx
ln -s ../../thesis.odt notes.ini
ln -s ../elsewhere "$work/maps/DM-A.ut3"
printf 'Z:%s\r\n' "$(printf '%s' "$work/maps" | tr / '\\')" >quillane.zq

rc=0
out=$("$wine_run" "$exe" --install-all --empty 2>&1) || rc=$?
fail() {
  echo "FAIL: $*" >&2
  echo "$out" >&2
  exit 1
}
[ "$(cat "$work/thesis.odt")" = "my thesis" ] || fail "a link's target in the Cache folder was touched"
[ "$(cat "$work/elsewhere")" = "precious" ] || fail "the install wrote through the link at its destination"
[ -L Extra.uxx ] && [ -L notes.ini ] || fail "a link in the Cache folder went"
[ ! -L "$work/maps/DM-A.ut3" ] && [ "$(cat "$work/maps/DM-A.ut3")" = "map a" ] || fail "the map is not in place of the link"
[ ! -e a.uxx ] || fail "the installed map's cache file stayed"
[ "$rc" -eq 1 ] || fail "exit code $rc, not 1: the links stayed"
grep -q "Stayed in the Cache folder Extra.uxx" <<<"$out" || fail "the link that stayed was not reported"
echo "PASS"
