#!/usr/bin/env bash
# Runs the Windows unit tests under Wine as an ordinary user. Wine run by root
# lets a program write to files that carry the read-only attribute; run by
# anyone else it refuses, as Windows does. So the tests see what Windows users
# see. Run as root, it makes that user (and the user's Wine prefix) once.
#
#   run_unprivileged.sh TESTS_EXE
set -euo pipefail
exe=$(realpath "$1")

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the ordinary test run is already unprivileged."
  exit 0
fi
source "$(dirname "$0")/unprivileged_lib.sh"

# The tests run from a copy the user can read.
work=$(mktemp -d)
trap 'as_user wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp "$exe" "$work/"
chmod -R a+rX "$work"

as_user wine "$work/$(basename "$exe")" "${@:2}"
