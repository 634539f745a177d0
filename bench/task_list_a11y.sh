#!/usr/bin/env bash
# Adding a task at 1,000 tasks with the accessibility bus on, against the same without it, in
# a real X server: bench_task_list --add-only (median CPU ms of the main thread) is run first
# with no bus, then on the accessibility bus with a listener registered for every object event,
# as a screen reader is. Goal: within 2 x the time without the bus.
# Deleting task 1 is measured the same way at 10 and at 1,000 tasks (goal with the bus: at
# 1,000 tasks within 2 x the figure at 10), and the name changes a listener receives for one
# delete are counted (goal: none, the rows' names follow their places when asked).
# Usage: bench/task_list_a11y.sh [BUILD_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/x11/xsession.sh"
xs_bench_build "${1:-}" bench/bench_task_list
BENCH="$BUILD/bench/bench_task_list"
xs_start

export QT_QPA_PLATFORM=xcb
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
OFF=$(QT_ACCESSIBILITY=0 "$BENCH" --add-only 2>/dev/null | tail -n1)
DELETE_OFF=$(QT_ACCESSIBILITY=0 "$BENCH" --only delete 2>/dev/null | tail -n1)
DELETE_OFF_10=$(QT_ACCESSIBILITY=0 "$BENCH" --tasks 10 --only delete 2>/dev/null | tail -n1)

xs_start_a11y
/usr/bin/python3 -c '
import pyatspi
pyatspi.Registry.registerEventListener(lambda event: None, "object")
pyatspi.Registry.start()' >"$XS_TMP/listener.log" 2>&1 &
XS_PIDS+=($!)
sleep 1
ON=$("$BENCH" --add-only 2>/dev/null | tail -n1)
DELETE_ON=$("$BENCH" --only delete 2>/dev/null | tail -n1)
DELETE_ON_10=$("$BENCH" --tasks 10 --only delete 2>/dev/null | tail -n1)

# The name changes the panel announces while task 1 of TASKS is deleted, counted where the
# toolkit hands them to the bus (-1: the bus was not on).
count_renames() { "$BENCH" --tasks "$1" --count-renames 2>/dev/null | tail -n1; }
RENAMES_10=$(count_renames 10)
RENAMES=$(count_renames 1000)

RATIO=$(awk -v on="$ON" -v off="$OFF" 'BEGIN { printf "%.2f", on / off }')
MET=$(awk -v r="$RATIO" 'BEGIN { print (r <= 2.0) ? "met" : "MISSED" }')
DELETE_RATIO=$(awk -v big="$DELETE_ON" -v small="$DELETE_ON_10" 'BEGIN { printf "%.2f", big / small }')
DELETE_MET=$(awk -v r="$DELETE_RATIO" -v n="$RENAMES" 'BEGIN { print (r <= 2.0 && n == "0") ? "met" : "MISSED" }')
printf '%-44s %10s\n' "add at 1,000 tasks, bus off (cpu ms)" "$OFF"
printf '%-44s %10s\n' "add at 1,000 tasks, bus on (cpu ms)" "$ON"
printf '%-44s %10s  goal 2.00 %s\n' "ratio" "$RATIO" "$MET"
printf '%-44s %10s\n' "delete task 1 of 10, bus off (cpu ms)" "$DELETE_OFF_10"
printf '%-44s %10s\n' "delete task 1 of 1,000, bus off (cpu ms)" "$DELETE_OFF"
printf '%-44s %10s\n' "delete task 1 of 10, bus on (cpu ms)" "$DELETE_ON_10"
printf '%-44s %10s\n' "delete task 1 of 1,000, bus on (cpu ms)" "$DELETE_ON"
printf '%-44s %10s\n' "names changed deleting task 1 of 10" "$RENAMES_10"
printf '%-44s %10s\n' "names changed deleting task 1 of 1,000" "$RENAMES"
printf '%-44s %10s  goal 2.00 %s\n' "delete ratio 1,000 / 10, bus on" "$DELETE_RATIO" "$DELETE_MET"
[ "$MET" = met ] && [ "$DELETE_MET" = met ]
