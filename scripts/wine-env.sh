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
}
