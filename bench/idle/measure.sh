#!/usr/bin/env bash
# Idle cost of the desktop program: resident memory after start and after 100 checks,
# and wake-ups per minute while idle (window shown, no watch), while watching (hidden,
# one check every 30 s) and between two checks of a watch. Runs its own Xvfb, openbox and
# trayer and a page on 127.0.0.1.
# Usage: bench/idle/measure.sh [BROWNHORN_BINARY] [SECONDS_PER_WAKEUP_SAMPLE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/app/desktop/brownhorn}
seconds=${2:-60}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }

work=$(mktemp -d /tmp/brownhorn-idle-XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

poll() {  # poll SECONDS COMMAND...: until COMMAND succeeds
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || { echo "timed out: $*" >&2; exit 1; }
    sleep 0.1
  done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
poll 20 test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)
poll 20 xdotool search --class trayer >/dev/null

mkdir "$work/site"
printf '<html><body><h1>Rotating Outages Information</h1><p>Circuits: A01, B07</p></body></html>' \
  >"$work/site/outage.html"
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" \
  >"$work/http.out" 2>"$work/http.log" &
pids+=($!)
poll 20 grep -q "port" "$work/http.out"
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/http.out" | head -1)
url="http://127.0.0.1:$port/outage.html"
checks() { grep -c '"GET ' "$work/http.log" || true; }
checks_reach() { [ "$(checks)" -ge "$1" ]; }

mkdir "$work/app"
cp "$program" "$work/app/brownhorn"
settings() {  # settings CODE...: the settings file the program reads at start
  { printf '"%s"\r\n' "$url" "30 seconds" "off"; for c in "$@"; do printf '"%s"\r\n' "$c"; done; } \
    >"$work/app/Settings.ini"
}
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# Context switches of every thread of PID over SECONDS. Threads come and go (a check's
# network and render threads): each is counted from when it was first seen (from 0 when
# it was started within the window) to its last sample, so an ended thread takes away
# nothing already counted and the sum never goes down.
switches_over() {
  local pid=$1 seconds=$2 tid n i
  declare -A first=() last=()
  for ((i = 0; i <= seconds; i++)); do
    for task in /proc/"$pid"/task/*; do
      tid=${task##*/}
      n=$(awk '/ctxt_switches/ {n += $2} END {print n + 0}' "$task/status" 2>/dev/null) || continue
      [ -n "$n" ] || continue
      if [ -z "${first[$tid]+x}" ]; then first[$tid]=$((i == 0 ? n : 0)); fi
      last[$tid]=$n
    done
    [ "$i" -lt "$seconds" ] && sleep 1
  done
  n=0
  for tid in "${!last[@]}"; do n=$((n + last[$tid] - first[$tid])); done
  echo "$n"
}
launch() {  # launch [ENV=VALUE...]: starts the program, sets $app
  env "$@" ASAN_OPTIONS=detect_leaks=0 "$work/app/brownhorn" >/dev/null 2>&1 &
  app=$!
  pids+=($app)
}
stop_app() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; }

# Memory: an unattended start with a short test tick, so that 100 checks take seconds.
settings Z99
before=$(checks)
launch BROWNHORN_TEST_TIMER_MS=100
poll 30 checks_reach $((before + 1))
sleep 1
rss_start=$(rss_kib "$app")
poll 120 checks_reach $((before + 101))
rss_100=$(rss_kib "$app")
stop_app

wakeups_per_minute() {  # over $seconds, after a settling pause
  sleep 5
  echo $(($(switches_over "$app" "$seconds") * 60 / seconds))
}

# Idle: the window shown, no watch.
settings
launch
poll 20 xdotool search --onlyvisible --name "version 1.0" >/dev/null
idle=$(wakeups_per_minute)
stop_app

# Watching: hidden, the real 30 s tick, a check each tick.
settings Z99
before=$(checks)
launch
watching=$(wakeups_per_minute)
# Between two checks, after the first: what the program costs beyond its checks.
poll 40 checks_reach $((before + 1))
poll 40 checks_reach $(($(checks) + 1))
sleep 3
quiet_checks=$(checks)
n=$(switches_over "$app" 24)
[ "$(checks)" -eq "$quiet_checks" ] || { echo "a check fell between the samples" >&2; exit 1; }
between=$((n * 60 / 24))
stop_app

echo "resident memory after start:      $((rss_start / 1024)) MiB ($rss_start KiB)"
echo "resident memory after 100 checks: $((rss_100 / 1024)) MiB ($rss_100 KiB)"
echo "wake-ups per minute, idle:        $idle"
echo "wake-ups per minute, watching:    $watching  (one check every 30 s)"
echo "wake-ups per minute, between checks: $between"
