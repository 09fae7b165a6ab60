#!/usr/bin/env bash
# Runs the Windows unit tests under Wine as an ordinary user. Wine run by root
# lets a program write to files that carry the read-only attribute; run by
# anyone else it refuses, as Windows does. So the tests see what Windows users
# see. Run as root, it makes that user (and the user's Wine prefix) once.
#
#   run_unprivileged.sh TESTS_EXE
set -euo pipefail
exe=$(realpath "$1")
user=toravell-tests

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the ordinary test run is already unprivileged."
  exit 0
fi
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
prefix="$home/wineprefix"
as_user() {
  runuser -u "$user" -- env -i HOME="$home" PATH="$PATH" WINEPREFIX="$prefix" WINEDEBUG=-all LC_ALL=C.UTF-8 \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}

# The tests run from a copy the user can read.
work=$(mktemp -d)
trap 'as_user wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp "$exe" "$work/"
chmod -R a+rX "$work"

if [ ! -f "$prefix/.toravell-ready" ]; then
  as_user wineboot -i </dev/null >/dev/null 2>&1 || true
  as_user wineserver -w </dev/null >/dev/null 2>&1 || true
  as_user touch "$prefix/.toravell-ready"
fi
# The server and services start with their output on /dev/null, or they would
# keep ctest's pipe open (see cmake/wine-run.in).
as_user wineserver -p30 </dev/null >/dev/null 2>&1 || true
as_user wine cmd /c exit </dev/null >/dev/null 2>&1 || true
as_user wine "$work/$(basename "$exe")" "${@:2}"
