#!/usr/bin/env bash
# Runs a command inside the project's Wine environment: the prefix under
# build/, a virtual X display when there is none, one wineserver for the whole
# run. Everything it started is stopped when the command ends.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"

# One user of the prefix at a time: a second run would share (and, when it
# ends, stop) the first one's wineserver.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
if ! flock -n 9; then
  echo "with-wine.sh: waiting for another run that uses $WINEPREFIX" >&2
  flock 9
fi

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    break
  done
fi

wine_make_prefix
wineserver -p
# Wine's service processes start with the first program and inherit its output;
# started here, they cannot hold a caller's pipe (ctest, a pager) open.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
"$@"
