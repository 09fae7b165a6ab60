# Sourced by the packaging tests (which define `work` and `fail`): whether an
# installed program finds its catalogues where it was put. Run alone, it
# checks the release's menu entry and metainfo in every language (below).

# expect_german WHAT PROGRAM [ASSIGNMENT...]: the program, started with
# LANG=de_DE.UTF-8 (and the assignments), answers a wrong command line in
# German, as po/de.po says it.
expect_german() {
  local what=$1 program=$2 expected got
  shift 2
  # A German locale of the test's own (no root, nothing of the system
  # changed), and gettext's own reading of the catalogue.
  if [ ! -d "$work/locales/de_DE.UTF-8" ]; then
    mkdir -p "$work/locales" "$work/oracle/de/LC_MESSAGES"
    localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >/dev/null 2>&1 || [ -d "$work/locales/de_DE.UTF-8" ] ||
      fail "cannot make the de_DE.UTF-8 locale: is the locales package installed?"
    msgfmt -o "$work/oracle/de/LC_MESSAGES/toravell.mo" po/de.po
  fi
  expected="toravell: $(LC_ALL=C.UTF-8 LANGUAGE=de TEXTDOMAINDIR=$work/oracle gettext -d toravell 'unknown option %1')"
  expected=${expected//%1/--bogus}
  # A wrong command line ends with exit code 2, which is no failure here.
  got=$(env -i PATH=/usr/bin:/bin LOCPATH="$work/locales" LANG=de_DE.UTF-8 "$@" "$program" --bogus 2>&1 | head -n 1 || true)
  [ "$got" = "$expected" ] || fail "$what: in German, the program says [$got], not [$expected]"
}

# Run alone, the release's own test of its languages: the .deb's menu entry
# and AppStream metainfo (the RPM and the tarball hold the same files) carry
# each text of theirs that the catalogues hold in every language of
# po/LINGUAS, as each po/<language>.po translates it, and still validate. A
# text left as it is in a language (the name) gets no line of its own there:
# the English one shows.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cd "$(dirname "$0")/../.."
  . build/linux/release.env
  deb=dist/toravell_${VERSION}_amd64.deb
  fail() { echo "FAIL languages: $*" >&2; exit 1; }
  [ -f "$deb" ] || fail "$deb is missing: run scripts/package"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  dpkg-deb -x "$deb" "$work/deb"
  entry=$work/deb/usr/share/applications/toravell.desktop
  metainfo=$work/deb/usr/share/metainfo/$APPSTREAM_ID.metainfo.xml
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || fail "appstreamcli: $(cat "$work/appstream")"

  # pairs SOURCE LANGUAGE: "English<TAB>translation" for each text of SOURCE in the language's catalogue.
  pairs() {
    # shellcheck disable=SC2016
    msggrep -N "$1" "po/$2.po" | msgexec sh -c '[ -z "$MSGEXEC_MSGID" ] || printf "%s\t%s\n" "$MSGEXEC_MSGID" "$(cat)"'
  }
  languages=$(sed 's/#.*//' po/LINGUAS | tr -s ' \t' '\n\n' | sed '/^$/d')
  [ -n "$languages" ] || fail "po/LINGUAS names no language"
  for language in $languages; do
    pairs ui_fltk/toravell.desktop "$language" >"$work/desktop-texts"
    # Every text the menu shows comes from the catalogue.
    for key in Name GenericName Comment; do
      english=$(sed -n "s/^$key=//p" "$entry")
      cut -f1 "$work/desktop-texts" | grep -qxF -- "$english" || fail "$language: the catalogue lacks the $key [$english]"
    done
    while IFS=$'\t' read -r english translated; do
      [ -n "$translated" ] || fail "$language: [$english] is not translated"
      key=$(grep -F -x -e "Name=$english" -e "GenericName=$english" -e "Comment=$english" "$entry" | head -n 1 | cut -d= -f1)
      [ -n "$key" ] || fail "$language: the menu entry has no key of [$english]"
      shown=$(sed -n "s/^$key\[$language\]=//p" "$entry")
      if [ "$translated" = "$english" ]; then
        [ -z "$shown" ] || fail "$language: $key[$language]=$shown, for a text the catalogue keeps as it is"
      else
        [ "$shown" = "$translated" ] || fail "$language: $key[$language] is [$shown], not [$translated]"
      fi
    done <"$work/desktop-texts"

    pairs packaging/toravell.metainfo.xml.in "$language" >"$work/metainfo-texts"
    [ "$(wc -l <"$work/metainfo-texts")" -ge 3 ] || fail "$language: the catalogue lacks the metainfo's summary and description"
    while IFS=$'\t' read -r english translated; do
      [ -n "$translated" ] && [ "$translated" != "$english" ] || fail "$language: the metainfo's [$english] is not translated"
      grep -qF -- "xml:lang=\"$language\">$translated</" "$metainfo" ||
        fail "$language: the metainfo lacks [$translated]"
    done <"$work/metainfo-texts"
    echo "  $language: $(wc -l <"$work/desktop-texts") texts of the menu entry, $(wc -l <"$work/metainfo-texts") of the metainfo"
  done
  echo "PASS languages: the menu entry and the metainfo in $(echo $languages | wc -w) languages, valid"
fi
