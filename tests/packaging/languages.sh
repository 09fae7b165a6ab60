# Sourced by the packaging tests (which define `work` and `fail`): whether an
# installed program finds its catalogues where it was put. Not run alone.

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
