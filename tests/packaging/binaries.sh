#!/usr/bin/env bash
# The programs in dist/ as hardened as the build says: the Linux program
# passes hardening-check and lintian's hardening tags, its own objects carry
# stack probes and the indirect-branch and shadow-stack marks, and it asks no
# newer glibc than 2.35 (Ubuntu 22.04); the Windows programs keep ASLR with
# high entropy, DEP and a movable base, and carry no link time.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
fail() { echo "FAIL binaries: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=dist/toravell_${VERSION}_amd64.deb
zip=dist/toravell-${VERSION}-windows-x64.zip
[ -f "$deb" ] && [ -f "$zip" ] || fail "run scripts/package first"
dpkg-deb -x "$deb" "$work/deb"
program=$work/deb/usr/bin/toravell

# Everything but the marks for indirect branches and shadow stacks, which
# the linker rightly leaves off while Debian's start-up objects and static
# archives lack them; the program's own objects carry them (below).
hardening-check --nocfprotection "$program" >"$work/hardening" || fail "hardening-check: $(cat "$work/hardening")"
grep -q 'Immediate binding: yes' "$work/hardening" || fail "no immediate binding: $(cat "$work/hardening")"
lintian --display-info --tags hardening-no-bindnow,hardening-no-pie,hardening-no-relro,hardening-no-fortify-functions "$deb" \
  >"$work/lintian" 2>&1 || true
! grep -q 'hardening-' "$work/lintian" || fail "lintian: $(cat "$work/lintian")"

# Linked again with the linker's report of every input without the marks:
# only files from outside the build may be named.
link=$(tail -n 1 build/linux/CMakeFiles/toravell.dir/link.txt)
(cd build/linux && eval "${link/ -o toravell/ -o $work/relinked}" -Wl,-z,cet-report=warning) 2>"$work/cet" ||
  fail "the link with the report failed: $(cat "$work/cet")"
grep -q 'missing IBT and SHSTK' "$work/cet" || fail "the report names no file: it proves nothing"
ours=$(grep 'missing' "$work/cet" | grep -v '^/usr/bin/ld: /usr/' || true)
[ -z "$ours" ] || fail "the program's own objects lack the marks: $ours"

# Stack probes (-fstack-clash-protection) in the program's own large frames.
objdump -d -M intel --no-show-raw-insn build/linux/libplatform.a |
  grep -A1 'sub *rsp,0x1000$' | grep -q 'or *QWORD PTR \[rsp\],0x0' || fail "no stack probes in the program's own code"

# The newest C library the program needs.
newest=$(objdump -T "$program" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
[ "$(printf '%s\n' "$newest" 2.35 | sort -V | tail -n 1)" = 2.35 ] ||
  fail "the program needs glibc $newest: $(objdump -T "$program" | grep "GLIBC_$newest")"

# The Windows programs: the flags each loader honours, and no link time.
unzip -q "$zip" -d "$work/windows"
for exe in toravell.exe toravell.com; do
  x86_64-w64-mingw32-objdump -p "$work/windows/$exe" >"$work/headers"
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -q "^[[:space:]]*$flag\$" "$work/headers" || fail "$exe lacks $flag"
  done
  grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970$' "$work/headers" || fail "$exe carries its link time"
done
echo "PASS binaries: hardened, glibc $newest at most, Windows programs with ASLR, DEP and no link time"
