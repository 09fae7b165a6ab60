#!/usr/bin/env bash
# The Win32 front end's own tests (win32_front_end_tests.exe, GoogleTest): windows
# built by the real desktop and driven by messages, under Wine on a display of
# their own.
# Usage: win32_front_end.sh TEST_EXE BUILD_DIR PROBE_EXE
source "$(dirname "$0")/win32_lib.sh"

start_display
prepare_prefix
cd "$WORK"
timeout 200 wine "$EXE" </dev/null
