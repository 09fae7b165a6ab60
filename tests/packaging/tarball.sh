#!/usr/bin/env bash
# The portable Linux tarball from dist/, as a player without root uses it: its
# install.sh run in a scratch home (a name with a space, a quote, $, \ and %) that
# already holds files of its own; the program started by the command of the
# installed desktop entry, with ~/.local/bin off the PATH; the PATH line
# install.sh then prints, which makes toravell and man toravell work, and its
# MANPATH line; a second install over the first; then uninstall.sh leaves the
# home exactly as it was. Also into $XDG_DATA_HOME, and an uninstall list that
# names a file outside its places is refused before anything is removed.
set -euo pipefail
cd "$(dirname "$0")/../.."
. build/linux/release.env
root=$PWD
name=toravell-${VERSION}-linux-x86_64
tarball=$root/dist/$name.tar.gz
fail() { echo "FAIL tarball: $*" >&2; exit 1; }
[ -f "$tarball" ] || fail "$tarball is missing: run scripts/package"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

# Unpacked where the player cannot write: install.sh writes only into the home.
tar -xzf "$tarball" -C "$work"
folder=$work/$name
for f in install.sh uninstall.sh README LICENSE bin/toravell share/applications/toravell.desktop; do
  [ -e "$folder/$f" ] || fail "the tarball has no $f"
done
chmod -R a-w "$folder"
# Started where it was unpacked, the program finds its catalogues there.
. tests/packaging/languages.sh
expect_german "the unpacked program" "$folder/bin/toravell"

# Everything under a home, with each file's bytes and mode: the state to come back to.
snapshot() {  # HOME
  (cd "$1" && find . -printf '%y %m %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}
# The installed desktop entry's Exec, as a launcher reads it: the string's
# escapes undone, %% made %, then the words split by its quoting, which for
# \ " ` $ inside double quotes is the shell's.
desktop_command() {  # ENTRY
  local exec
  exec=$(sed -n 's/^Exec=//p' "$1" | sed 's/\\\\/\x01/g; s/\\s/ /g; s/\x01/\\/g; s/%%/%/g')
  printf '%s' "$exec"
}

for layout in plain xdg; do
  home="$work/home $layout/player's \$HOME \\ 100%"
  mkdir -p "$home/.local/share/applications" "$home/.local/bin"
  echo "another program's entry" >"$home/.local/share/applications/other.desktop"
  echo '#!/bin/sh' >"$home/.local/bin/other"
  env_vars=(HOME="$home" PATH=/usr/bin:/bin)
  data=$home/.local/share
  if [ "$layout" = xdg ]; then
    data=$home/data
    env_vars+=(XDG_DATA_HOME="$data")
  fi
  before=$(snapshot "$home")

  env -i "${env_vars[@]}" sh "$folder/install.sh" >"$work/install.log" 2>&1 || fail "$layout: install.sh: $(cat "$work/install.log")"
  [ -x "$home/.local/bin/toravell" ] || fail "$layout: no ~/.local/bin/toravell"
  cmp -s "$home/.local/bin/toravell" "$folder/bin/toravell" || fail "$layout: the installed program is not the tarball's"
  entry=$data/applications/toravell.desktop
  desktop-file-validate "$entry" || fail "$layout: desktop-file-validate $entry"
  for f in icons/hicolor/48x48/apps/toravell.png "metainfo/$APPSTREAM_ID.metainfo.xml" \
           doc/toravell/LICENSE doc/toravell/README toravell/uninstall.sh; do
    [ -f "$data/$f" ] || fail "$layout: $data/$f was not installed"
  done
  [ -z "$(find "$home" -name '*.installing')" ] || fail "$layout: a half-copied file stayed"

  # Started as the menu starts it: by the entry's command, without ~/.local/bin on the PATH.
  command=$(desktop_command "$entry")
  eval "set -- $command"
  [ "$1" = "$home/.local/bin/toravell" ] || fail "$layout: the entry starts [$1], not the installed program"
  version=$(env -i "${env_vars[@]}" "$@" --version) || fail "$layout: the entry's command failed"
  [ "$version" = "Toravell $VERSION" ] || fail "$layout: the entry's command printed '$version'"
  expect_german "$layout: the installed program" "$home/.local/bin/toravell" "${env_vars[@]}"
  tryexec=$(sed -n 's/^TryExec=//p' "$entry" | sed 's/\\\\/\\/g')
  [ "$tryexec" = "$home/.local/bin/toravell" ] || fail "$layout: TryExec is [$tryexec]"
  # ~/.local/bin was not on the PATH: install.sh said so, with the line that
  # puts it there, and with that line toravell and man toravell work, whatever
  # the data folder; the MANPATH line alone gives man toravell and keeps the
  # system's pages.
  page=$home/.local/share/man/man1/toravell.1.gz
  [ -f "$page" ] || fail "$layout: no $page"
  path_line=$(grep -x '    export PATH="$HOME/.local/bin:$PATH"' "$work/install.log") ||
    fail "$layout: install.sh did not say how to put ~/.local/bin on the PATH: $(cat "$work/install.log")"
  manpath_line=$(grep -x '    export MANPATH="$HOME/.local/share/man:"' "$work/install.log") ||
    fail "$layout: install.sh did not give the MANPATH line: $(cat "$work/install.log")"
  # shellcheck disable=SC2016
  found=$(env -i "${env_vars[@]}" sh -c "$path_line"'; command -v toravell; man -w toravell') ||
    fail "$layout: with install.sh's PATH line, toravell or its man page was not found"
  [ "$found" = "$home/.local/bin/toravell"$'\n'"$page" ] || fail "$layout: with install.sh's PATH line, found [$found]"
  env -i "${env_vars[@]}" sh -c "$path_line; man -P cat toravell" 2>/dev/null | grep -q -- '--install-all' ||
    fail "$layout: man toravell shows nothing"
  found=$(env -i "${env_vars[@]}" sh -c "$manpath_line; man -w toravell man") ||
    fail "$layout: with install.sh's MANPATH line, man found no toravell or no man"
  [ "$found" = "$page"$'\n'"$(env -i PATH=/usr/bin:/bin man -w man)" ] || fail "$layout: with install.sh's MANPATH line, man found [$found]"

  # Installed again over itself (a newer version), now with ~/.local/bin on
  # the PATH: the same files, still one list, and no word about the PATH.
  installed=$(sort "$data/toravell/installed-files")
  env -i "${env_vars[@]}" PATH="$home/.local/bin:/usr/bin:/bin" sh "$folder/install.sh" >"$work/install.log" 2>&1 ||
    fail "$layout: a second install.sh: $(cat "$work/install.log")"
  [ "$(sort "$data/toravell/installed-files")" = "$installed" ] || fail "$layout: the second install listed other files"
  ! grep -q 'export' "$work/install.log" || fail "$layout: install.sh asked for a PATH that has ~/.local/bin: $(cat "$work/install.log")"

  # Removed by the installed uninstall.sh: the home as it was, to the byte.
  env -i "${env_vars[@]}" sh "$data/toravell/uninstall.sh" >"$work/uninstall.log" 2>&1 ||
    fail "$layout: uninstall.sh: $(cat "$work/uninstall.log")"
  diff -u <(printf '%s\n' "$before") <(snapshot "$home") || fail "$layout: the home differs after uninstall.sh"
  echo "PASS tarball: $layout install, started from its desktop entry, installed again, removed to the byte"
done

# An uninstall list that names something outside ~/.local/bin and the data
# folder (edited, or damaged) is refused before a single file goes.
home=$work/home-guard
mkdir -p "$home"
env -i HOME="$home" PATH=/usr/bin:/bin sh "$folder/install.sh" >/dev/null 2>&1 || fail "guard: install.sh failed"
list=$home/.local/share/toravell/installed-files
for bad in "f $home/.bashrc" "f $home/.local/bin/../../.bashrc" "x $home/.local/bin/toravell" "f relative/file"; do
  cp "$list" "$work/list"
  echo "$bad" >>"$list"
  echo keep >"$home/.bashrc"
  if env -i HOME="$home" PATH=/usr/bin:/bin sh "$home/.local/share/toravell/uninstall.sh" >/dev/null 2>&1; then
    fail "guard: uninstall.sh accepted the line [$bad]"
  fi
  [ -f "$home/.local/bin/toravell" ] && [ -f "$home/.bashrc" ] || fail "guard: [$bad] was refused only after removing files"
  cp "$work/list" "$list"
done
echo "PASS tarball: an uninstall list naming anything else is refused whole"
