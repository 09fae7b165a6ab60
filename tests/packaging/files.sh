#!/usr/bin/env bash
# What dist/ holds: the six release files and no other, SHA256SUMS over the
# five; the zip and the tarball with exactly their files; every release file
# with the licence notices of what is built in; the version set in CMake in
# every name, version block and text that carries one; both Windows programs
# with the same manifest and a version block naming the publisher; and every
# file of the packages with the mode it is installed with.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
fail() { echo "FAIL files: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=toravell_${VERSION}_amd64.deb
rpmfile=toravell-${VERSION}-1.x86_64.rpm
tarball=toravell-${VERSION}-linux-x86_64.tar.gz
setup=toravell-${VERSION}-setup.exe
zip=toravell-${VERSION}-windows-x64.zip
released=("$deb" "$rpmfile" "$tarball" "$setup" "$zip")
(cd dist && ls -A | sort) >"$work/dist"
printf '%s\n' SHA256SUMS "${released[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/dist" || fail "dist/ holds other files"
(cd dist && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
[ "$(cut -d' ' -f3 dist/SHA256SUMS | tr '\n' ' ')" = "$(printf '%s\n' "${released[@]}" | sort | tr '\n' ' ')" ] ||
  fail "SHA256SUMS is not over the five, sorted: $(cat dist/SHA256SUMS)"

# The zip: exactly these, the programs this build's.
unzip -Z1 "dist/$zip" >"$work/zip"
printf '%s\n' LICENSE.txt README.txt toravell.com toravell.exe | diff -u - "$work/zip" || fail "the zip holds other files"
unzip -q "dist/$zip" -d "$work/zip-files"
for exe in toravell.exe toravell.com; do
  cmp -s "$work/zip-files/$exe" "build/windows/$exe" || fail "the zip's $exe is not this build's"
done
head -n 1 "$work/zip-files/README.txt" | grep -q "^Toravell $VERSION" || fail "README.txt names another version"
grep -q "^$VERSION " "$work/zip-files/README.txt" || fail "README.txt lacks the change log of $VERSION"
# For Notepad: every line ends in CR LF.
for f in README.txt LICENSE.txt; do
  ! grep -q $'[^\r]$\|^$' "$work/zip-files/$f" || fail "$f has a line without CR LF"
done

# The tarball: one folder with the staged install's tree and its own four files.
tar -tzf "dist/$tarball" | grep -v '/$' | sort >"$work/tarball"
dpkg-deb -c "dist/$deb" | awk '$1 !~ /^d/ { print $6 }' | sed -n 's|^\./usr/||p' |
  grep -v -e '^share/doc/' -e '^share/lintian/' >"$work/from-deb"
{ printf '%s\n' LICENSE README install.sh uninstall.sh; cat "$work/from-deb"; } |
  sed "s|^|toravell-${VERSION}-linux-x86_64/|" | sort | diff -u - "$work/tarball" ||
  fail "the tarball does not hold the .deb's program files and its own four"
tar -xzf "dist/$tarball" -C "$work"
head -n 1 "$work/toravell-${VERSION}-linux-x86_64/README" | grep -q "^Toravell $VERSION " || fail "the tarball's README names another version"

# Every entry's mode, whatever umask the checkout was made under: folders,
# programs and scripts 755, every other file 644 (a 0600 file is unreadable
# to all but root once installed; rpmlint and lintian flag it).
modes_as_released() {  # WHAT, reading "MODE PATH" lines
  awk -v what="$1" '
    $1 ~ /^d/ { want = "drwxr-xr-x" }
    $1 !~ /^d/ {
      want = ($2 ~ /(^|\/)(bin\/toravell|install\.sh|uninstall\.sh|toravell\.exe|toravell\.com)$/) ? "-rwxr-xr-x" : "-rw-r--r--"
    }
    $1 != want { print what ": " $2 " is " $1 ", not " want > "/dev/stderr"; bad = 1 }
    END { exit bad }'
}
dpkg-deb -c "dist/$deb" | awk '{ print $1, $6 }' | modes_as_released "the .deb" || fail "the .deb has files of other modes"
rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "dist/$rpmfile" | modes_as_released "the RPM" ||
  fail "the RPM has files of other modes"
tar -tvzf "dist/$tarball" | awk '{ print $1, $6 }' | modes_as_released "the tarball" || fail "the tarball has files of other modes"
unzip -Z "dist/$zip" | awk '/^[-d]/ { print $1, $NF }' | modes_as_released "the zip" || fail "the zip has files of other modes"

# The notices in every release file: Toravell's licence and those of what is
# linked in. The Linux ones are one text; the setup program installs the
# zip's LICENSE.txt (tests/packaging/setup.sh checks it is installed).
dpkg-deb --fsys-tarfile "dist/$deb" | tar -xO ./usr/share/doc/toravell/copyright >"$work/deb-notices"
rpm2cpio "dist/$rpmfile" >"$work/rpm.cpio"
cmp -s "$work/deb-notices" "$work/toravell-${VERSION}-linux-x86_64/LICENSE" || fail "the tarball's LICENSE is not the .deb's notices"
for text in "MIT License" "FLTK" "libX11" "xcb" "FreeType" "GCC RUNTIME LIBRARY EXCEPTION"; do
  grep -qi -- "$text" "$work/deb-notices" || fail "the Linux notices have nothing on $text"
done
grep -qa 'As Debian ships it with libfltk1.3-dev' "$work/rpm.cpio" || fail "the RPM lacks the notices"
for text in "MIT License" "GCC RUNTIME LIBRARY EXCEPTION" "mingw-w64" "winpthreads"; do
  grep -qi -- "$text" "$work/zip-files/LICENSE.txt" || fail "LICENSE.txt has nothing on $text"
done

# One version everywhere: the Linux packages' names and fields, the version
# blocks of both programs and of the setup program (their strings).
[ "$(dpkg-deb -f "dist/$deb" Version)" = "$VERSION" ] || fail "the .deb's control file names another version"
[ "$(rpm -qp --qf '%{VERSION}' "dist/$rpmfile")" = "$VERSION" ] || fail "the RPM names another version"
quad=$VERSION.0
for exe in "$work/zip-files/toravell.exe" "$work/zip-files/toravell.com" "dist/$setup"; do
  # The version block's texts are UTF-16: read them as such.
  strings -el "$exe" >"$work/strings"
  grep -A1 -x 'ProductVersion' "$work/strings" | grep -qx "$VERSION" ||
    fail "$(basename "$exe")'s ProductVersion is not $VERSION"
  grep -A1 -x 'FileVersion' "$work/strings" | grep -qx "$quad" ||
    fail "$(basename "$exe")'s FileVersion is not $quad"
  grep -A1 -x 'CompanyName' "$work/strings" | grep -qx 'The Toravell developers' ||
    fail "$(basename "$exe") names no CompanyName"
done
for exe in toravell.exe toravell.com; do
  strings -el "$work/zip-files/$exe" | grep -A1 -x 'OriginalFilename' | grep -qx "$exe" ||
    fail "$exe's version block names another file"
  # The manifest, as the resource compiler embedded it.
  grep -qa 'longPathAware' "$work/zip-files/$exe" && grep -qa 'asInvoker' "$work/zip-files/$exe" ||
    fail "$exe lacks the manifest"
done
# Every language of po/LINGUAS: its catalogue in the Linux packages (the
# tarball holds the .deb's files, above), and built into the Windows program,
# where its header names it.
languages=$(sed 's/#.*//' po/LINGUAS | tr -s ' \t' '\n\n' | sed '/^$/d')
[ -n "$languages" ] || fail "po/LINGUAS names no language"
rpm -qlp "dist/$rpmfile" >"$work/rpm-list"
for language in $languages; do
  mo=share/locale/$language/LC_MESSAGES/toravell.mo
  grep -qx "$mo" "$work/from-deb" || fail "the .deb lacks /usr/$mo"
  grep -qx "/usr/$mo" "$work/rpm-list" || fail "the RPM lacks /usr/$mo"
  grep -qa "Language: $language" "$work/zip-files/toravell.exe" || fail "toravell.exe lacks the $language catalogue"
done

echo "PASS files: dist/ holds the release of $VERSION: ${released[*]}"
