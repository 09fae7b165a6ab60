#!/bin/sh
# Removes what install.sh installed for you, as its list
# ~/.local/share/toravell/installed-files names it: those files, then the
# folders install.sh made, each only when it is empty. Nothing else is
# touched; a list that names anything outside ~/.local/bin, the translations'
# ~/.local/share/locale, the man page's ~/.local/share/man and the data folder
# is refused whole. --quiet: no report (install.sh replacing a version).
set -eu
die() { printf 'uninstall.sh: %s\n' "$*" >&2; exit 1; }
quiet=false
[ "${1:-}" = --quiet ] && quiet=true

case ${HOME:-} in
  /*) ;;
  *) die "HOME does not name your home folder" ;;
esac
bin=$HOME/.local/bin
locale=$HOME/.local/share/locale
man=$HOME/.local/share/man
case ${XDG_DATA_HOME:-} in
  /*) data=$XDG_DATA_HOME ;;
  *) data=$HOME/.local/share ;;
esac
state=$data/toravell
manifest=$state/installed-files
[ -f "$manifest" ] || die "Toravell is not installed for you: there is no $manifest"

# Every line checked before anything goes: a file in one of install.sh's
# places, without a way out of them, or a folder it made.
while IFS= read -r line; do
  path=${line#? }
  case $line in
    "f $bin/"* | "f $locale/"* | "f $man/"* | "f $data/"*) ;;
    "d /"*) ;;  # removed only when empty
    *) die "$manifest names something install.sh does not make: $line" ;;
  esac
  case $path/ in
    */../* | */./* | *//*) die "$manifest names a path that leaves its folder: $path" ;;
  esac
done <"$manifest"

files=0
while IFS= read -r line; do
  case $line in
    "f "*)
      rm -f -- "${line#f }"
      files=$((files + 1))
      ;;
  esac
done <"$manifest"
# The folders last, the deepest (made last) first; one a player put a file in
# stays, with the file.
folders=$(awk '/^d / { lines[++n] = substr($0, 3) } END { for (i = n; i > 0; i--) print lines[i] }' "$manifest")
rm -f -- "$manifest"
printf '%s\n' "$folders" | while IFS= read -r folder; do
  [ -z "$folder" ] || rmdir -- "$folder" 2>/dev/null || true
done

$quiet || echo "Toravell was removed: $files files."
