#!/usr/bin/env bash
# Starts the launcher on the demo game inside the project's Wine environment
# (run through scripts/with-wine.sh, as `make demo` does). The launcher and the
# demo files are copied into build/demo, the demo's install key is set, and the
# launcher is started. Without a real display (Xvfb) a screenshot of the
# screen is saved as a PNG, its path printed, and the launcher closed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/win32/bin"
demo="$root/build/demo"

for file in launcher.exe demo_game.exe; do
  [ -f "$bin/$file" ] || { echo "missing $bin/$file: build the win32 tree first" >&2; exit 1; }
done

rm -rf "$demo"
mkdir -p "$demo/game"
cp "$bin/launcher.exe" "$root/demo/launcher.ini" "$demo/"
# The launcher takes the game's icon from the program in its own folder and
# starts the one in the install folder.
cp "$bin/demo_game.exe" "$demo/"
cp "$bin/demo_game.exe" "$root/demo/news.htm" "$demo/game/"

install_path=$(winepath -w "$demo/game")
wine reg add 'HKLM\SOFTWARE\velmora\DemoGame' /v install_path /d "$install_path" /f >/dev/null 2>&1
wine reg add 'HKLM\SOFTWARE\velmora\DemoGame' /v install_id /d '{DE30-0000-0001}' /f >/dev/null 2>&1

# Is the display a virtual one? Then nobody can look at it: take a picture.
virtual_display=false
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}
lock="/tmp/.X${display_number}-lock"
if [ -f "$lock" ]; then
  server_pid=$(tr -d ' ' < "$lock")
  [ "$(cat "/proc/$server_pid/comm" 2>/dev/null)" = Xvfb ] && virtual_display=true
fi
if $virtual_display; then
  # No window manager draws captions there: Wine draws the launcher's own.
  wine reg add 'HKCU\Software\Wine\AppDefaults\launcher.exe\X11 Driver' /v Managed /d N /f \
    >/dev/null 2>&1
fi

cd "$demo"
wine "$demo/launcher.exe" </dev/null >/dev/null 2>&1 &
launcher_pid=$!

if ! $virtual_display; then
  echo "The launcher runs in a window; close it to end the demo."
  wait "$launcher_pid" || true
  exit 0
fi

# Wait for the dialog to be on screen, then for its start-up to finish.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q 'デモゲーム' && break
  sleep 0.1
done
sleep 2
shot="$demo/launcher-demo.png"
import -window root "$shot"
echo "Screenshot of the launcher: $shot"
kill "$launcher_pid" 2>/dev/null || true
wait "$launcher_pid" 2>/dev/null || true
wine reg delete 'HKCU\Software\Wine\AppDefaults\launcher.exe\X11 Driver' /f >/dev/null 2>&1 || true
