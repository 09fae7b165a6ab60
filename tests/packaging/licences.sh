#!/usr/bin/env bash
# The notices step of scripts/package (packaging/licences.sh): each way a
# notice could go missing stops it with a message naming what is missing,
# also where the shell's errexit does not apply; packages that share a
# copyright file get one section naming each. The real links of both
# programs are traced too.
set -euo pipefail
cd "$(dirname "$0")/../.."
. packaging/licences.sh
fail() { echo "FAIL licences: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A scratch documentation folder: libc6-dev and zlib1g-dev (installed, as
# every build needs them) with copyright files, and one of a package that is not.
docs=$work/doc
mkdir -p "$docs/libc6-dev" "$docs/zlib1g-dev" "$docs/not-installed-package"
echo "libc's notice" >"$docs/libc6-dev/copyright"
echo "zlib's notice" >"$docs/zlib1g-dev/copyright"
echo "a notice" >"$docs/not-installed-package/copyright"
mkdir -p "$work/build"
touch "$work/unowned.a"

# Each case: a command that must fail, and what its message must name.
while IFS='|' read -r name command expected; do
  if eval "$command" >"$work/out" 2>"$work/err"; then
    fail "$name: succeeded, printing $(cat "$work/out")"
  fi
  grep -qF -- "$expected" "$work/err" || fail "$name: the message [$(cat "$work/err")] does not name $expected"
done <<CASES
no copyright file|licence_notices "$docs" libc6-dev zlib1g-dev libpng-dev|libpng-dev
a package not installed|licence_notices "$docs" libc6-dev not-installed-package|not-installed-package
a file no package owns|owning_packages /usr/lib/x86_64-linux-gnu/libz.a "$work/unowned.a"|$work/unowned.a
a link that cannot run|linked_files "$work/build" toravell "$work"|toravell
a trace that names nothing|static_licences "$work/build" toravell "$work"|toravell
CASES

# Found through the compiler's relative paths, one line a package.
owners=$(owning_packages /usr/lib/gcc/x86_64-linux-gnu/12/../../../x86_64-linux-gnu/libz.a \
  /usr/lib/x86_64-linux-gnu/libz.a) || fail "owning_packages failed on libz.a"
[ "$owners" = zlib1g-dev ] || fail "libz.a is owned by [$owners]"

# One section per copyright file, each package named with its version.
notices=$(licence_notices "$docs" libc6-dev zlib1g-dev) || fail "licence_notices failed"
[ "$(grep -c '^As Debian ships it with' <<<"$notices")" -eq 2 ] || fail "not one section per package: $notices"
grep -qx "As Debian ships it with zlib1g-dev ($(dpkg-query -W -f='${Version}' zlib1g-dev)):" <<<"$notices" ||
  fail "zlib1g-dev's section does not name its version"
grep -qx "zlib's notice" <<<"$notices" && grep -qx "libc's notice" <<<"$notices" || fail "a notice's text is missing"
# Two packages whose folders lead to one copyright file: one section, both named.
shared=$work/shared-doc
mkdir -p "$shared"
cp -r "$docs/libc6-dev" "$shared/"
ln -s libc6-dev "$shared/zlib1g-dev"
notices=$(licence_notices "$shared" libc6-dev zlib1g-dev) || fail "licence_notices failed on a shared file"
[ "$(grep -c '^As Debian ships it with' <<<"$notices")" -eq 1 ] || fail "a shared copyright file twice: $notices"
grep -q '^As Debian ships it with libc6-dev (.*), zlib1g-dev (.*):$' <<<"$notices" || fail "not both named: $notices"

# The real links: the programs' static archives, none of the build's own files.
for build in build/linux build/windows; do
  [ -f "$build/CMakeFiles/toravell.dir/link.txt" ] || fail "$build is not built"
  linked_files "$build" toravell "$work" >"$work/linked" || fail "the trace of $build failed"
  ! grep -q "^$PWD/" "$work/linked" || fail "$build: the build's own files are among the linked: $(grep "^$PWD/" "$work/linked")"
done
grep -q '/libfltk\.a$' <(linked_files build/linux toravell "$work") || fail "the Linux link did not use libfltk.a"
grep -q 'libstdc++\.a$' <(linked_files build/windows toravell "$work") || fail "the Windows link did not use libstdc++.a"
echo "PASS licences: a missing notice stops the release; the real links are traced"
