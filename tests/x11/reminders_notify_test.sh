#!/usr/bin/env bash
# Reminders and the desktop's notification server (a stand-in on a private session bus):
# a bubble left unanswered becomes a notification with its actions, Done there ticks the task;
# with the owl put away a reminder (set by another session's write) comes as a notification
# straight away, Later there moves it and brings it back, and dismissing it clears it.
# Usage: reminders_notify_test.sh path/to/tovik
#   TOVIK_SHOTS=folder keeps a screenshot of the bubble.
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start
xs_session_bus

xs_start_notifications

JOURNAL="$XDG_DATA_HOME/Tovik/notes-todo.json"
mkdir -p "$(dirname "$JOURNAL")"
SEED=0F8FAD5B-D9CB-469F-A165-70867728950E
CALL=7C9E6679-7425-40DE-944B-E07FC1F90AE7
# The journal in the program's own form, written whole as another session would.
write_journal() { # write_journal SEED_DONE SEED_REMIND CALL_REMIND ("-" for none)
    /usr/bin/python3 - "$JOURNAL" "$@" <<'PY'
import json, os, sys
path, seed_done, seed_at, call_at = sys.argv[1], sys.argv[2] == "true", sys.argv[3], sys.argv[4]
def task(i, text, done, at):
    t = {"id": i, "text": text, "isDone": done}
    if at != "-":
        t["remindAt"] = at
    return t
doc = {"note": "", "todos": [task("0F8FAD5B-D9CB-469F-A165-70867728950E", "Sow the <i>seeds</i> & water", seed_done, seed_at),
                             task("7C9E6679-7425-40DE-944B-E07FC1F90AE7", "Call Grandma", False, call_at)]}
with open(path + ".new", "w", encoding="utf-8") as out:
    json.dump(doc, out, separators=(",", ":"))
os.replace(path + ".new", path)
PY
}
# A task's state in the file: "done", "open <remindAt>" or "open none".
task_state() {
    /usr/bin/python3 - "$JOURNAL" "$1" <<'PY'
import json, sys
for task in json.load(open(sys.argv[1]))["todos"]:
    if task["id"] == sys.argv[2]:
        print("done" if task["isDone"] else "open " + task.get("remindAt", "none"))
PY
}
task_is() { [ "$(task_state "$1")" = "$2" ]; }
# How many notifications have been shown for the text $1.
shown_for() { [ -s "$SHOWN" ] && grep -cF "\"body\": \"$1\"" "$SHOWN" || echo 0; }
shown_count_is() { [ "$(shown_for "$1")" -ge "$2" ]; }
# The id of the last notification shown for the text $1.
last_id() { grep -F "\"body\": \"$1\"" "$SHOWN" | tail -n1 | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["id"])'; }
stand_in() { # stand_in Invoke ID KEY | stand_in Dismiss ID
    local args=("uint32:$2")
    [ $# -ge 3 ] && args+=("string:$3")
    dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
        "org.tovik.StandIn.$1" "${args[@]}" >/dev/null
}
find_bubble() { find_window "Tovik reminder"; }
SEED_TEXT='Sow the <i>seeds</i> & water'

write_journal false "$(date -d '+4 seconds' --iso-8601=seconds)" -
# A two-second minute: the bubble waits two seconds for an answer, Later moves by twenty.
xs_start_tovik TOVIK_TEST_MINUTE_MS=2000
wait_for 10 find_bubble || fail "no bubble for the reminder: $(cat "$XS_TMP/tovik.log")"
import -window root "$XS_TMP/bubble.png"
[ -n "${TOVIK_SHOTS:-}" ] && mkdir -p "$TOVIK_SHOTS" && cp "$XS_TMP/bubble.png" "$TOVIK_SHOTS/reminder-bubble.png"
[ "$(shown_for "$SEED_TEXT")" -eq 0 ] || fail "a notification came while the bubble was up"
ok "the reminder comes up in the bubble beside the owl, not as a notification"

wait_for 5 shown_count_is "$SEED_TEXT" 1 || fail "the unanswered bubble became no notification: $(cat "$SHOWN" 2>/dev/null)"
wait_for 3 bash -c '! xdotool search --onlyvisible --name "^Tovik reminder\$"' || fail "the bubble stayed beside the notification"
LINE=$(grep -F "\"body\": \"$SEED_TEXT\"" "$SHOWN" | tail -n1)
for action in '"done", "Done"' '"later", "In 10 minutes"' '"open", "Open journal"'; do
    grep -qF "$action" <<<"$LINE" || fail "the notification lacks the action $action: $LINE"
done
ok "unanswered, the bubble became a notification with the task's text as it is and its actions"
stand_in Invoke "$(last_id "$SEED_TEXT")" done
wait_for 5 task_is "$SEED" done || fail "Done in the notification did not tick the task: $(cat "$JOURNAL")"
ok "Done in the notification ticked the task in the file"

# Put away; another session gives Grandma's call a reminder: a notification straight away.
"$TOVIK" --hide
wait_for 3 bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "the owl did not go away"
write_journal true - "$(date -d '+3 seconds' --iso-8601=seconds)"
wait_for 10 shown_count_is "Call Grandma" 1 || fail "no notification while the owl is away: $(cat "$SHOWN" 2>/dev/null)"
find_bubble >/dev/null && fail "a bubble came while the owl is away"
ok "with the owl put away, the reminder came as a notification"
BEFORE=$(task_state "$CALL")
stand_in Invoke "$(last_id "Call Grandma")" later
LATER=$(date +%s)
task_moved() { [[ "$(task_state "$CALL")" == open\ 2* ]] && [ "$(task_state "$CALL")" != "$1" ]; }
wait_for 5 task_moved "$BEFORE" || fail "Later did not move the reminder: $(task_state "$CALL")"
STATE=$(task_state "$CALL")
[[ $STATE == open\ 2* ]] || fail "Later left no reminder: $STATE"
AT=$(date -d "${STATE#open }" +%s)
(( AT >= LATER + 15 && AT <= LATER + 25 )) || fail "Later moved the reminder to $((AT - LATER)) s from now, not ten test minutes"
ok "Later moved the reminder ten (test) minutes on: ${STATE#open }"
wait_for 30 shown_count_is "Call Grandma" 2 || fail "the reminder did not come back after Later"
ok "Later brought it back as a notification at its new time"
stand_in Dismiss "$(last_id "Call Grandma")"
wait_for 5 task_is "$CALL" "open none" || fail "dismissing the notification kept the reminder: $(task_state "$CALL")"
ok "dismissed, the reminder is cleared and the task stays open"
"$TOVIK" --show
wait_for 3 find_pet || fail "the owl did not come back"
sleep 1
find_bubble >/dev/null && fail "a dismissed reminder came back in the bubble"
ok "back on screen, nothing answered comes back"

kill "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
echo "$checks passed, 0 failed"
