#!/usr/bin/env bash
# Keeps the one rule for Windows-only sources in launcher/, sound/ and common/: a file
# that needs Windows (windows.h or another system header of the platform,
# directly or through one of our *_win32.h headers) carries "_win32" in its
# name; every other file is platform-free, builds in the host tree and holds
# no _WIN32 conditional.
#   check-platform-files.sh SOURCE_DIR HOST_SOURCES
# HOST_SOURCES lists the sources of the host tree's libraries, one path
# relative to SOURCE_DIR a line. Prints each breach; fails when there is one.
set -euo pipefail
root=$1
host_sources=$2
cd "$root"

# System headers that only the platform has.
platform_headers='windows|winbase|windef|winuser|winreg|wininet|wincrypt|wintrust|softpub|shellapi|shlobj|commctrl|ole2|objbase|oleauto|ocidl|exdisp|mshtml|initguid|dxdiag|d3d9|dsound|mmsystem|mmreg|psapi|process'

breaches=0
breach() {
  echo "$1: $2"
  breaches=$((breaches + 1))
}

while IFS= read -r file; do
  case "$file" in
    *_win32.h | *_win32.cpp)
      grep -qxF "$file" "$host_sources" && breach "$file" "a Windows file in the host tree"
      ;;
    *)
      grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($platform_headers)\.h[>\"]" "$file" &&
        breach "$file" "includes a platform header: name it *_win32"
      grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"[^\"]*_win32\.h\"" "$file" &&
        breach "$file" "includes a *_win32.h header: name it *_win32"
      grep -qE "_WIN32\b" "$file" && breach "$file" "holds a _WIN32 conditional"
      case "$file" in
        *.cpp) grep -qxF "$file" "$host_sources" || breach "$file" "platform-free but not built in the host tree" ;;
      esac
      ;;
  esac
done < <(find launcher sound common -name '*.h' -o -name '*.cpp' | sort)

if [ "$breaches" -gt 0 ]; then
  echo "$breaches breach(es) of the platform file rule" >&2
  exit 1
fi
