#!/usr/bin/env bash
# What a put-away owl costs: Tovik is started in a private X server (Xvfb with a window
# manager and a compositor), put away with `tovik --hide`, and its wakeups and CPU time are
# read over the next 30 s (timeslices from /proc/PID/task/*/schedstat; a thread that ends
# meanwhile drops out of the all-threads count). Beside it, the same owl shown, for reference.
# Both are measured twice in the same run: with an empty journal, and with 1,000 tasks whose
# reminders fall due from tomorrow on (they must cost nothing until one is due).
# Usage: bench/hidden_idle.sh [BUILD_DIR]   (about three minutes)
# Target: hidden, the main thread wakes at most once every three seconds, either way.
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

# A journal of COUNT open tasks, each reminded of a minute after the one before, from tomorrow
# on; none with COUNT 0. Written in the journal's own format.
write_journal() {
    mkdir -p "$XDG_DATA_HOME/Tovik"
    rm -f "$XDG_DATA_HOME/Tovik/notes-todo.json"
    [ "$1" -gt 0 ] || return 0
    /usr/bin/python3 - "$1" "$XDG_DATA_HOME/Tovik/notes-todo.json" <<'PY'
import datetime, json, sys, uuid
count, path = int(sys.argv[1]), sys.argv[2]
start = datetime.datetime.now().astimezone().replace(microsecond=0) + datetime.timedelta(days=1)
todos = [{"id": str(uuid.uuid4()).upper(), "text": f"task {i}", "isDone": False,
          "remindAt": (start + datetime.timedelta(minutes=i)).isoformat()} for i in range(count)]
with open(path, "w", encoding="utf-8") as out:
    json.dump({"note": "", "todos": todos}, out, separators=(",", ":"))
PY
}

# Measures the owl shown, then put away, with a journal of $1 reminders; prints a line for each.
run_with() {
    write_journal "$1"
    xs_start_tovik --settle 3
    read -r SHOWN_MAIN SHOWN_ALL SHOWN_CPU < <(measure)
    "$TOVIK" --hide
    wait_for 2 bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "the owl did not go away"
    sleep 2 # whatever hiding set off has settled
    read -r HIDDEN_MAIN HIDDEN_ALL HIDDEN_CPU < <(measure)
    kill "$TOVIK_PID"
    wait "$TOVIK_PID" 2>/dev/null || true
    awk -v s="$SECONDS_MEASURED" -v r="$1" -v sm="$SHOWN_MAIN" -v sa="$SHOWN_ALL" -v sc="$SHOWN_CPU" \
        -v hm="$HIDDEN_MAIN" -v ha="$HIDDEN_ALL" -v hc="$HIDDEN_CPU" 'BEGIN {
        printf "%5d reminders, shown:  main thread %.2f wakeups/s, all threads %.2f/s, cpu %d ms over %d s\n", r, sm / s, sa / s, sc, s
        printf "%5d reminders, hidden: main thread %.2f wakeups/s, all threads %.2f/s, cpu %d ms over %d s (target: main <= 0.33/s)\n", \
            r, hm / s, ha / s, hc, s
        exit !(hm / s <= 1 / 3)
    }'
}

status=0
run_with 0 || status=1
run_with 1000 || status=1
[ "$status" -eq 0 ] && echo "within target" || { echo "OUTSIDE TARGET"; exit 1; }
