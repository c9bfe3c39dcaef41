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

# Tests and benchmarks run on Xvfb with no window manager. Wine hands a window to the window
# manager when it has a system menu (every skinned frame), is activated or fills the screen, and
# then waits two seconds for one each time the window is hidden or destroyed. With "absent" Wine
# manages no window itself; "present" (the program's own runs) restores Wine's default.
qv_wine_window_manager() {  # qv_wine_window_manager absent|present
  local marker="$WINEPREFIX/.qv-window-manager" key='HKCU\Software\Wine\X11 Driver'
  [ "$(cat "$marker" 2>/dev/null)" = "$1" ] && return 0
  if [ "$1" = absent ]; then
    wine64 reg add "$key" /v Managed /d N /f >/dev/null 2>&1 || return 0
  else
    wine64 reg delete "$key" /v Managed /f >/dev/null 2>&1 || true
  fi
  wineserver -w || true
  echo "$1" > "$marker"
}
