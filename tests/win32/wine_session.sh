#!/usr/bin/env bash
# wine for the Windows build's tests: one prefix per build (DIR/prefix), a display of its
# own and a persistent server, started by the CTest fixture wine_session.
# Usage: wine_session.sh DIR start | stop | run PROGRAM [ARGUMENT...]
set -euo pipefail
dir=$1 what=$2
shift 2
export WINEPREFIX=$dir/prefix WINEDEBUG=${WINEDEBUG:--all}
# No prompts to install the .NET and HTML runtimes into the prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -s "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
  rm -f "$dir/display" "$dir/xvfb.pid"
}

case $what in
  run)
    # wine runs a Linux program too, and reports success whatever it did.
    case ${1:-} in
      *.exe | *.EXE) ;;
      *) echo "wine_session: runs only a .exe, not ${1:-nothing}" >&2; exit 2 ;;
    esac
    # The message box tests show real boxes: every wine process of the prefix on one display.
    if [ -s "$dir/display" ]; then export DISPLAY=":$(cat "$dir/display")"; fi
    exec wine "$@"
    ;;
  start)
    stop  # what an interrupted run left
    mkdir -p "$WINEPREFIX"
    # Its own session, and no handle of CTest's, so the fixture's test can end.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || { echo "wine_session: Xvfb gave no display"; exit 1; }
    export DISPLAY=":$(cat "$dir/display")"
    # wine's services keep the standard handles of the first wine process open: started
    # here, on a log, with a persistent server, they hold no pipe that a test reads to its end.
    wineserver -p </dev/null >"$dir/server.log" 2>&1 || { cat "$dir/server.log"; exit 1; }
    wine cmd /c exit </dev/null >"$dir/start.log" 2>&1 || { cat "$dir/start.log"; exit 1; }
    echo "wine_session: prefix $WINEPREFIX on display $DISPLAY"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: wine_session.sh DIR start | stop | run PROGRAM [ARGUMENT...]" >&2
    exit 2
    ;;
esac
