#!/usr/bin/env bash
# The journal's task list as people use it, in a real X server: a double click on a Delete in
# the middle of a scrolled list removes one task and leaves the list where it was, a new task
# is scrolled into view, and a list of a thousand tasks is added to, ticked and trimmed over
# the accessibility bus, the file and the rows' names right after each change.
# Usage: task_list_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xsession.sh"
xs_start
xs_start_a11y
source "$HERE/notes_helpers.sh"

list() { timeout 20 /usr/bin/python3 "$HERE/task_list_a11y.py" "$@"; }
# A journal file with tasks "Item 1" to "Item N", in the program's own keys and id form.
write_items() {
    mkdir -p "$FOLDER"
    /usr/bin/python3 - "$NOTES" "$1" <<'PY'
import json, sys, uuid
todos = [{"id": str(uuid.uuid4()).upper(), "text": f"Item {i}", "isDone": False}
         for i in range(1, int(sys.argv[2]) + 1)]
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write(json.dumps({"note": "", "todos": todos}, separators=(",", ":")))
PY
}
# "Item A|open" ... "Item B|open" joined by commas, leaving out the numbers given after.
items() {
    local from=$1 to=$2
    shift 2
    local i
    for ((i = from; i <= to; i++)); do
        [[ " $* " == *" $i "* ]] || echo "Item $i|open"
    done | paste -sd,
}
row_y() { list row "$1" | awk '{print $(NF - 2)}'; }
row_text() { list row "$1" | sed -E 's/ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+$//'; }
# Whether row N's text field lies wholly inside the list's visible area.
row_in_view() {
    local x y w h vx vy vw vh
    read -r x y w h < <(list row "$1" | awk '{print $(NF - 3), $(NF - 2), $(NF - 1), $NF}')
    read -r vx vy vw vh < <(list view)
    [ "$y" -ge "$vy" ] && [ $((y + h)) -le $((vy + vh)) ]
}
count_is() { [ "$(list count)" = "$1" ]; }

# 1. Thirty tasks, scrolled with the wheel until task 15 is in the middle of the list.
write_items 30
xs_start_tovik
open_journal
a11y select To-Dos
wait_for 5 count_is 30 || fail "rows: $(list count)"
read -r VX VY VW VH < <(list view)
xdotool mousemove $((VX + VW / 2)) $((VY + VH / 2))
for _ in $(seq 40); do
    [ "$(row_y 15)" -le $((VY + VH / 2)) ] && break
    xdotool click 5
    sleep 0.1
done
row_in_view 15 || fail "task 15 is not in view: $(list row 15), list $(list view)"
! row_in_view 1 && ! row_in_view 30 || fail "the list is not scrolled to its middle"
Y14=$(row_y 14)
Y15=$(row_y 15)
SHOWN=()
for n in $(seq 1 30); do row_in_view "$n" && SHOWN+=("$n"); done
ok "30 tasks scrolled to the middle: tasks ${SHOWN[0]} to ${SHOWN[-1]} in view"

# 2. A double click on task 15's Delete removes task 15 alone; the list stays where it was.
read -r BX BY BW BH < <(list button 15)
xdotool mousemove $((BX + BW / 2)) $((BY + BH / 2))
xdotool click --repeat 2 --delay 60 1
wait_for 3 tasks_are "$(items 1 30 15)" || fail "after a double click the file holds $(file_tasks | paste -sd,)"
sleep 1 # past the double-click interval: nothing more comes of it
tasks_are "$(items 1 30 15)" || fail "later the file holds $(file_tasks | paste -sd,)"
count_is 29 || fail "rows after the double click: $(list count)"
ok "a double click on Delete removed task 15 alone"
[ "$(row_y 14)" = "$Y14" ] && [ "$(row_y 15)" = "$Y15" ] \
    || fail "the list moved: task 14 at $(row_y 14) (was $Y14), task 15 at $(row_y 15) (was $Y15)"
[ "$(row_text 15)" = "Item 16|open" ] || fail "row 15 is $(row_text 15)"
for n in "${SHOWN[@]}"; do
    [ "$n" = 15 ] && continue
    now=$n
    [ "$n" -gt 15 ] && now=$((n - 1))
    row_in_view "$now" || fail "Item $n left the view"
done
ok "the list did not move: Item 16 took task 15's place and the tasks in view stayed in view"

# 3. A new task is scrolled into view.
list add "Item 31"
wait_for 3 tasks_are "$(items 1 31 15)" || fail "adding: $(file_tasks | paste -sd,)"
wait_for 2 row_in_view 30 || fail "the new task is out of view: $(list row 30), list $(list view)"
[ "$(row_text 30)" = "Item 31|open" ] || fail "row 30 is $(row_text 30)"
ok "Item 31 was added and scrolled into view"

# 4. A thousand tasks over the accessibility bus: add one, tick task 500, delete task 1.
kill "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
write_items 1000
xs_start_tovik
open_journal
a11y select To-Dos
wait_for 10 count_is 1000 || fail "rows of 1000 tasks: $(list count)"
list add "Item 1001"
wait_for 5 tasks_are "$(items 1 1001)" || fail "adding the 1001st task: $(file_tasks | tail -n 2 | paste -sd,)"
wait_for 3 count_is 1001 || fail "rows $(list count)"
[ "$(row_text 1001)" = "Item 1001|open" ] || fail "row 1001 is $(row_text 1001)"
ok "the 1001st task is in the file and row 1001"
list toggle 500
EXPECTED=$(items 1 1001 | sed 's/Item 500|open/Item 500|done/')
wait_for 5 tasks_are "$EXPECTED" || fail "ticking task 500: $(file_tasks | sed -n 499,501p | paste -sd,)"
[ "$(row_text 500)" = "Item 500|done" ] || fail "row 500 is $(row_text 500)"
ok "task 500 is ticked in the file and its row"
list delete 1
wait_for 5 tasks_are "${EXPECTED#Item 1|open,}" || fail "deleting task 1: $(file_tasks | head -n 2 | paste -sd,)"
wait_for 3 count_is 1000 || fail "rows $(list count)"
[ "$(row_text 1)" = "Item 2|open" ] || fail "row 1 is $(row_text 1)"
[ "$(list names 1 | paste -sd,)" = "Task 1 done,Task 1,Delete task 1" ] || fail "row 1 is named $(list names 1 | paste -sd,)"
[ "$(row_text 499)" = "Item 500|done" ] || fail "row 499 is $(row_text 499)"
[ "$(list names 1000 | paste -sd,)" = "Task 1000 done,Task 1000,Delete task 1000" ] \
    || fail "the last row is named $(list names 1000 | paste -sd,)"
[ "$(row_text 1000)" = "Item 1001|open" ] || fail "row 1000 is $(row_text 1000)"
ok "task 1 is deleted: task 1 is the former task 2, and every row after it is numbered afresh"

echo "$checks passed, 0 failed"
