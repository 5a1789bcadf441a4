#!/usr/bin/env bash
# Runs one Windows program under the project's Wine environment. CMake uses it
# as the emulator of the win32 tree, so ctest runs every test program through it.
set -euo pipefail
here=$(dirname "$0")
if [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/with-wine.sh" "$0" "$@"
fi
. "$here/wine-env.sh"
exec wine "$@"
