#!/usr/bin/env bash
# Runs one Windows program under the project's Wine environment. CMake uses it
# as the emulator of the win32 tree, so ctest runs every test program through it.
set -euo pipefail
here=$(dirname "$0")
if [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/with-wine.sh" "$0" "$@"
fi
. "$here/wine-env.sh"
# With no window manager on the virtual display, Wine waits 2 s for one each
# time a window that it would leave to a window manager is hidden. A test
# program that opens and closes many dialogs sets WINE_UNMANAGED_WINDOWS=1 to
# have Wine manage its windows itself.
if [ "${WINE_UNMANAGED_WINDOWS:-}" = 1 ]; then
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")\\X11 Driver" \
    /v Managed /d N /f >/dev/null 2>&1
fi
# The program's output goes through a file: a Wine process that it started and
# that outlives it (a COM surrogate, a started program) would otherwise hold
# the caller's pipe open, and ctest would wait for it until its time-out.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
wine "$@" </dev/null >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
