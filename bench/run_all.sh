#!/usr/bin/env bash
# Runs every benchmark against a build: the micro-benchmarks, then start-up and ring-menu
# latency, then the idle cost beside the minimal program. About three minutes.
# Usage: bench/run_all.sh [BUILD_DIR]
# Each comparison is measured against its reference in the same run, so the ratios hold on a
# busy machine better than the absolute figures do.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
status=0
for micro in bench_tick bench_settings bench_notes_save; do
    echo "== $micro"
    QT_QPA_PLATFORM=offscreen "$BUILD/bench/$micro" --benchmark_min_time=0.2 || status=1
done
echo "== note editor"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_note_editor" || status=1
echo "== task list"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_task_list" || status=1
echo "== the journal at its size limit"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_journal_limit" || status=1
echo "== task list on the accessibility bus"
bash "$ROOT/bench/task_list_a11y.sh" "$BUILD" || status=1
echo "== settings panel"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_settings_panel" || status=1
echo "== start-up and ring menu"
bash "$ROOT/bench/latency.sh" "$BUILD" || status=1
echo "== put away"
bash "$ROOT/bench/hidden_idle.sh" "$BUILD" || status=1
echo "== idle cost"
bash "$ROOT/bench/resource_compare.sh" "$BUILD" || status=1
exit $status
