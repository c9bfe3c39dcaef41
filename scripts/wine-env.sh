# Sourced by the scripts: the Wine settings every run here uses (wine64 called directly, the
# users' code page 936 through the zh_CN.UTF-8 locale, one prefix per build tree).
qv_wine_env() {
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LC_ALL=zh_CN.UTF-8
  export PATH="/usr/lib/wine:$PATH"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: creating the prefix $WINEPREFIX"
    wine64 wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  qv_wine_font_replacements
}

# GDI+ finds only the installed family names: without replacements, text drawn in "宋体" (the
# skin's face) silently does not appear. The .reg file must be UTF-16LE with a byte-order mark, or
# the Chinese value names arrive as garbage.
qv_wine_font_replacements() {
  local marker="$WINEPREFIX/.qv-font-replacements"
  [ -f "$marker" ] && return 0
  local reg="$WINEPREFIX/qv-font-replacements.reg"
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"宋体"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"黑体"="WenQuanYi Micro Hei"
"微软雅黑"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"SimHei"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
REG
  } > "$reg"
  if wine64 regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1; then
    touch "$marker"
  else
    echo "wine: could not import the font replacements" >&2
  fi
}
