#!/usr/bin/env bash
# The lookups end to end: the probe, with its test catalogues (de, pl, pt,
# pt_BR), started in each language environment a player may have, gives each
# text in the language gettext (Linux) or the user's interface language
# (Windows, which Wine takes from the same variables) chooses, and English
# otherwise; the C library's locale changes in its messages' category alone.
# The test locales are made with localedef into the build folder (LOCPATH):
# no root, nothing of the system changed.
# Usage: lookups.sh linux PROBE BUILD_DIR
#        lookups.sh windows PROBE.exe BUILD_DIR WINE_RUN
set -u
platform=$1 probe=$(realpath "$2") build=$(realpath "$3") wine_run=${4:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

locales=$build/test-locales
for name in de_DE pl_PL fr_FR pt_BR pt_PT; do
  if [ ! -d "$locales/$name.UTF-8" ]; then
    mkdir -p "$locales"
    # localedef reports warnings of the locale sources with status 1 too.
    localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || [ -d "$locales/$name.UTF-8" ] ||
      { echo "cannot make the $name.UTF-8 locale: is the locales package installed?"; exit 1; }
  fi
done

# What each language's catalogue makes of the probe's texts.
expected() {
  case $1 in
    en) printf '%s\n' "text: Install the ticked maps" "context: Open / Open / Open" \
          "placeholders: Copy DM-Deck to CustomMaps" "plurals: 1 map; 2 maps; 5 maps; 22 maps; 25 maps; " \
          "untranslated: Not in any catalogue" ;;
    de) printf '%s\n' "text: Die angekreuzten Karten installieren" "context: Öffnen / Öffnen / Offen" \
          "placeholders: Nach CustomMaps kopieren: DM-Deck" \
          "plurals: 1 Karte; 2 Karten; 5 Karten; 22 Karten; 25 Karten; " "untranslated: Not in any catalogue" ;;
    pl) printf '%s\n' "text: Zainstaluj zaznaczone mapy" "context: Otwórz / Otwórz / Open" \
          "placeholders: Kopiuj DM-Deck do CustomMaps" "plurals: 1 mapa; 2 mapy; 5 map; 22 mapy; 25 map; " \
          "untranslated: Not in any catalogue" ;;
    # gettext goes down LANGUAGE's list text by text: what Polish lacks, German gives.
    pl:de) expected pl | sed 's|^context: .*|context: Otwórz / Otwórz / Offen|' ;;
    pt | pt_BR)
      [ "$1" = pt ] && printf '%s\n' "text: Instalar os mapas assinalados" ||
        printf '%s\n' "text: Instalar os mapas marcados"
      expected en | tail -n +2 ;;
  esac
}

run_probe() {  # PROGRAM, then the environment's assignments
  local program=$1
  shift
  if [ "$platform" = windows ]; then
    env -i PATH="$PATH" HOME="$HOME" LOCPATH="$locales" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
      WINEDLLOVERRIDES="mscoree,mshtml=" "$@" timeout 60 wine "$program" </dev/null 2>/dev/null | tr -d '\r'
  else
    env -i PATH="$PATH" HOME="$HOME" LOCPATH="$locales" "$@" timeout 60 "$program" </dev/null
  fi
}

check() {  # PLATFORMS LANGUAGE ASSIGNMENTS...
  local platforms=$1 language=$2
  shift 2
  case $platforms in both | "$platform") ;; *) return ;; esac
  local out
  out=$(run_probe "$probe" "$@")
  [ "$(head -n 5 <<<"$out")" = "$(expected "$language")" ] ||
    fail "[$*] should give $language: got
$(head -n 5 <<<"$out")"
  # Every category but the messages' stays C: the whole locale is "C", or
  # a list of categories in which only LC_MESSAGES differs.
  local locale others
  locale=$(sed -n 's/^locale: //p' <<<"$out")
  others=$(tr ';' '\n' <<<"$locale" | grep -v '^LC_MESSAGES=' | grep -vx 'LC_[A-Z_]*=C' | grep -vx 'C')
  [ -z "$others" ] || fail "[$*] changed more than the messages' locale: $locale"
  grep -qx 'numbers: 1.5 2.5' <<<"$out" || fail "[$*] numbers no longer in the C form: $(grep numbers <<<"$out")"
}

if [ "$platform" = windows ]; then
  export WINEPREFIX=$build/wineprefix
  "$wine_run" cmd /c exit >/dev/null 2>&1  # makes the build's prefix on the first run
fi

#     where   gives  in the environment
check both    en
check both    en     LANG=C
check both    en     LANG=C.UTF-8
check linux   en     LANG=C LANGUAGE=de          # gettext reads LANGUAGE only outside the C locale
check linux   de     LANG=C.UTF-8 LANGUAGE=de    # C.UTF-8 is not C to glibc's gettext
check both    de     LANG=de_DE.UTF-8
check both    de     LC_ALL=de_DE.UTF-8 LANG=C
check both    pl     LANG=de_DE.UTF-8 LC_MESSAGES=pl_PL.UTF-8
check both    en     LC_ALL=C LC_MESSAGES=pl_PL.UTF-8  # LC_ALL before LC_MESSAGES
check linux   pl:de  LANG=de_DE.UTF-8 LANGUAGE=pl:de
check linux   de     LANG=de_DE.UTF-8 LANGUAGE=fr:de  # no French: the next language
check windows de     LANG=de_DE.UTF-8 LANGUAGE=pl     # Windows has no LANGUAGE
check both    en     LANG=fr_FR.UTF-8               # a language without a catalogue
check both    pt_BR  LANG=pt_BR.UTF-8               # the region's own catalogue first
check both    pt     LANG=pt_PT.UTF-8               # then the language's

if [ "$platform" = linux ]; then
  # Installed: <prefix>/bin/toravell finds <prefix>/share/locale, wherever the prefix is.
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  mkdir -p "$prefix/bin" "$prefix/share"
  cp "$probe" "$prefix/bin/"
  cp -R "$(dirname "$probe")/share/locale" "$prefix/share/"
  [ "$(run_probe "$prefix/bin/$(basename "$probe")" LANG=de_DE.UTF-8 | head -n 5)" = "$(expected de)" ] ||
    fail "the installed layout does not find its catalogues"
fi

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "translation lookups: all cases pass on $platform"
