#!/usr/bin/env bash
# What a put-away owl costs: Tovik is started in a private X server (Xvfb with a window
# manager and a compositor), put away with `tovik --hide`, and its wakeups and CPU time are
# read over the next 30 s (timeslices from /proc/PID/task/*/schedstat; a thread that ends
# meanwhile drops out of the all-threads count). Beside it, the same owl shown, for reference.
# Usage: bench/hidden_idle.sh [BUILD_DIR]   (about a minute and a half)
# Target: hidden, the main thread wakes at most once every three seconds.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_MEASURED=${SECONDS_MEASURED:-30}
source "$ROOT/tests/x11/xsession.sh"
xs_bench_build "${1:-}"
xs_start

# "thread timeslices" for each thread of the process.
thread_wakeups() { local t; for t in /proc/"$1"/task/*; do echo "${t##*/} $(awk '{ print $3 }' "$t/schedstat")"; done; }

# Prints "main all cpu_ms" over SECONDS_MEASURED seconds.
measure() {
    local w0 c0 all
    w0=$(main_wakeups "$TOVIK_PID") c0=$(cpu_ns "$TOVIK_PID")
    thread_wakeups "$TOVIK_PID" >"$XS_TMP/threads-before"
    sleep "$SECONDS_MEASURED"
    thread_wakeups "$TOVIK_PID" >"$XS_TMP/threads-after"
    # Threads alive at both ends; one started meanwhile counts from zero.
    all=$(awk 'NR == FNR { before[$1] = $2; next } { n += $2 - ($1 in before ? before[$1] : 0) } END { print n + 0 }' \
        "$XS_TMP/threads-before" "$XS_TMP/threads-after")
    echo "$(( $(main_wakeups "$TOVIK_PID") - w0 )) $all $(( ($(cpu_ns "$TOVIK_PID") - c0) / 1000000 ))"
}

xs_start_tovik --settle 3
read -r SHOWN_MAIN SHOWN_ALL SHOWN_CPU < <(measure)
"$TOVIK" --hide
wait_for 2 bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "the owl did not go away"
sleep 2 # whatever hiding set off has settled
read -r HIDDEN_MAIN HIDDEN_ALL HIDDEN_CPU < <(measure)

awk -v s="$SECONDS_MEASURED" -v sm="$SHOWN_MAIN" -v sa="$SHOWN_ALL" -v sc="$SHOWN_CPU" \
    -v hm="$HIDDEN_MAIN" -v ha="$HIDDEN_ALL" -v hc="$HIDDEN_CPU" 'BEGIN {
    printf "shown:  main thread %.2f wakeups/s, all threads %.2f/s, cpu %d ms over %d s\n", sm / s, sa / s, sc, s
    printf "hidden: main thread %.2f wakeups/s, all threads %.2f/s, cpu %d ms over %d s (target: main <= 0.33/s)\n", \
        hm / s, ha / s, hc, s
    exit !(hm / s <= 1 / 3)
}' && echo "within target" || { echo "OUTSIDE TARGET"; exit 1; }
