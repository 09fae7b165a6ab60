#!/usr/bin/env bash
# Two builds of one commit give the same release files: a fresh clone of the
# commit, made under umask 077 (every file 0600, as some users' checkouts
# are), in another folder (so that no folder of a build gets in), built from
# nothing there with only what the release needs, under another time zone
# and locale, and each file's checksum compared with dist/'s. dist/ must be
# of the same commit: the clone has no uncommitted change. Slow: it builds
# both programs again.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fail() { echo "FAIL reproducible: $*" >&2; exit 1; }
[ -f dist/SHA256SUMS ] || fail "dist/SHA256SUMS is missing: run scripts/package"
# What the release is made of: every file git knows (build/ and dist/ are ignored).
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  git status --short >&2
  fail "the work tree has uncommitted changes, which the clone would not: commit them, then scripts/package again"
fi
# The time scripts/package took for dist/.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)
copy=$(mktemp -d /tmp/toravell-second-build.XXXXXX)
log=$copy.log
trap 'rm -rf "$copy" "$log"' EXIT

# A German locale, other than scripts/package's own C.UTF-8: the system's, or
# else one of the test's own (no root, nothing of the system changed) with
# C.UTF-8 beside it, for scripts/package to switch to; C.UTF-8 alone where
# neither can be had.
locale=C.UTF-8
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  locale=de_DE.UTF-8
elif mkdir -p "$copy/locales" && { localedef -i de_DE -f UTF-8 "$copy/locales/de_DE.UTF-8" >/dev/null 2>&1 || [ -d "$copy/locales/de_DE.UTF-8" ]; } &&
     cp -R /usr/lib/locale/C.utf8 "$copy/locales/" 2>/dev/null; then
  export LOCPATH=$copy/locales
  locale=de_DE.UTF-8
fi
(
  umask 077
  git clone --quiet --no-hardlinks --no-checkout "$root" "$copy/toravell"
  cd "$copy/toravell"
  git checkout --quiet --detach "$commit"
  # The clone's files as umask 077 made them: nothing readable by others.
  [ "$(stat -c %a CHANGELOG.md)" = 600 ] || { echo "the clone's CHANGELOG.md is $(stat -c %a CHANGELOG.md), not 600"; exit 1; }
  TZ=Pacific/Chatham LANG=$locale LC_ALL=$locale scripts/package
) >"$log" 2>&1 || {
  tail -n 30 "$log" >&2
  fail "the second build failed"
}
if ! diff -u dist/SHA256SUMS "$copy/toravell/dist/SHA256SUMS"; then
  # What differs, for whoever reads the log: the files' listings.
  for f in $(cut -d' ' -f3 dist/SHA256SUMS); do
    cmp -s "dist/$f" "$copy/toravell/dist/$f" || echo "differs: $f"
  done
  fail "the second build's release files differ from dist/'s"
fi
echo "PASS reproducible: a clone of $commit made under umask 077, built in $copy (TZ Pacific/Chatham, $locale), gave the same $(wc -l <dist/SHA256SUMS) files"
