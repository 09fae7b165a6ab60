#!/usr/bin/env bash
# Installing maps with the packages they need, against copying the same files
# in the same run: MAPS maps of MAP_MB each, each needing two packages of
# PACKAGE_MB. A and B in turn, PAIRS times, the median of the ratios A/B.
#   1. --install-all (maps and packages, on the disk before they take their
#      names) against cp of the same files (goal <= 1.05)
#   2. the same against cp and then sync: the same durability
# Then --needs on a 100 MB map, stored as it is and in zlib and LZO chunks:
# the bytes it reads of the map (strace), which must not pass its header size.
#
#   bench/install_packages.sh BUILD_DIR [PAIRS] [MAPS] [MAP_MB] [PACKAGE_MB]
set -euo pipefail
build=$(cd "$1" && pwd)
pairs=${2:-3}
maps=${3:-200}
map_mb=${4:-20}
package_mb=${5:-5}
work="${TMPDIR:-/tmp}/toravell-bench/install-packages"
rm -rf "$work" && mkdir -p "$work/run/UTGame/Cache" "$work/copy"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"  # a trash of the run's own, never the user's
cache="$work/run/UTGame/Cache"
maps_folder="$work/run/CustomMaps"

"$build/bench/toravell_package_cache" "$cache" "$maps" "$map_mb" 2 "$package_mb"
printf '%s\r\n' "$maps_folder" > "$cache/quillane.zq"
# The cp reference copies the same files under the same names.
(
  cd "$cache"
  for ((i = 0; i < maps; i++)); do
    printf '%s\0%s\0' "k$i.uxx" "DM-Map$i.ut3" "p${i}_0.uxx" "Map${i}Pack0.upk" "p${i}_1.uxx" "Map${i}Pack1.upk"
  done
) > "$work/pairs"
files=$(($(tr -cd '\0' < "$work/pairs" | wc -c) / 2))

# cp once per file, as a script copying these files would.
copy_all() {  # DESTINATION
  (cd "$cache" && while IFS= read -r -d '' from && IFS= read -r -d '' to; do cp "$from" "$1/$to"; done < "$work/pairs")
}
clean() { rm -rf "$maps_folder" "$work/copy" "$XDG_DATA_HOME" && mkdir -p "$maps_folder" "$work/copy" && sync; }
ms() { echo $((($2 - $1) / 1000000)); }

# One untimed round first: the sources in the page cache for every run alike.
clean && (cd "$cache" && "$build/toravell" --install-all > /dev/null) && clean && copy_all "$work/copy"

ratios_cp=() ratios_sync=()
for ((p = 0; p < pairs; p++)); do
  clean
  t0=$(date +%s%N); (cd "$cache" && "$build/toravell" --install-all > "$work/output"); t1=$(date +%s%N)
  installed=$(ms "$t0" "$t1")
  grep -q "Installed $maps of $maps maps. Also installed $((2 * maps)) packages that these maps need." "$work/output" ||
    { echo "the install did not say what it should:"; tail -1 "$work/output"; exit 1; }
  [ "$(ls "$maps_folder" | wc -l)" -eq "$files" ] || { echo "not every file was installed"; exit 1; }
  clean
  t0=$(date +%s%N); copy_all "$work/copy"; t1=$(date +%s%N); sync; t2=$(date +%s%N)
  copied=$(ms "$t0" "$t1") synced=$(ms "$t0" "$t2")
  ratios_cp+=("$(awk -v a="$installed" -v b="$copied" 'BEGIN { printf "%.3f", a / b }')")
  ratios_sync+=("$(awk -v a="$installed" -v b="$synced" 'BEGIN { printf "%.3f", a / b }')")
  echo "pair $((p + 1)): --install-all ${installed} ms, cp ${copied} ms, cp and sync ${synced} ms"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "$files files ($maps maps of $map_mb MB, $((2 * maps)) packages of $package_mb MB)"
echo "--install-all against cp:          $(median "${ratios_cp[@]}")x (goal <= 1.05)"
echo "--install-all against cp and sync: $(median "${ratios_sync[@]}")x"
clean

# --needs reads the header, not the map: the bytes read from the map's file.
for how in none zlib lzo; do
  rm -f "$cache"/*.uxx
  printf '[Cache]\r\nk=DM-Big\r\n' > "$cache/Cache.ini"
  header=$("$build/bench/toravell_package_cache" --one "$cache/k.uxx" 100 "$how")
  (cd "$cache" && strace -f -e trace=openat,read,pread64,close -o "$work/trace" "$build/toravell" --needs DM-Big > "$work/output")
  # The descriptor of the map's file from its opening to its closing; the bytes each read returned.
  read_bytes=$(awk '
    /openat\(.*k\.uxx"/ && $NF != "-1" && !/ENOENT/ { fd = $NF; next }
    fd != "" && ($0 ~ "read\\(" fd "," || $0 ~ "pread64\\(" fd ",") { if ($NF > 0) total += $NF }
    fd != "" && $0 ~ "close\\(" fd "\\)" { fd = "" }
    END { print total + 0 }' "$work/trace")
  grep -qx $'FooTex\tabsent' "$work/output" || { echo "--needs did not say what it should"; exit 1; }
  verdict=$([ "$read_bytes" -le "$header" ] && echo ok || echo "MORE THAN THE HEADER")
  echo "--needs on a 100 MB map ($how): read $read_bytes bytes of it, header $header bytes: $verdict"
done
