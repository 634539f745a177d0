#!/usr/bin/env bash
# CPU cost of an open ring menu beside that of a closed one, before the first opening and
# after the menu closed again (its window is kept, hidden, for the next opening), in one X
# server (Xvfb with a window manager and a compositor) on a 1x screen. The owl keeps one
# steady pose, so what the open menu adds is its moving story owl; the kept window should add
# nothing, neither CPU nor wakeups of the main thread.
#
# Usage: bench/ringmenu_cpu.sh [BUILD_DIR]   (default: build; about a minute)
# Target: the open menu costs Tovik at most 1 % of a core. Other programs running at the
# same time make the numbers noisy: the load average is printed beside them.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${SECONDS_EACH:-20}
source "$ROOT/tests/x11/xsession.sh"
xs_bench_build "${1:-}"
xs_start

mkdir -p "$XDG_DATA_HOME/Tovik"
printf '{"sitAfter":100000,"sleepAfter":200000,"idleFrameInterval":30,"steps":[{"move":"idle","seconds":100000}]}' \
    >"$XDG_DATA_HOME/Tovik/settings.json"
"$TOVIK" >"$XS_TMP/tovik.log" 2>&1 &
TOVIK_PID=$!
XS_PIDS+=("$TOVIK_PID")
wait_for 5 find_pet || fail "no pet window: $(cat "$XS_TMP/tovik.log")"
PET=$(find_pet)
read -r X Y W H < <(xs_geometry "$PET")

measure() { # measure: "CPU% wakeups/s" of Tovik over SECONDS_EACH seconds of wall time
    local c0 t0 w0 c1 t1 w1
    c0=$(cpu_ns "$TOVIK_PID"); w0=$(main_wakeups "$TOVIK_PID"); t0=$(date +%s%N)
    sleep "$SECONDS_EACH"
    c1=$(cpu_ns "$TOVIK_PID"); w1=$(main_wakeups "$TOVIK_PID"); t1=$(date +%s%N)
    awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f %.2f", 100 * c / t, w * 1e9 / t }'
}

sleep 2 # start-up done
read -r CLOSED CLOSED_W <<<"$(measure)"
xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
wait_for 2 xdotool search --onlyvisible --name '^Tovik menu$' || fail "no ring menu"
xdotool mousemove 5 5 # the pointer away, so no hover or tooltip interferes
sleep 2
read -r OPEN OPEN_W <<<"$(measure)"
xdotool search --onlyvisible --name '^Tovik menu$' >/dev/null || fail "the menu closed while measuring"
xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3 # a right press on the owl closes it
wait_for 2 test -z "$(xdotool search --onlyvisible --name '^Tovik menu$')" || fail "the menu did not close"
xdotool mousemove 5 5
sleep 2
read -r AGAIN AGAIN_W <<<"$(measure)"

LOAD=$(cut -d' ' -f1-3 /proc/loadavg)
printf 'tovik cpu, %s s each: menu closed %s %% of a core (%s wakeups/s), menu open %s %% (%s wakeups/s, target <= 1 %%), menu closed again %s %% (%s wakeups/s); load average %s\n' \
    "$SECONDS_EACH" "$CLOSED" "$CLOSED_W" "$OPEN" "$OPEN_W" "$AGAIN" "$AGAIN_W" "$LOAD"
awk -v o="$OPEN" 'BEGIN { exit !(o <= 1.0) }' && echo "within target" || { echo "OUTSIDE TARGET"; exit 1; }
