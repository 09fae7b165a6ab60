#!/usr/bin/env bash
# --install-all of many small maps with and without --empty, as whole
# processes: emptying flushes the custom maps folder once, not once per map, so
# it should cost little more than the install itself (target <= 1.5x).
#
#   bench/empty_scale.sh BUILD_DIR [MAPS] [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
maps=${2:-10000}
rounds=${3:-3}
work="${TMPDIR:-/tmp}/toravell-bench/empty-scale"
rm -rf "$work" && mkdir -p "$work/template/UTGame/Cache"
(
  cd "$work/template/UTGame/Cache"
  printf '[Cache]\r\n' > Cache.ini
  for ((i = 0; i < maps; i++)); do
    head -c 4096 /dev/urandom > "k$i.uxx"
    printf 'k%d=DM-Map%d\r\n' "$i" "$i" >> Cache.ini
  done
)

# One run in a fresh copy; prints its seconds.
run() {
  rm -rf "$work/run" && cp -a "$work/template" "$work/run"
  local cache="$work/run/UTGame/Cache"
  printf '%s\r\n' "$work/run/CustomMaps" > "$cache/quillane.zq"
  mkdir "$work/run/CustomMaps"
  sync
  local start end
  start=$(date +%s.%N)
  (cd "$cache" && "$build/toravell" "$@" >/dev/null)
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

plain=$(for ((r = 0; r < rounds; r++)); do run --install-all; done | median)
emptying=$(for ((r = 0; r < rounds; r++)); do run --install-all --empty; done | median)
printf '  --install-all of %d maps: %.2f s; with --empty: %.2f s; ratio %.2f (target <= 1.5)\n' \
  "$maps" "$plain" "$emptying" "$(echo "$emptying / $plain" | bc -l)"
rm -rf "$work"
