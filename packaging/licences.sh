# Sourced by scripts/package and its tests: the copyright notices of everything
# a link takes from Debian's packages in static form (archives and start-up
# objects), as those packages ship them. A linked file that no package owns,
# or a package without its copyright file, stops the release: a notice left
# out would go unseen.
#
# Each function returns non-zero with a message on standard error, and says
# so itself: callers may run it where the shell's errexit does not apply.

# The files from outside the build folder that the link of TARGET used, one a
# line: the link is run again with --trace, which names each file it opens.
linked_files() {  # BUILD_DIR TARGET SCRATCH_DIR
  local build=$1 target=$2 scratch=$3 link trace
  link=$(tail -n 1 "$build/CMakeFiles/$target.dir/link.txt") || return 1
  trace=$(cd "$build" && eval "${link/ -o $target/ -o $scratch/traced-$target}" -Wl,--trace 2>"$scratch/trace-$target.err") || {
    echo "the link of $target with --trace failed: $(cat "$scratch/trace-$target.err")" >&2
    return 1
  }
  # Relative names are the build's own objects and archives.
  printf '%s\n' "$trace" | grep -E '^/.*\.[ao]$' | sort -u
}

# The Debian packages that own these files, one a line.
owning_packages() {  # FILE...
  local f owners
  for f in "$@"; do
    owners=$(dpkg -S "$(readlink -f "$f")" 2>/dev/null) || {
      echo "no Debian package owns $f: its licence is unknown" >&2
      return 1
    }
    printf '%s\n' "$owners" | sed 's/: .*//; s/, /\n/g'
  done | sed 's/:[a-z0-9]*$//' | sort -u
  # The loop ran in a pipeline: its failure is the pipeline's first status.
  return "${PIPESTATUS[0]}"
}

# One section per copyright file, naming every package that shares it
# (libstdc++ and libgcc come with GCC's), from DOC_DIR (/usr/share/doc).
licence_notices() {  # DOC_DIR PACKAGE...
  local docs=$1 p c version
  shift
  declare -A names=()
  local order=()
  for p in "$@"; do
    c=$(readlink -f "$docs/$p/copyright") && [ -f "$c" ] || {
      echo "the package $p has no copyright file in $docs/$p: its notice would be missing" >&2
      return 1
    }
    version=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null) && [ -n "$version" ] || {
      echo "the package $p is not installed" >&2
      return 1
    }
    [ -n "${names[$c]:-}" ] || order+=("$c")
    names[$c]="${names[$c]:+${names[$c]}, }$p ($version)"
  done
  for c in "${order[@]}"; do
    printf '\n%s\n%s\n\n' "==============================================================================" \
      "As Debian ships it with ${names[$c]}:"
    cat "$c" || return 1
  done
}

# The notices of everything the link of TARGET took in static form.
static_licences() {  # BUILD_DIR TARGET SCRATCH_DIR
  local files packages
  files=$(linked_files "$@") || return 1
  [ -n "$files" ] || { echo "the link of $2 named no file: the trace is not what it was" >&2; return 1; }
  # shellcheck disable=SC2086  # one file a line, no blanks in these paths
  packages=$(owning_packages $files) || return 1
  # shellcheck disable=SC2086
  licence_notices /usr/share/doc $packages
}
