#!/usr/bin/env bash
# The RPM from dist/ against the Debian package built beside it: the same
# name, version, maintainer, summary and description, a licence tag that says
# what the shipped notices say, the project's page, the same C library
# floor, and the same files byte for byte (the Debian-only ones aside, the
# notices and the change log where Fedora keeps them). Installed into a
# scratch root with rpm, verified, run, and removed without a file left.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
rpmfile=$PWD/dist/toravell-${VERSION}-1.x86_64.rpm
debfile=$PWD/dist/toravell_${VERSION}_amd64.deb
fail() { echo "FAIL rpm: $*" >&2; exit 1; }
[ -f "$rpmfile" ] || fail "$rpmfile is missing: run scripts/package"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rpm -K --nosignature "$rpmfile" >/dev/null || fail "its digests do not match"
q() { rpm -qp --qf "$1" "$rpmfile"; }

# The metadata, field by field against the .deb's control file.
deb_field() { dpkg-deb -f "$debfile" "$1"; }
[ "$(q '%{NAME}')" = "$(deb_field Package)" ] || fail "Name $(q '%{NAME}')"
[ "$(q '%{VERSION}-%{RELEASE}')" = "$(deb_field Version)-1" ] || fail "Version $(q '%{VERSION}-%{RELEASE}')"
[ "$(q '%{ARCH}')" = x86_64 ] && [ "$(deb_field Architecture)" = amd64 ] || fail "Architecture $(q '%{ARCH}')"
[ "$(q '%{PACKAGER}')" = "$(deb_field Maintainer)" ] || fail "Packager [$(q '%{PACKAGER}')], Maintainer [$(deb_field Maintainer)]"
[ "$(q '%{PACKAGER}')" = "$MAINTAINER" ] || fail "Packager is not the project's maintainer"
summary=$(deb_field Description | head -n 1)
[ "$(q '%{SUMMARY}')" = "${summary^}" ] || fail "Summary [$(q '%{SUMMARY}')], the .deb's [$summary]"
deb_field Description | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/deb-description"
q '%{DESCRIPTION}\n' | diff -u "$work/deb-description" - || fail "the description differs from the .deb's"
[ "$(q '%{BUILDHOST}')" = reproducible ] || fail "the build host $(q '%{BUILDHOST}') is in the package"

# The project's page, on the forge whose address the maintainer's is.
[ "$(q '%{URL}')" = "$HOMEPAGE" ] || fail "URL [$(q '%{URL}')], not [$HOMEPAGE]"
forge=${MAINTAINER#*@users.noreply.}
case $HOMEPAGE in "https://${forge%>}/"*) ;; *) fail "the page $HOMEPAGE is not on the maintainer's forge ${forge%>}" ;; esac

# The same C library floor as dpkg-shlibdeps found for the .deb.
floor=$(rpm -qpR "$rpmfile" | sed -n 's/^libc\.so\.6(GLIBC_\([0-9.]*\))(64bit)$/\1/p' | sort -V | tail -n 1)
deb_field Depends | grep -q "libc6 (>= $floor)" || fail "the RPM needs glibc $floor, the .deb $(deb_field Depends)"

# The files: the .deb's, but for Debian's own (its change log and lintian's
# overrides); its copyright file is the licence, the change log uncompressed.
dpkg-deb -x "$debfile" "$work/deb"
(cd "$work/deb" && find . ! -type d | sed 's|^\.||' | sort) |
  sed -e '\|^/usr/share/doc/toravell/changelog\.gz$|d' -e '\|^/usr/share/lintian/|d' \
      -e 's|^/usr/share/doc/toravell/copyright$|/usr/share/licenses/toravell/copyright|' \
      -e 's|^/usr/share/doc/toravell/CHANGELOG\.md\.gz$|/usr/share/doc/toravell/CHANGELOG.md|' >"$work/expected"
printf '%s\n' /usr/share/doc/toravell /usr/share/licenses/toravell >>"$work/expected"
rpm -qpl "$rpmfile" | sort >"$work/files"
diff -u <(sort "$work/expected") "$work/files" || fail "rpm -qpl is not the .deb's file list"
[ "$(rpm -qpL "$rpmfile")" = /usr/share/licenses/toravell/copyright ] || fail "the licence is not marked as one"

# Installed into a scratch root: each file as the .deb has it, then removed.
scratch=$work/root
db=(--root "$scratch" --dbpath /var/lib/rpm)
mkdir -p "$scratch"
rpm "${db[@]}" --initdb
rpm "${db[@]}" -i --nodeps "$rpmfile" 2>"$work/rpm.err" || fail "rpm -i: $(cat "$work/rpm.err")"
rpm "${db[@]}" -V --nodeps toravell || fail "rpm -V found the installed files changed"
while read -r f; do
  case $f in
    /usr/share/licenses/toravell/copyright) cmp -s "$scratch$f" "$work/deb/usr/share/doc/toravell/copyright" ;;
    /usr/share/doc/toravell/CHANGELOG.md) zcat "$work/deb$f.gz" | cmp -s "$scratch$f" - ;;
    *) [ -d "$scratch$f" ] || cmp -s "$scratch$f" "$work/deb$f" ;;
  esac || fail "the installed $f is not the .deb's"
done <"$work/files"
# The licence tag says what the shipped notices say: where a notice allows
# "any later version", the tag's term is the -or-later one.
notices=$scratch/usr/share/licenses/toravell/copyright
notice_of() {  # PACKAGE: its section of the notices, on one line
  awk -v p="As Debian ships it with $1" 'index($0, p) == 1 { on = 1; next } /^=====/ { on = 0 } on' "$notices" |
    tr '\n' ' ' | tr -s ' '
}
licence=$(q '%{LICENSE}')
# package (its name's start) | what its notice says | what the tag holds for it
terms=(
  "libfltk1.3|either version 2 of the License, or (at your option) any later version|LGPL-2.0-or-later WITH FLTK-exception"
  "libgcc-|version 3, or (at your option) any later version|GPL-3.0-or-later WITH GCC-exception-3.1"
  "libfreetype|either version 2 of the License, or (at your option) any later version|(FTL OR GPL-2.0-or-later)"
  "zlib1g|Permission is granted to anyone to use this software for any purpose|Zlib"
)
for row in "${terms[@]}"; do
  IFS='|' read -r package says term <<<"$row"
  notice_of "$package" | grep -qF -- "$says" || fail "the notice of $package does not say [$says]"
  case " $licence " in *" $term "*) ;; *) fail "the licence tag [$licence] lacks [$term] for $package" ;; esac
done

version=$("$scratch/usr/bin/toravell" --version) || fail "the installed program does not start"
[ "$version" = "Toravell $VERSION" ] || fail "the installed program printed '$version'"
. tests/packaging/languages.sh
expect_german "the installed program" "$scratch/usr/bin/toravell"

rpm "${db[@]}" -e toravell 2>"$work/rpm.err" || fail "rpm -e: $(cat "$work/rpm.err")"
left=$(cd "$scratch" && find . -path ./var/lib/rpm -prune -o ! -type d -print)
[ -z "$left" ] || fail "files left after rpm -e: $left"
for d in /usr/share/doc/toravell /usr/share/licenses/toravell; do
  [ ! -e "$scratch$d" ] || fail "$d is still there after rpm -e"
done
echo "PASS rpm: the .deb's metadata and files; installed into a scratch root, verified, ran, removed"
