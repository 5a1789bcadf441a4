#!/usr/bin/env bash
# Starts the launcher on the demo game inside the project's Wine environment
# (run through scripts/with-wine.sh, as `make demo` does). The launcher and the
# demo files are copied into build/demo, the demo's install key is set, a
# small web server for the demo's publisher is started on 127.0.0.1 (news
# page, banner picture, update description), and the launcher is started; it
# fetches the news and the banner as it starts. Without a real display (Xvfb)
# the update button is pressed too, a screenshot of the screen is saved as a
# PNG, its path printed, and the launcher closed again. The requests that the
# server saw are listed at the end, with the local files that the news pane
# and the banner show.
#
# DEMO_DPI=144 runs the launcher on a screen of that DPI (Wine takes it from
# HKCU\Control Panel\Desktop\LogPixels when a program starts; the value is put
# back to 96 at the end) and names the screenshot launcher-demo-dpi-144.png.
# make demo-dpi runs it so in a Wine prefix of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/win32/bin"
demo="$root/build/demo"

for file in launcher.exe demo_game.exe ui_driver.exe; do
  [ -f "$bin/$file" ] || { echo "missing $bin/$file: build the win32 tree first" >&2; exit 1; }
done

# The screenshots of earlier runs stay: one for each locale (code page) and DPI.
mkdir -p "$demo"
find "$demo" -mindepth 1 -maxdepth 1 ! -name 'launcher-demo-*.png' -exec rm -rf {} +
mkdir -p "$demo/game" "$demo/server/demo" "$demo/server/launcher/cm"

# The publisher's web server: files with their lengths, on a port the system
# chooses; each request is logged.
python3 - "$demo/server" "$demo/server.port" "$demo/server.log" <<'PY' &
import functools, http.server, sys
root, port_file, log_file = sys.argv[1:4]
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        with open(log_file, "a") as log:
            address = "http://%s:%d%s" % (*self.server.server_address, self.path)
            log.write("%s %s  %s\n" % (self.command, address, self.headers.get("User-Agent", "")))
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
__import__("os").rename(port_file + ".tmp", port_file)
server.serve_forever()
PY
web_pid=$!
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
finish() {
  kill "$web_pid" 2>/dev/null || true
  if [ -n "${DEMO_DPI:-}" ]; then set_dpi 96; fi
}
trap finish EXIT
for _ in $(seq 100); do
  [ -f "$demo/server.port" ] && break
  sleep 0.1
done
port=$(cat "$demo/server.port")
# The demo's addresses name port 8080; the server has the one it was given.
publisher="http://127.0.0.1:$port"
cp "$root/demo/news.htm" "$demo/server/demo/"
LC_ALL=C sed "s#http://127.0.0.1:8080#$publisher#" "$root/demo/update.ini" >"$demo/server/demo/update.ini"
convert -size 468x60 'gradient:#2050c0-#80c0ff' "$demo/server/launcher/cm/cm.gif"

LC_ALL=C sed "s#http://127.0.0.1:8080#$publisher#" "$root/demo/launcher.ini" >"$demo/launcher.ini"
cp "$bin/launcher.exe" "$demo/"
# The launcher takes the game's icon from the program in its own folder and
# starts the one in the install folder, where the banner page lies too. The
# saved option "refresh the news at start" is ticked.
cp "$bin/demo_game.exe" "$demo/"
cp "$bin/demo_game.exe" "$root/demo/cm.htm" "$demo/game/"
printf '\001\000\000' >"$demo/game/launchar.dat"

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

if [ -n "${DEMO_DPI:-}" ]; then set_dpi "$DEMO_DPI"; fi
cd "$demo"
wine "$demo/launcher.exe" </dev/null >/dev/null 2>&1 &
launcher_pid=$!

show_requests() {
  echo "Addresses the publisher's server served:"
  sed 's/^/  /' "$demo/server.log" 2>/dev/null || true
  # Under Wine without its Gecko package the panes stay white: these are the
  # files they were given, to open in any browser.
  echo "The news pane shows file://$install_path\\news.htm ($demo/game/news.htm)"
  echo "The banner shows $install_path\\cm.htm ($demo/game/cm.htm, with cm.gif beside it)"
}

if ! $virtual_display; then
  echo "The launcher runs in a window; close it to end the demo."
  wait "$launcher_pid" || true
  show_requests
  exit 0
fi

# Wait for the dialog to be on screen, then for its start-up to finish.
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q 'デモゲーム' && break
  sleep 0.1
done
sleep 2
# The online update: the launcher fetches update.ini and finds itself up to date.
driver() { wine "$bin/ui_driver.exe" "$@" 2>/dev/null | tr -d '\r'; }
window=$(driver dialog launcher.exe 1014)
driver click "$window" 1013 >/dev/null
driver msgbox launcher.exe >/dev/null || true
sleep 1
if [ -n "${DEMO_DPI:-}" ]; then
  shot="$demo/launcher-demo-dpi-$DEMO_DPI.png"
else
  shot="$demo/launcher-demo-$LANG.png"
fi
import -window root "$shot"
echo "Screenshot of the launcher: $shot"
driver msgbox launcher.exe 1 >/dev/null || true
show_requests
kill "$launcher_pid" 2>/dev/null || true
wait "$launcher_pid" 2>/dev/null || true
wine reg delete 'HKCU\Software\Wine\AppDefaults\launcher.exe\X11 Driver' /f >/dev/null 2>&1 || true
