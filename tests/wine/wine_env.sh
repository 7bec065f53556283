# Sourced by the scripts that run the Windows program under Wine:
#   . tests/wine/wine_env.sh BUILD_DIR
# Headless (no display, no debug output, no installers of Mono or Gecko), in
# the prefix BUILD_DIR/wine, made on the first use; one wine server is kept
# until the calling script ends, so that each program started does not start
# its own. Returns non-zero when Wine is missing or the prefix cannot be made.
for tool in wine wineserver wineboot winepath; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool not found (Debian: apt-get install wine wine64)" >&2
    return 1
  fi
done
export WINEPREFIX="$1/wine"
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || { echo "wineboot failed" >&2; return 1; }
fi
wineserver -p
trap 'wineserver -k 2>/dev/null' EXIT
