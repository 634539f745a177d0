#!/usr/bin/env bash
# Start-up and ring-menu latency of the real binary in one X server (Xvfb with a window
# manager and a compositor), from the marks it writes with TOVIK_PAINT_MARKS=1.
#
# Usage: bench/latency.sh [BUILD_DIR]     (about a minute)
# Start-up: exec to the first owl frame painted, Tovik and the minimal program started in
#   turn STARTS times each (default 15); medians, difference and ratio. Target: a ratio of
#   at most 1 (the owl on screen no later than the minimal program's).
# Ring menu: right press on the owl to the menu painted, OPENINGS times (default 40); median,
#   90th percentile and slowest (the first opening, which reads the art and makes the window,
#   also on its own), and the same for the part up to the menu's show() call (the rest is the
#   window manager mapping the window, and the paint). Target: median under 16 ms.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
STARTS=${STARTS:-15}
OPENINGS=${OPENINGS:-40}
source "$ROOT/tests/x11/xsession.sh"
xs_bench_build "${1:-}" bench/minimalpet
MINIMAL="$BUILD/bench/minimalpet"
xs_start
export TOVIK_PAINT_MARKS=1

now_ns() { local t=$EPOCHREALTIME; echo $(( ${t%.*} * 1000000000 + 10#${t#*.} * 1000 )); }
mark_ns() { grep -m1 "^tovik-mark $2 " "$1" | cut -d' ' -f3; }
# Median, 90th percentile (nearest rank) and largest of the numbers read, on one line.
spread() {
    sort -n | awk '{ v[NR] = $1 }
        END { if (!NR) { print "- - -"; exit }
              m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              r = int(0.9 * NR); if (r < 0.9 * NR) r++
              print m, v[r], v[NR] }'
}
median() { spread | cut -d' ' -f1; }

# One start: exec, wait for the first-frame mark, stop. Prints the milliseconds taken.
start_once() {
    local log="$XS_TMP/start.log" t0 pid tries=100
    : >"$log"
    rm -rf "$XDG_DATA_HOME/Tovik"
    t0=$(now_ns)
    "$@" 2>"$log" >/dev/null &
    pid=$!
    while ! grep -q '^tovik-mark owl-painted ' "$log" && ((tries-- > 0)); do sleep 0.02; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local t1
    t1=$(mark_ns "$log" owl-painted) || { echo "no first-frame mark from $1" >&2; return 1; }
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", (b - a) / 1e6 }'
}

echo "start-up: $STARTS starts of each, in turn..."
: >"$XS_TMP/tovik.ms"
: >"$XS_TMP/minimal.ms"
start_once "$TOVIK" >/dev/null # the first start warms the file cache for both
start_once "$MINIMAL" "$ROOT/resources" >/dev/null
for ((i = 0; i < STARTS; i++)); do
    start_once "$TOVIK" >>"$XS_TMP/tovik.ms"
    start_once "$MINIMAL" "$ROOT/resources" >>"$XS_TMP/minimal.ms"
    sleep 0.2
done
T_START=$(median <"$XS_TMP/tovik.ms")
M_START=$(median <"$XS_TMP/minimal.ms")

echo "ring menu: $OPENINGS openings..."
mkdir -p "$XDG_DATA_HOME/Tovik"
printf '%s' '{"sitAfter":600,"sleepAfter":1200,"steps":[{"move":"idle","seconds":30}]}' >"$XDG_DATA_HOME/Tovik/settings.json"
LOG="$XS_TMP/tovik.log"
"$TOVIK" 2>"$LOG" >/dev/null &
XS_PIDS+=($!)
wait_for 10 find_pet || fail "no pet window: $(cat "$LOG")"
sleep 1
read -r X Y W H < <(xs_geometry "$(find_pet)")
OWL_X=$((X + W / 2)) OWL_Y=$((Y + H - 40))
count_marks() { grep -c "^tovik-mark $1 " "$LOG" || true; }
marks_at_least() { [ "$(count_marks "$1")" -ge "$2" ]; }
for ((i = 1; i <= OPENINGS; i++)); do
    xdotool mousemove "$OWL_X" "$OWL_Y" click 3
    wait_for 5 marks_at_least ring-painted "$i" || fail "no menu painted after press $i: $(grep -c right-press "$LOG") presses marked, menu window: $(xdotool search --onlyvisible --name "^Tovik menu$")"
    sleep 0.1
    xdotool click 3 # a second right press on the owl closes the menu
    wait_for 5 test -z "$(xdotool search --onlyvisible --name '^Tovik menu$')" || fail "the menu did not close"
    sleep 0.1
done
# Each menu painted, against the right press just before it (closing presses paint no menu),
# and its show() call against the same press.
MARKS=$(grep '^tovik-mark ' "$LOG")
read -r MENU_MS MENU_P90 MENU_MAX < <(awk '$2 == "right-press" { press = $3 }
    $2 == "ring-painted" { printf "%.3f\n", ($3 - press) / 1e6 }' <<<"$MARKS" | spread)
FIRST_MS=$(awk '$2 == "right-press" { press = $3 }
    $2 == "ring-painted" { printf "%.3f\n", ($3 - press) / 1e6; exit }' <<<"$MARKS")
read -r SHOW_MS SHOW_P90 SHOW_MAX < <(awk '$2 == "right-press" { press = $3 }
    $2 == "ring-shown" { printf "%.3f\n", ($3 - press) / 1e6 }' <<<"$MARKS" | spread)

awk -v t="$T_START" -v m="$M_START" -v menu="$MENU_MS" -v p90="$MENU_P90" -v max="$MENU_MAX" \
    -v show="$SHOW_MS" -v show90="$SHOW_P90" -v showmax="$SHOW_MAX" -v n="$OPENINGS" -v first="$FIRST_MS" 'BEGIN {
    printf "start-up (median): tovik %.1f ms, minimal %.1f ms, difference %.1f ms, ratio %.2f (target <= 1)\n", t, m, t - m, t / m
    printf "ring menu, %d openings: right press to menu painted: median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms (the first opening: %.2f ms); median ratio to one 16 ms frame %.2f (target < 1)\n", n, menu, p90, max, first, menu / 16
    if (show != "-")
        printf "ring menu, %d openings: right press to show() called: median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms\n", n, show, show90, showmax
    exit !(t <= m && menu < 16)
}' && echo "within targets" || { echo "OUTSIDE TARGETS"; exit 1; }
