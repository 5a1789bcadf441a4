# Sourced, not run: points Wine at the project's own 32-bit prefix under build/
# and creates that prefix on first use. Every test and the demo go through here.

_wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

export WINEPREFIX="${PROJECT_WINEPREFIX:-$_wine_root/build/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine takes the ANSI code page from the locale: 932, the code page of the
# players the launcher is made for. A test that needs another code page names
# another locale in WINE_LOCALE (C.UTF-8 gives 1252; one that the build made
# under build/win32/locales also LOCPATH); the programs it starts inherit it.
export LANG="${WINE_LOCALE:-ja_JP.UTF-8}"
export LC_ALL="$LANG"
# No Mono installer prompt. A test adds its own overrides (without ";") in
# WINE_EXTRA_OVERRIDES, e.g. "msiexec.exe=n" to run a stand-in from the system
# folder instead of Wine's built-in program; Wine reads them at process start.
export WINEDLLOVERRIDES="mscoree=${WINE_EXTRA_OVERRIDES:+;$WINE_EXTRA_OVERRIDES}"
# Sound goes to a capture file instead of a sound card (see scripts/wine/asound.conf).
export ALSA_CONFIG_PATH="$_wine_root/scripts/wine/asound.conf"
export SOUND_CAPTURE_FILE="${SOUND_CAPTURE_FILE:-$_wine_root/build/sound-capture.wav}"

# The marker names the prefix's make-up: a prefix made by an earlier version
# of wine_make_prefix is made again.
_wine_prefix_marker=.project-prefix-ready-2

wine_prefix_ready() {
  [ -f "$WINEPREFIX/$_wine_prefix_marker" ]
}

wine_make_prefix() {
  wine_prefix_ready && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  rm -rf "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
  # No window manager runs on the virtual display: Wine draws the windows'
  # frames itself, as Windows does, instead of waiting up to 2 s at every
  # window that hides or ends for a window manager that never answers.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # Without these the dialog fonts have no Japanese glyphs and show empty boxes.
  local font
  for font in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "MS UI Gothic" "MS PGothic" "MS Gothic" \
    "ＭＳ Ｐゴシック" "ＭＳ ゴシック" "ＭＳ 明朝" "ＭＳ Ｐ明朝"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d IPAPGothic /f >/dev/null 2>&1
  done
  # Stopping the server writes the registry to disk.
  wineserver -k >/dev/null 2>&1 || true
  touch "$WINEPREFIX/$_wine_prefix_marker"
}
