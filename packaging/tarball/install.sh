#!/bin/sh
# Installs Toravell from this folder for you alone: the program into
# ~/.local/bin and its translations beside it, in ~/.local/share/locale, where
# the program looks for them; its man page into ~/.local/share/man, where man
# looks once ~/.local/bin is on the PATH (man-db derives its search from the
# PATH; it knows nothing of $XDG_DATA_HOME); its menu entry, icons and
# metainfo into ~/.local/share (or $XDG_DATA_HOME), with this README and the
# licences. No root: it works on a read-only system such as SteamOS. Every
# file it puts in place and every folder it makes is listed in
# ~/.local/share/toravell/installed-files, which uninstall.sh removes exactly.
# When ~/.local/bin is not on the PATH, it says how to put it there.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
die() { printf 'install.sh: %s\n' "$*" >&2; exit 1; }

case ${HOME:-} in
  /*) ;;
  *) die "HOME does not name your home folder" ;;
esac
case $HOME in *'
'*) die "your home folder's name holds a line break" ;; esac
bin=$HOME/.local/bin
locale=$HOME/.local/share/locale
man=$HOME/.local/share/man
case ${XDG_DATA_HOME:-} in
  /*) data=$XDG_DATA_HOME ;;
  *) data=$HOME/.local/share ;;
esac
state=$data/toravell
manifest=$state/installed-files

# Nothing is installed that would not run here (a C library older than the
# one the program was built for, another processor).
if ! version=$("$here/bin/toravell" --version 2>&1); then
  die "bin/toravell does not run on this system: $version"
fi

# A version installed before goes first, so that what it had and this one has
# not does not stay behind.
if [ -f "$manifest" ]; then
  sh "$here/uninstall.sh" --quiet || die "the version installed before could not be removed"
fi

# Makes DIR and each missing folder above it, noting every one it made.
made=""
make_dir() {
  [ -d "$1" ] && return 0
  make_dir "$(dirname "$1")"
  mkdir "$1"
  made="${made}d $1
"
}
make_dir "$state"
printf '%s' "$made" >"$manifest"
made=""

# Copies FILE to TARGET with MODE: in full beside it first, then renamed over
# whatever was there, so a running toravell keeps its old file.
put() {  # FILE TARGET MODE
  make_dir "$(dirname "$2")"
  printf '%s' "$made" >>"$manifest"
  made=""
  cp "$1" "$2.installing"
  chmod "$3" "$2.installing"
  mv -f "$2.installing" "$2"
  printf 'f %s\n' "$2" >>"$manifest"
}

put "$here/bin/toravell" "$bin/toravell" 755
(cd "$here/share" && find . -type f | LC_ALL=C sort) | while IFS= read -r file; do
  file=${file#./}
  case $file in
    applications/*.desktop)
      # The menu starts the program by its full name: ~/.local/bin is not on
      # every desktop's PATH. Quoted as desktop entries quote: \ " ` $ escaped
      # inside double quotes, % doubled, then every \ doubled again.
      exec_name=$(printf '%s' "$bin/toravell" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g')
      try_name=$(printf '%s' "$bin/toravell" | sed -e 's/\\/\\\\/g')
      entry=$(mktemp)
      EXEC_LINE="Exec=\"$exec_name\"" TRY_LINE="TryExec=$try_name" awk '
        /^TryExec=/ { next }
        /^Exec=/ { print ENVIRON["TRY_LINE"]; print ENVIRON["EXEC_LINE"]; next }
        { print }' "$here/share/$file" >"$entry" || die "the desktop entry could not be written"
      put "$entry" "$data/$file" 644
      rm -f "$entry"
      ;;
    # Found from the program's own folder, whatever data folder is set.
    locale/*) put "$here/share/$file" "$locale/${file#locale/}" 644 ;;
    # Where man finds it from ~/.local/bin on the PATH, whatever data folder is set.
    man/*) put "$here/share/$file" "$man/${file#man/}" 644 ;;
    *) put "$here/share/$file" "$data/$file" 644 ;;
  esac
done
put "$here/README" "$data/doc/toravell/README" 644
put "$here/LICENSE" "$data/doc/toravell/LICENSE" 644
put "$here/uninstall.sh" "$state/uninstall.sh" 755

echo "Installed $version for you: Toravell is in your menu (Games)."
case :${PATH:-}: in
  *:"$bin":*) echo "In a terminal: toravell --help, and man toravell" ;;
  *)
    # Printed with $HOME as it is, so the line is right whatever the home's name holds.
    # shellcheck disable=SC2016
    printf '%s\n' \
      "$bin is not on your PATH: in a terminal, $bin/toravell --help works now;" \
      "toravell and man toravell work once it is on it. Add this line to your" \
      "shell's start-up file (~/.bashrc for bash, ~/.zshrc for zsh, or ~/.profile)" \
      "and open a new terminal:" \
      "" \
      '    export PATH="$HOME/.local/bin:$PATH"' \
      "" \
      "(For man toravell alone, the line" \
      '    export MANPATH="$HOME/.local/share/man:"' \
      "does it; the last : keeps the system's manual pages.)"
    ;;
esac
echo "To remove it: $state/uninstall.sh"
