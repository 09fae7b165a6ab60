#!/usr/bin/env bash
# Two builds of one commit give the same release files: the source tree is
# copied into another folder (another path, so that no folder of a build gets
# in), built again from nothing there with only what the release needs, under
# another time zone, locale and umask, and each file's checksum is compared
# with dist/'s. Slow: it builds both programs again.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fail() { echo "FAIL reproducible: $*" >&2; exit 1; }
[ -f dist/SHA256SUMS ] || fail "dist/SHA256SUMS is missing: run scripts/package"
# The time scripts/package took for dist/.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
copy=$(mktemp -d /tmp/toravell-second-build.XXXXXX)
log=$copy.log
trap 'rm -rf "$copy" "$log"' EXIT

# The files git knows, as they are now (uncommitted changes too), nothing built.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$copy"

(cd "$copy" && umask 077 && TZ=Pacific/Chatham LANG=de_DE.UTF-8 LC_ALL= scripts/package) >"$log" 2>&1 || {
  tail -n 30 "$log" >&2
  fail "the second build failed"
}
if ! diff -u dist/SHA256SUMS "$copy/dist/SHA256SUMS"; then
  # What differs, for whoever reads the log: the files' listings.
  for f in $(cut -d' ' -f3 dist/SHA256SUMS); do
    cmp -s "dist/$f" "$copy/dist/$f" || echo "differs: $f"
  done
  fail "the second build's release files differ from dist/'s"
fi
echo "PASS reproducible: a second build in $copy gave the same $(wc -l <dist/SHA256SUMS) files"
