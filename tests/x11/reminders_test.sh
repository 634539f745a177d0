#!/usr/bin/env bash
# Reminders told by the real binary on a small screen with no notification server: a missed
# one at start and one falling due later, each in the bubble beside the owl without taking
# the keyboard from the window the person types in, kept on screen when no answer comes (no
# server to send it to), and answered by its buttons into the journal's file.
# Usage: reminders_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
SCREEN_W=1024
SCREEN_H=600
source "$(dirname "$0")/xsession.sh"
xs_start

JOURNAL="$XDG_DATA_HOME/Tovik/notes-todo.json"
mkdir -p "$(dirname "$JOURNAL")"
MISSED_ID=11111111-2222-4333-8444-555555555555
DUE_ID=66666666-7777-4888-9999-AAAAAAAAAAAA
cat >"$JOURNAL" <<JSON
{"note": "", "todos": [
  {"id": "$MISSED_ID", "text": "Water the <b>plants</b>", "isDone": false, "remindAt": "$(date -d '-2 hours' --iso-8601=seconds)"},
  {"id": "$DUE_ID", "text": "Call Grandma", "isDone": false, "remindAt": "$(date -d '+6 seconds' --iso-8601=seconds)"}]}
JSON

# A task's state in the file: "done", "open <remindAt>" or "open none".
task_state() {
    python3 - "$JOURNAL" "$1" <<'PY'
import json, sys
for task in json.load(open(sys.argv[1]))["todos"]:
    if task["id"] == sys.argv[2]:
        print("done" if task["isDone"] else "open " + task.get("remindAt", "none"))
PY
}
task_is() { [ "$(task_state "$1")" = "$2" ]; }
task_open_with_reminder() { [[ "$(task_state "$1")" == open\ 2* ]]; }

# The window the person types in, active when the reminders come.
xlogo -geometry 300x200+40+40 -name typing >/dev/null 2>&1 &
XS_PIDS+=($!)
TYPING=$(xdotool search --sync --onlyvisible --classname typing | head -n1)
xdotool windowactivate --sync "$TYPING" >/dev/null 2>&1 || true

find_bubble() { find_window "Tovik reminder"; }
# No session bus, so no notification server; a 300 ms minute.
xs_start_tovik DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tovik-test-bus TOVIK_TEST_MINUTE_MS=300
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)

check_bubble() { # check_bubble what
    wait_for 5 find_bubble || fail "no bubble for $1"
    BUBBLE=$(find_bubble)
    sleep 0.3
    read -r BX BY BW BH < <(xs_geometry "$BUBBLE")
    (( BX >= WA_X && BY >= WA_Y && BX + BW <= WA_X + WA_W && BY + BH <= WA_Y + WA_H )) \
        || fail "$1: bubble $BX,$BY ${BW}x$BH outside the work area $WA_X,$WA_Y ${WA_W}x$WA_H"
    ok "$1: bubble inside the work area at $BX,$BY ${BW}x$BH"
    (( BX + BW <= X + 40 || BX >= X + W - 40 )) || fail "$1: bubble over the owl ($X,$Y ${W}x$H)"
    ok "$1: bubble beside the owl"
    # Once a bubble was clicked the window manager may have moved the keyboard elsewhere.
    if [ "${2:-}" = typing ]; then
        [ "$(xdotool getactivewindow)" = "$TYPING" ] || fail "$1: the bubble took the keyboard"
        ok "$1: the typing window kept the keyboard"
    fi
}
# A button of the bubble by its place in the row of four at the bubble's foot.
click_button() { # click_button index(0..3)
    xdotool mousemove $((BX + 16 + (BW - 32) * (2 * $1 + 1) / 8)) $((BY + BH - 26)) click 1
}

check_bubble "the missed reminder" typing
# No server: the minute passes and the bubble stays.
sleep 1
find_bubble >/dev/null || fail "the unanswered bubble went with no server to take it"
ok "unanswered, the bubble stays without a notification server"
click_button 0 # Done
wait_for 5 task_is "$MISSED_ID" done || fail "Done did not tick the task: $(cat "$JOURNAL")"
ok "Done ticked the missed task in the file"

check_bubble "the reminder falling due"
click_button 1 # Later: ten of the test's minutes
wait_for 5 task_open_with_reminder "$DUE_ID" || fail "Later did not keep a reminder: $(cat "$JOURNAL")"
ok "Later moved the reminder: $(task_state "$DUE_ID")"
wait_for 3 bash -c "! xdotool search --onlyvisible --name '^Tovik reminder\$'" || fail "the bubble stayed after Later"
check_bubble "the reminder told again after Later"
click_button 3 # Open journal
wait_for 5 find_journal || fail "Open journal opened no journal"
wait_for 5 task_is "$DUE_ID" "open none" || fail "Open journal did not clear the reminder: $(cat "$JOURNAL")"
ok "Open journal opened the panel and cleared the reminder"
echo "$checks checks passed"
