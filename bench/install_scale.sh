#!/usr/bin/env bash
# The command-line work a schedule does, as whole processes, each against its
# reference in the same run: A and B in turn, PAIRS times, and the median of
# the ratios A/B. Goals in brackets.
#   1. --install-all, first time, against a plain copy loop of the same files (<= 1.1)
#   2. --install-all again with nothing changed, against the first time (<= 0.3)
#   3. --install-all again with every map changed, against the first time (<= 1.5)
#   4. --install-all --empty against --install-all (<= 1.3)
#   5. --list against cat of the index into a file (<= 1.2; not under Wine)
# 5,000 maps of 4 KB and a 100,000-line index, as the issue's figures were taken.
#
#   bench/install_scale.sh BUILD_DIR [PAIRS]             the Linux program
#   bench/install_scale.sh --wine BUILD_DIR [PAIRS]      the Windows program under Wine
set -euo pipefail
wine=""
if [ "${1:-}" = --wine ]; then wine=1; shift; fi
build=$(cd "$1" && pwd)
pairs=${2:-9}
maps=5000
here=$(cd "$(dirname "$0")" && pwd)
work="${TMPDIR:-/tmp}/toravell-bench/install-scale"
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
# Replaced maps go to a trash of the run's own, emptied before each timed run:
# never the user's, and never one whose names grow with every run.
export XDG_DATA_HOME="$work/data"

if [ -n "$wine" ]; then
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver -p30 </dev/null >/dev/null 2>&1 || true
  x86_64-w64-mingw32-g++-posix -O2 -std=c++20 -static -o "$work/copy_loop.exe" "$here/copy_loop.cpp"
  program=(wine "$build/toravell.exe")
  copy_loop=(wine "$work/copy_loop.exe")
  # Paths as the Windows program sees them: Z: is the Unix root under Wine.
  path() { printf 'Z:%s' "${1//\//\\}"; }
else
  g++ -O2 -std=c++20 -o "$work/copy_loop" "$here/copy_loop.cpp"
  program=("$build/toravell")
  copy_loop=("$work/copy_loop")
  path() { printf '%s' "$1"; }
fi

# The Cache folder as downloaded: maps, an index naming them, and the settings.
template="$work/template/UTGame/Cache"
mkdir -p "$template" "$work/changed"
(
  cd "$template"
  printf '[Cache]\r\n' > Cache.ini
  : > "$work/list"
  for ((i = 0; i < maps; i++)); do
    head -c 4096 /dev/urandom > "k$i.uxx"
    head -c 4096 /dev/urandom > "$work/changed/DM-Map$i.ut3"  # another version of each map
    printf 'k%d=DM-Map%d\r\n' "$i" "$i" >> Cache.ini
    printf '%s\t%s\n' "$(path "$work/run/UTGame/Cache/k$i.uxx")" "$(path "$work/run/CustomMaps/DM-Map$i.ut3")" >> "$work/list"
  done
  printf '%s\r\n' "$(path "$work/run/CustomMaps")" > quillane.zq
)
# The long index of a player who has been to many servers.
mkdir -p "$work/long/UTGame/Cache"
awk 'BEGIN { srand(1); printf "[Cache]\r\n"; for (i = 0; i < 100000; i++) printf "%08X%08X=%s%d\r\n", i, rand() * 2^31, (i % 3 ? "DM-Map" : "Music-"), i }' \
  > "$work/long/UTGame/Cache/Cache.ini"
# Files changed just now are compared again before anything is deleted: every
# timed run starts from files older than that.
settle() { sync; sleep 2.1; }

fresh_cache() { rm -rf "$work/run" && mkdir -p "$work/run" && cp -a "$work/template/." "$work/run/" && mkdir "$work/run/CustomMaps"; }
no_maps() { rm -rf "$work/run/CustomMaps" && mkdir "$work/run/CustomMaps" && sync; }
installed() { no_maps && (cd "$work/run/UTGame/Cache" && "${program[@]}" --install-all >/dev/null 2>&1) && sync; }
changed() { rm -rf "$XDG_DATA_HOME" && no_maps && cp "$work/changed/"* "$work/run/CustomMaps/" && sync; }

# Milliseconds of one run of a command in the Cache folder, its output into a file.
timed() {
  local start end
  start=$(date +%s%N)
  (cd "$work/run/UTGame/Cache" && "$@" >"$work/output" 2>/dev/null) || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# pair NAME GOAL PREPARE_A 'A' PREPARE_B 'B': PAIRS runs of each in turn.
pair() {
  local name=$1 goal=$2 prepareA=$3 a=$4 prepareB=$5 b=$6 k ta tb ratios=() as=() bs=()
  for ((k = 0; k < pairs; k++)); do
    $prepareA; ta=$(eval "timed $a")
    $prepareB; tb=$(eval "timed $b")
    as+=("$ta"); bs+=("$tb"); ratios+=("$(echo "scale=4; $ta / ($tb + 0.001)" | bc)")
  done
  printf '  %-58s %6s ms vs %6s ms: %5.2fx (goal %s)\n' "$name" \
    "$(printf '%s\n' "${as[@]}" | median)" "$(printf '%s\n' "${bs[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "$goal"
}

echo "Command-line installs of $maps maps of 4 KB${wine:+ under Wine}, median of $pairs pairs:"
fresh_cache; settle
pair "--install-all, first time, vs a plain copy loop" "<= 1.1" no_maps '"${program[@]}" --install-all' \
  no_maps '"${copy_loop[@]}" "$work/list"'
pair "--install-all again, nothing changed, vs the first time" "<= 0.3" installed '"${program[@]}" --install-all' \
  no_maps '"${program[@]}" --install-all'
pair "--install-all again, every map changed, vs the first time" "<= 1.5" changed '"${program[@]}" --install-all' \
  no_maps '"${program[@]}" --install-all'
fresh_and_settled() { fresh_cache; settle; }
pair "--install-all --empty vs --install-all" "<= 1.3" fresh_and_settled '"${program[@]}" --install-all --empty' \
  fresh_and_settled '"${program[@]}" --install-all'
if [ -z "$wine" ]; then
  rm -rf "$work/run" && cp -a "$work/long" "$work/run"; settle
  nothing() { :; }
  pair "--list of a 100,000-line index vs cat of it into a file" "<= 1.2" nothing \
    '"${program[@]}" --list' nothing 'cat Cache.ini'
fi
