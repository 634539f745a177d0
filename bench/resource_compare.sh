#!/usr/bin/env bash
# Tovik's memory and CPU use beside a minimal Qt program that shows one owl frame in a
# frameless translucent window and swaps it every second, in one X server (Xvfb with a
# window manager and a compositor) on a 1x screen.
#
# Usage: bench/resource_compare.sh [BUILD_DIR]   (default: build; about two minutes)
#        AWAKE=1 bench/resource_compare.sh …      (the owl never sits down)
# Tovik plays every pose first (a sequence of every move, then sitting, then sleeping; with
# AWAKE=1 the sequence of every move, over and over, as an owl that is often touched does);
# then both programs' resident memory is read, and their CPU time over the next 60 s.
# Also their wakeups per second over that time (timeslices from /proc/PID/task/*/schedstat):
# the main thread's, which every timer costs, and all threads'.
# Targets: Tovik's memory at most 4 MiB above the minimal program's asleep (awake it keeps
# the frames it plays decoded, so that playing them again decodes nothing: no target), its CPU time at
# most 1.5 times the minimal program's, and no timer besides the one-second tick: its main
# thread wakes at most once a second more often than the minimal program's, which also
# runs a one-second timer.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CPU_SECONDS=${CPU_SECONDS:-60}
source "$ROOT/tests/x11/xsession.sh"
xs_bench_build "${1:-}" bench/minimalpet
MINIMAL="$BUILD/bench/minimalpet"
xs_start

mkdir -p "$XDG_DATA_HOME/Tovik"
REST='"sitAfter":16,"sleepAfter":20'
[ "${AWAKE:-0}" = 1 ] && REST='"sitAfter":36000,"sleepAfter":72000'
cat >"$XDG_DATA_HOME/Tovik/settings.json" <<JSON
{$REST,"petSize":280,"idleFrameInterval":1,"steps":[{"move":"idle","seconds":4},{"move":"walk","seconds":4},{"move":"think","seconds":1},{"move":"coaching","seconds":1},{"move":"happy","seconds":2},{"move":"surprised","seconds":1},{"move":"sad","seconds":2}]}
JSON

"$TOVIK" >"$XS_TMP/tovik.log" 2>&1 &
TOVIK_PID=$!
XS_PIDS+=("$TOVIK_PID")
"$MINIMAL" "$ROOT/resources" >"$XS_TMP/minimal.log" 2>&1 &
MINIMAL_PID=$!
XS_PIDS+=("$MINIMAL_PID")

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
all_wakeups() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $3 } END { print n }'; }

echo "playing every pose (about 26 s)..."
sleep 26
TOVIK_RSS=$(rss_kib "$TOVIK_PID")
MINIMAL_RSS=$(rss_kib "$MINIMAL_PID")
T0=$(cpu_ns "$TOVIK_PID")
M0=$(cpu_ns "$MINIMAL_PID")
TW0=$(main_wakeups "$TOVIK_PID") MW0=$(main_wakeups "$MINIMAL_PID")
TA0=$(all_wakeups "$TOVIK_PID") MA0=$(all_wakeups "$MINIMAL_PID")
echo "measuring CPU time over $CPU_SECONDS s..."
sleep "$CPU_SECONDS"
T1=$(cpu_ns "$TOVIK_PID")
M1=$(cpu_ns "$MINIMAL_PID")
TW1=$(main_wakeups "$TOVIK_PID") MW1=$(main_wakeups "$MINIMAL_PID")
TA1=$(all_wakeups "$TOVIK_PID") MA1=$(all_wakeups "$MINIMAL_PID")

awk -v awake="${AWAKE:-0}" -v tr="$TOVIK_RSS" -v mr="$MINIMAL_RSS" -v tc="$((T1 - T0))" -v mc="$((M1 - M0))" -v s="$CPU_SECONDS" \
    -v tw="$((TW1 - TW0))" -v mw="$((MW1 - MW0))" -v ta="$((TA1 - TA0))" -v ma="$((MA1 - MA0))" 'BEGIN {
    diff = (tr - mr) / 1024
    printf "resident memory%s: tovik %.1f MiB, minimal %.1f MiB, difference %.1f MiB (%s)\n", \
        (awake ? " (awake)" : " (asleep)"), tr / 1024, mr / 1024, diff, (awake ? "no target" : "target <= 4")
    printf "cpu time: tovik %.1f ms, minimal %.1f ms", tc / 1e6, mc / 1e6
    ratio = mc > 0 ? tc / mc : (tc > 0 ? 99 : 1)
    printf ", ratio %.2f (target <= 1.5)\n", ratio
    printf "memory ratio %.2f\n", (mr > 0 ? tr / mr : 0)
    printf "wakeups per second, main thread: tovik %.2f, minimal %.2f, ratio %.2f (target: at most 1 more)\n", \
        tw / s, mw / s, (mw > 0 ? tw / mw : 0)
    printf "wakeups per second, all threads: tovik %.2f, minimal %.2f\n", ta / s, ma / s
    exit !((awake || diff <= 4) && ratio <= 1.5 && tw / s <= mw / s + 1)
}' && echo "within targets" || { echo "OUTSIDE TARGETS"; exit 1; }
