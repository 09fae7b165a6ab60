#!/usr/bin/env bash
# The real program in each language it has a catalogue for: its command line's
# errors and an install's summary come out in the player's language (Linux:
# LC_ALL, LC_MESSAGES, LANG and LANGUAGE as gettext reads them; Windows: the
# user's interface language, which Wine takes from the same variables), with
# the plural forms of the count that governs each noun; English, byte for
# byte, under LANG=C and for a language without a catalogue. What each text
# should read is asked of GNU gettext itself, from catalogues compiled here
# from po/: the program's own lookup (glibc's, or the Windows program's
# reader) is what is tested.
# Usage: program_languages.sh linux TORAVELL BUILD_DIR SOURCE_DIR
#        program_languages.sh windows TORAVELL.exe BUILD_DIR SOURCE_DIR
set -u
platform=$1 program=$(realpath "$2") build=$(realpath "$3") source=$(realpath "$4")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The test locales, made once into the build folder (no root, nothing of the
# system changed); the lock keeps another test that makes them from racing.
locales=$build/test-locales
mkdir -p "$locales"
exec 8>"$locales.lock"
flock 8
for name in de_DE es_ES fr_FR it_IT pl_PL ru_RU pt_BR; do
  [ -d "$locales/$name.UTF-8" ] && continue
  # localedef reports warnings of the locale sources with status 1 too.
  localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 || [ -d "$locales/$name.UTF-8" ] ||
    { echo "cannot make the $name.UTF-8 locale: is the locales package installed?"; exit 1; }
done
exec 8>&-

# GNU gettext's own answer for a text, from the catalogues of po/.
oracle=$work/locale
for po in "$source"/po/*.po; do
  language=$(basename "$po" .po)
  mkdir -p "$oracle/$language/LC_MESSAGES"
  msgfmt -o "$oracle/$language/LC_MESSAGES/toravell.mo" "$po"
done
say() {  # LANGUAGE TEXT
  LC_ALL=C.UTF-8 LANGUAGE=$1 TEXTDOMAINDIR=$oracle gettext -d toravell -- "$2"
}
say_n() {  # LANGUAGE SINGULAR PLURAL COUNT
  LC_ALL=C.UTF-8 LANGUAGE=$1 TEXTDOMAINDIR=$oracle ngettext -d toravell -- "$2" "$3" "$4"
}
# The numbered placeholders filled, as the program fills them (no argument here holds a %).
fill() {
  local text=$1 k=1
  shift
  for argument in "$@"; do
    text=${text//%$k/$argument}
    k=$((k + 1))
  done
  printf '%s' "$text"
}

run() {  # FOLDER ASSIGNMENTS... -- ARGUMENTS...: sets out, err
  local folder=$1 assignments=()
  shift
  while [ "$1" != -- ]; do assignments+=("$1"); shift; done
  shift
  if [ "$platform" = windows ]; then
    out=$(cd "$folder" && env -i PATH="$PATH" HOME="$HOME" LOCPATH="$locales" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
      WINEDLLOVERRIDES="mscoree,mshtml=" "${assignments[@]}" timeout 60 wine "$program" "$@" </dev/null 2>"$work/err" |
      tr -d '\r')
    err=$(tr -d '\r' <"$work/err")
  else
    out=$(cd "$folder" && env -i PATH="$PATH" HOME="$HOME" LOCPATH="$locales" "${assignments[@]}" \
      timeout 60 "$program" "$@" </dev/null 2>"$work/err")
    err=$(cat "$work/err")
  fi
}

if [ "$platform" = windows ]; then
  export WINEPREFIX=$build/wineprefix
  "$build/wine-run" cmd /c exit >/dev/null 2>&1  # makes the build's prefix on the first run
fi

# A Cache folder of five maps, two of them installed already with the same bytes.
cache=$work/UTGame/Cache maps=$work/Maps
mkdir -p "$cache" "$maps"
printf '[Cache]\r\n' >"$cache/Cache.ini"
for k in 1 2 3 4 5; do
  printf 'map %s' "$k" >"$cache/k$k.uxx"
  printf 'k%s=DM-Map%s\r\n' "$k" "$k" >>"$cache/Cache.ini"
done
printf 'map 1' >"$maps/DM-Map1.ut3"
printf 'map 2' >"$maps/DM-Map2.ut3"
if [ "$platform" = windows ]; then
  printf 'Z:%s\r\n' "$(printf '%s' "$maps" | tr / '\\')" >"$cache/quillane.zq"
  destination="Z:$(printf '%s' "$maps/DM-Map3.ut3" | tr / '\\')"
else
  printf '%s\r\n' "$maps" >"$cache/quillane.zq"
  destination=$maps/DM-Map3.ut3
fi
usage="toravell [--cache DIR] [--list | --install-all [--empty] | --install [--empty] [--] NAME... | --needs [--] NAME]"

check() {  # LANGUAGE (as po/ names it, or en) ASSIGNMENTS...
  local language=$1
  shift
  local expected
  run "$work" "$@" -- --bogus
  expected="toravell: $(fill "$(say "$language" "unknown option %1")" --bogus)
$(fill "$(say "$language" "Usage: %1")" "$usage")
$(fill "$(say "$language" 'Try "%1" for more.')" "toravell --help")"
  [ "$err" = "$expected" ] || fail "[$*] a wrong command line:
$err
instead of
$expected"

  run "$work" "$@" -- --cache missing-folder --list
  expected="toravell: $(fill "$(say "$language" "%1 does not exist, so it cannot be the Cache folder.")" missing-folder)"
  [ "$err" = "$expected" ] || fail "[$*] a missing folder: $err instead of $expected"

  rm -f "$maps"/DM-Map[345].ut3
  run "$cache" "$@" -- --install-all
  # The noun goes with the count asked for, the parenthesis with the count already there.
  expected="$(fill "$(say_n "$language" "Installed %1 of %2 map %3." "Installed %1 of %2 maps %3." 5)" 5 5 \
    "$(fill "$(say_n "$language" "(%1 was installed already)" "(%1 were installed already)" 2)" 2)")"
  [ "$(tail -n 1 <<<"$out")" = "$expected" ] || fail "[$*] an install's summary: $(tail -n 1 <<<"$out") instead of $expected"
  expected=$(fill "$(say "$language" "Installed %1 as %2")" DM-Map3 "$destination")
  grep -qxF "$expected" <<<"$out" || fail "[$*] no line \"$expected\" in:
$out"
}

#     language  in the environment
check en        LANG=C
check en        LANG=C.UTF-8
check en        LANG=pt_BR.UTF-8                  # a language without a catalogue
check de        LANG=de_DE.UTF-8
check es        LANG=es_ES.UTF-8
check fr        LC_ALL=fr_FR.UTF-8 LANG=C
check it        LANG=C LC_MESSAGES=it_IT.UTF-8
check pl        LANG=pl_PL.UTF-8
check ru        LANG=ru_RU.UTF-8

# The oracle is no mirror of the program: the Russian of five maps asked for,
# two of them there already, in the forms a speaker expects.
rm -f "$maps"/DM-Map[345].ut3
run "$cache" LANG=ru_RU.UTF-8 -- --install-all
[ "$(tail -n 1 <<<"$out")" = "Установлено 5 из 5 карт (2 уже были установлены)." ] ||
  fail "Russian plural forms: $(tail -n 1 <<<"$out")"
# English byte for byte.
run "$cache" LANG=C -- --install-all
[ "$(tail -n 1 <<<"$out")" = "Installed 5 of 5 maps (5 were installed already)." ] ||
  fail "English summary: $(tail -n 1 <<<"$out")"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the program speaks each language on $platform"
