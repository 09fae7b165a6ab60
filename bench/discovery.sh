#!/usr/bin/env bash
# Finding the game's Cache folder on a player's Linux with many launchers: a
# fake home with 1,000 Proton prefixes (reached twice, through ~/.steam/steam and
# libraryfolders.vdf, as Steam has it) and 5,000 entries under ~/Games: 2,500
# game folders with a folder in each, which the search looks into for a prefix
# a level down. Times `toravell --list` as a whole
# process, started from a folder that is not a Cache folder (the search runs)
# and from inside the game's Cache folder (it does not), and prints both
# medians. The goal: the search run within 100 ms.
# Usage: bench/discovery.sh BUILD_DIR   (ROUNDS=n to change the 21 rounds)
set -euo pipefail

BUILD=$(realpath "${1:?usage: discovery.sh BUILD_DIR}")
ROUNDS=${ROUNDS:-21}
TORAVELL="$BUILD/toravell"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/toravell-discovery.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT

FAKE="$WORK/home"
STEAM="$FAKE/.local/share/Steam"
mkdir -p "$FAKE/.steam" "$STEAM/steamapps/compatdata" "$FAKE/Games" "$WORK/Downloads"
ln -s "$STEAM" "$FAKE/.steam/steam"
ln -s "$STEAM" "$FAKE/.steam/root"
printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' "$STEAM" >"$STEAM/steamapps/libraryfolders.vdf"
(
  cd "$STEAM/steamapps/compatdata"
  for i in $(seq 1 1000); do
    mkdir -p "$((200000 + i))/pfx/drive_c/users/steamuser/Documents" "$((200000 + i))/pfx/drive_c/users/Public/Documents"
  done
)
(
  cd "$FAKE/Games"
  for i in $(seq 1 2500); do mkdir -p "game$i/data"; done
)
CACHE="$STEAM/steamapps/compatdata/13210/pfx/drive_c/users/steamuser/Documents/My Games/Unreal Tournament 3/UTGame/Cache"
mkdir -p "$CACHE"
{
  printf '[Cache]\r\n'
  for k in $(seq 1 200); do printf 'key%d=DM-Sample%d\r\n' "$k" "$k"; done
} >"$CACHE/Cache.ini"

# The medians of ROUNDS runs from FOLDER, in milliseconds: the wall time, and
# the processor time (user and system), which other load on the machine
# disturbs less.
medians_ms() {
  local folder=$1 log="$WORK/times"
  : >"$log"
  for _ in $(seq "$ROUNDS"); do
    { time (cd "$folder" && HOME="$FAKE" WINEPREFIX="" "$TORAVELL" --list >/dev/null); } 2>>"$log"
  done
  local wall cpu
  wall=$(awk '{ print $1 * 1000 }' "$log" | sort -n | sed -n "$(((ROUNDS + 1) / 2))p")
  cpu=$(awk '{ print ($2 + $3) * 1000 }' "$log" | sort -n | sed -n "$(((ROUNDS + 1) / 2))p")
  echo "$wall ms wall, $cpu ms processor"
}
TIMEFORMAT='%3R %3U %3S'

# The search must find the game's folder, or the numbers mean nothing.
found=$(cd "$WORK/Downloads" && HOME="$FAKE" WINEPREFIX="" "$TORAVELL" --list | wc -l)
[ "$found" -eq 200 ] || { echo "discovery: the search did not find the game's Cache folder" >&2; exit 1; }
outside=$(medians_ms "$WORK/Downloads")
inside=$(medians_ms "$CACHE")
echo "discovery: --list with 1,000 Proton prefixes and 5,000 entries under ~/Games (median of $ROUNDS)"
echo "  from a folder that is not a Cache folder: $outside (goal: 100 ms)"
echo "  from inside the Cache folder:             $inside"
