#!/usr/bin/env bash
# scripts/update-po on a small tree of its own with two languages: it writes
# the template and merges it, and its check passes complete catalogues and
# fails each fault CI must stop: a template out of date with the sources (the
# menu entry and the metainfo among them), an untranslated or fuzzy text, a
# lost placeholder, a language missing from po/LINGUAS or from po/.
# Usage: po_check_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cd "$work"
mkdir -p scripts po app catalogue config forms platform schedule transfer translation ui_fltk ui_win32 packaging
cp "$source_dir/scripts/update-po" scripts/
cat >app/texts.cpp <<'CPP'
#include "translation/translation.h"
const char* const kTitle = N_("Configuration");
void f(unsigned n) {
    tr("Install the ticked maps");
    trc("menu", "Open");
    fill(tr("Copy %1 to %2"), "a", "b");
    fill(trn("%1 map", "%1 maps", n), n);
    tr("100% done");  // a % that is no C format
}
CPP
# The menu entry: its name, generic name and comment are texts, its keywords not.
cat >ui_fltk/toravell.desktop <<'DESKTOP'
[Desktop Entry]
Type=Application
Name=Toravell
GenericName=Cached map installer
Comment=Install cached maps
Keywords=UT3;maps;
Exec=toravell
DESKTOP
# The metainfo: its summary and description, not the name marked so.
cat >packaging/toravell.metainfo.xml.in <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>@TORAVELL_APPSTREAM_ID@</id>
  <name translate="no">Toravell Metainfo</name>
  <summary>Install cached maps</summary>
  <description>
    <p>Lists the maps of
      the Cache folder.</p>
  </description>
</component>
XML
printf 'de pl  # two languages\n' >po/LINGUAS

# A catalogue with every text of the template translated.
translate() {  # LANGUAGE PLURAL_FORMS FORMS...
  local language=$1 rule=$2
  shift 2
  sed -i -e "s/^\"Plural-Forms: .*/\"Plural-Forms: $rule\\\\n\"/" \
    -e 's/^"PO-Revision-Date: .*/"PO-Revision-Date: 2026-12-16 00:00+0000\\n"/' "po/$language.po"
  # Each text as "<language>: <English>"; the plural forms as given.
  awk -v language="$language" -v forms="$(printf '%s\n' "$@")" '
    BEGIN { split(forms, form, "\n") }
    /^msgid "/ { id = substr($0, 8, length($0) - 8); print; next }
    /^msgstr ""$/ && id != "" { print "msgstr \"" language ": " id "\""; next }
    /^msgstr\[[0-9]+\] ""$/ { k = substr($0, 8) + 0; print "msgstr[" k "] \"" form[k + 1] "\""; next }
    { print }' "po/$language.po" >"po/$language.po.new"
  mv "po/$language.po.new" "po/$language.po"
}

checks() { bash scripts/update-po --check >"$work/out" 2>&1; }

# Listed in LINGUAS, not yet in po/: update-po starts their catalogues.
bash scripts/update-po >/dev/null 2>&1 || fail "update-po could not write the template"
[ -f po/de.po ] && [ -f po/pl.po ] || fail "update-po did not start the new languages' catalogues"
grep -q '^"Plural-Forms: nplurals=3;' po/pl.po || fail "the new Polish catalogue lacks its plural rule"
# text | in the template or not
template_texts=(
  "100% done|yes"
  "Toravell|yes"
  "Cached map installer|yes"
  "Install cached maps|yes"
  "Lists the maps of the Cache folder.|yes"
  "UT3;maps;|no"
  "Toravell Metainfo|no"
)
for row in "${template_texts[@]}"; do
  IFS='|' read -r text wanted <<<"$row"
  if grep -qxF "msgid \"$text\"" po/toravell.pot; then found=yes; else found=no; fi
  [ "$found" = "$wanted" ] || fail "[$text] in the template: $found"
done
grep -B1 '^msgid "100% done"' po/toravell.pot | grep -q 'no-c-format' || fail "a text with a % is taken for a C format"
grep -q 'POT-Creation-Date' po/toravell.pot && fail "the template carries the date of the run"
translate de "nplurals=2; plural=(n != 1);" "%1 Karte" "%1 Karten"
translate pl "nplurals=3; plural=(n==1 ? 0 : n%10>=2 \&\& n%10<=4 \&\& (n%100<10 || n%100>=20) ? 1 : 2);" \
  "%1 mapa" "%1 mapy" "%1 map"
checks || fail "complete catalogues are refused: $(cat "$work/out")"
grep -q '^de: 10 translated messages' "$work/out" || fail "no statistics for de: $(cat "$work/out")"
grep -q '^pl: 10 translated messages' "$work/out" || fail "no statistics for pl: $(cat "$work/out")"
cp -R po "$work/good"

expect_refused() {  # WHAT, then the message the check must give
  if checks; then
    fail "$1 passes the check"
  elif ! grep -qF "$2" "$work/out"; then
    fail "$1: the check does not say [$2]: $(cat "$work/out")"
  fi
  rm -rf po && cp -R "$work/good" po
  for f in app/texts.cpp ui_fltk/toravell.desktop packaging/toravell.metainfo.xml.in; do
    cp "$work/sources/$f" "$f"
  done
}
mkdir -p "$work/sources"
cp -R --parents app/texts.cpp ui_fltk/toravell.desktop packaging/toravell.metainfo.xml.in "$work/sources/"

sed -i 's/Install the ticked maps/Install the maps you ticked/' app/texts.cpp
expect_refused "a text changed in the sources" "po/toravell.pot is out of date"

sed -i 's/^GenericName=.*/GenericName=Map installer/' ui_fltk/toravell.desktop
expect_refused "a text changed in the menu entry" "po/toravell.pot is out of date"

sed -i 's|<summary>.*</summary>|<summary>Installs cached maps</summary>|' packaging/toravell.metainfo.xml.in
expect_refused "a text changed in the metainfo" "po/toravell.pot is out of date"

sed -i 's/Install the ticked maps/Install the maps you ticked/' app/texts.cpp
bash scripts/update-po >/dev/null 2>&1
grep -q '^#, fuzzy' po/de.po || fail "msgmerge made no fuzzy entry of a changed text"
expect_refused "a fuzzy entry" "every text must be translated"

echo 'void g() { tr("Empty the Cache folder"); }' >>app/texts.cpp
bash scripts/update-po >/dev/null 2>&1
expect_refused "a new text not yet translated" "every text must be translated"

sed -i 's/^msgstr "de: Copy %1 to %2"/msgstr "de: Kopieren nach %2"/' po/de.po
expect_refused "a lost placeholder" "msgfmt --check failed"

sed -i 's/^msgstr\[0\] "%1 mapa"/msgstr[0] "jedna mapa"/' po/pl.po
expect_refused "a plural form without its count" "msgfmt --check failed"

printf 'de\n' >po/LINGUAS
expect_refused "a catalogue not in LINGUAS" "po/pl.po is not listed in po/LINGUAS"

printf 'de pl fr\n' >po/LINGUAS
expect_refused "a language without its catalogue" "there is no po/fr.po"

# A template the sources moved on from, with catalogues not merged since.
sed -i '/^msgid "Configuration"/,/^$/d' po/toravell.pot
expect_refused "a template that lost a text" "po/toravell.pot is out of date"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "update-po: writes, merges and checks as it should"
