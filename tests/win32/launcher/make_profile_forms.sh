#!/usr/bin/env bash
# Writes one launcher.ini in the forms that publishers' editors save, into
# OUT, each made with printf and iconv as those editors write the bytes:
#   cp932.ini               Notepad's "ANSI" on a Japanese system: code page 932
#   utf8-bom.ini            "UTF-8 with BOM": EF BB BF, then UTF-8
#   utf16le-bom.ini         "Unicode": FF FE, then UTF-16 little-endian
#   utf16be-bom.ini         "Unicode big endian": FE FF, then UTF-16 big-endian
#   utf8.ini                "UTF-8" without a mark: read as code page 932
#   blanks-in-brackets.ini  code page 932, "[ launcher ]" and "[ info ]"
#   lone-cr.ini             code page 932, LF line ends and one lone CR
# All but the last two have CR LF line ends, as Notepad writes them. Every
# value but those of utf8.ini reads alike from each form; the text holds
# characters of code page 932 only (kanji, kana, a half-width katakana, a
# full-width blank).
#
#   make_profile_forms.sh OUT
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out"

lines=(
  "[launcher]"
  "exe=ゲーム本体.exe"
  "update=http://127.0.0.1/更新/update.ini"
  "appName=ProfileForms"
  "news=http://127.0.0.1/ﾆｭｰｽ/news.htm"
  "appTitle=  \"テストゲーム　体験版\"  "
  "dxButton=true"
  "updateButton=true"
  "cm=true"
  "publisher=http://www.example.com"
  "[info]"
  "version=1.00 表"
)
# The x keeps the command substitution from dropping the last line end.
crlf=$(printf '%s\r\n' "${lines[@]}"; printf x)
crlf=${crlf%x}

printf '%s' "$crlf" | iconv -f UTF-8 -t CP932 >"$out/cp932.ini"
{ printf '\xEF\xBB\xBF'; printf '%s' "$crlf"; } >"$out/utf8-bom.ini"
{ printf '\xFF\xFE'; printf '%s' "$crlf" | iconv -f UTF-8 -t UTF-16LE; } >"$out/utf16le-bom.ini"
{ printf '\xFE\xFF'; printf '%s' "$crlf" | iconv -f UTF-8 -t UTF-16BE; } >"$out/utf16be-bom.ini"
printf '%s' "$crlf" >"$out/utf8.ini"
printf '%s' "$crlf" | sed -e 's/^\[launcher\]/[ launcher ]/' -e 's/^\[info\]/[\t info ]/' |
  iconv -f UTF-8 -t CP932 >"$out/blanks-in-brackets.ini"
# LF line ends, and a lone CR between exe and update.
printf '%s\n' "${lines[@]}" | sed -e '/^exe=/{N;s/\n/\r/}' | iconv -f UTF-8 -t CP932 >"$out/lone-cr.ini"
