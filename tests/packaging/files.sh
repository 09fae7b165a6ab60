#!/usr/bin/env bash
# What dist/ holds: the four release files and no other, SHA256SUMS over the
# three, the zip with exactly the program, README.txt and LICENSE.txt, and the
# version set in CMake in every name, version block and text that carries one.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
root=$PWD
fail() { echo "FAIL files: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=toravell_${VERSION}_amd64.deb
setup=toravell-${VERSION}-setup.exe
zip=toravell-${VERSION}-windows-x64.zip
(cd dist && ls -A | sort) >"$work/dist"
printf '%s\n' SHA256SUMS "$deb" "$setup" "$zip" | sort >"$work/expected"
diff -u "$work/expected" "$work/dist" || fail "dist/ holds other files"
(cd dist && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
[ "$(cut -d' ' -f3 dist/SHA256SUMS | sort | tr '\n' ' ')" = "$(printf '%s\n' "$deb" "$setup" "$zip" | sort | tr '\n' ' ')" ] ||
  fail "SHA256SUMS is not over the three: $(cat dist/SHA256SUMS)"

# The zip: exactly these, the console companion when the build made one.
expected=(LICENSE.txt README.txt toravell.exe)
[ -f build/windows/toravell.com ] && expected+=(toravell.com)
unzip -Z1 "dist/$zip" | sort >"$work/zip"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/zip" || fail "the zip holds other files"
unzip -q "dist/$zip" -d "$work/zip-files"
cmp -s "$work/zip-files/toravell.exe" build/windows/toravell.exe || fail "the zip's toravell.exe is not this build's"
if [ -f build/windows/toravell.com ]; then
  cmp -s "$work/zip-files/toravell.com" build/windows/toravell.com || fail "the zip's toravell.com is not this build's"
fi
head -n 1 "$work/zip-files/README.txt" | grep -q "^Toravell $VERSION" || fail "README.txt names another version"
grep -q "^$VERSION " "$work/zip-files/README.txt" || fail "README.txt lacks the change log of $VERSION"
for text in "MIT License" "GCC RUNTIME LIBRARY EXCEPTION" "mingw-w64" "winpthreads"; do
  grep -qi -- "$text" "$work/zip-files/LICENSE.txt" || fail "LICENSE.txt has nothing on $text"
done
# For Notepad: every line ends in CR LF.
for f in README.txt LICENSE.txt; do
  ! grep -q $'[^\r]$\|^$' "$work/zip-files/$f" || fail "$f has a line without CR LF"
done

# One version everywhere: the Debian package's name and control file, the
# version blocks of the program and of the setup program (their strings).
[ "$(dpkg-deb -f "dist/$deb" Version)" = "$VERSION" ] || fail "the .deb's control file names another version"
quad=$VERSION.0
for exe in "$work/zip-files/toravell.exe" "dist/$setup"; do
  # The version block's texts are UTF-16: read them as such.
  strings -el "$exe" >"$work/strings"
  grep -A1 -x 'ProductVersion' "$work/strings" | grep -qx "$VERSION" ||
    fail "$(basename "$exe")'s ProductVersion is not $VERSION"
  grep -A1 -x 'FileVersion' "$work/strings" | grep -qx "$quad" ||
    fail "$(basename "$exe")'s FileVersion is not $quad"
done
echo "PASS files: dist/ holds the release of $VERSION, the zip exactly ${expected[*]}"
