# Shared by the tests that run the Windows build under Wine as an ordinary user:
# Wine run by root writes to read-only files and folders; run by anyone else it
# refuses, as Windows does. Sourced; makes the user and its Wine prefix once.
user=toravell-tests
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
prefix="$home/wineprefix"
as_user() {
  runuser -u "$user" -- env -i HOME="$home" PATH="$PATH" WINEPREFIX="$prefix" WINEDEBUG=-all LC_ALL=C.UTF-8 \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
if [ ! -f "$prefix/.toravell-ready" ]; then
  as_user wineboot -i </dev/null >/dev/null 2>&1 || true
  as_user wineserver -w </dev/null >/dev/null 2>&1 || true
  as_user touch "$prefix/.toravell-ready"
fi
# The server and services start with their output on /dev/null, or they would
# keep ctest's pipe open (see cmake/wine-run.in).
as_user wineserver -p30 </dev/null >/dev/null 2>&1 || true
as_user wine cmd /c exit </dev/null >/dev/null 2>&1 || true
