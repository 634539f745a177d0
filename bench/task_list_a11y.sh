#!/usr/bin/env bash
# Adding a task at 1,000 tasks with the accessibility bus on, against the same without it, in
# a real X server: bench_task_list --add-only (median CPU ms of the main thread) is run first
# with no bus, then on the accessibility bus with a listener registered for every object event,
# as a screen reader is. Goal: within 2 x the time without the bus.
# Usage: bench/task_list_a11y.sh [BUILD_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/x11/xsession.sh"
xs_bench_build "${1:-}" bench/bench_task_list
xs_start

export QT_QPA_PLATFORM=xcb
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
OFF=$(QT_ACCESSIBILITY=0 "$BUILD/bench/bench_task_list" --add-only 2>/dev/null | tail -n1)
DELETE_OFF=$(QT_ACCESSIBILITY=0 "$BUILD/bench/bench_task_list" --only delete 2>/dev/null | tail -n1)

xs_start_a11y
/usr/bin/python3 -c '
import pyatspi
pyatspi.Registry.registerEventListener(lambda event: None, "object")
pyatspi.Registry.start()' >"$XS_TMP/listener.log" 2>&1 &
XS_PIDS+=($!)
sleep 1
ON=$("$BUILD/bench/bench_task_list" --add-only 2>/dev/null | tail -n1)
DELETE_ON=$("$BUILD/bench/bench_task_list" --only delete 2>/dev/null | tail -n1)

RATIO=$(awk -v on="$ON" -v off="$OFF" 'BEGIN { printf "%.2f", on / off }')
MET=$(awk -v r="$RATIO" 'BEGIN { print (r <= 2.0) ? "met" : "MISSED" }')
printf '%-40s %10s\n' "add at 1,000 tasks, bus off (cpu ms)" "$OFF"
printf '%-40s %10s\n' "add at 1,000 tasks, bus on (cpu ms)" "$ON"
printf '%-40s %10s  goal 2.00 %s\n' "ratio" "$RATIO" "$MET"
# Deleting task 1 renames every row after it: shown for what it costs, with no goal.
printf '%-40s %10s\n' "delete task 1 of 1,000, bus off (cpu ms)" "$DELETE_OFF"
printf '%-40s %10s\n' "delete task 1 of 1,000, bus on (cpu ms)" "$DELETE_ON"
[ "$MET" = met ]
