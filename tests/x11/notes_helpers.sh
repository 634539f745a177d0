# Sourced by the journal's X11 tests after xsession.sh: opening the journal from the ring
# menu, typing into the note, and reading the file and the panel.

# The journal's questions (tabs, task rows, status: the helper's journal commands), each
# within 10 s.
a11y() { a11y_bounded "$@"; }

notes_paths() {
    FOLDER="$XDG_DATA_HOME/Tovik"
    NOTES="$FOLDER/notes-todo.json"
}
notes_paths
TITLE='Tovik · Notes & To-Dos'

open_journal() {
    press_ring_button Notes
    wait_for 3 find_journal || fail "Notes did not open the journal: $(cat "$XS_TMP/tovik.log")"
    JOURNAL=$(find_journal)
    wait_for 5 a11y status || fail "the journal is not on the accessibility bus: $(cat "$XS_TMP/atspi.log")"
    read -r PX PY PW PH < <(xs_geometry "$JOURNAL")
}
# Clicks into the note editor and puts the cursor at the end of the note.
focus_note() {
    a11y select Notes
    sleep 0.2
    xdotool mousemove $((PX + 300)) $((PY + 420)) click 1
    sleep 0.2
    xdotool key --clearmodifiers ctrl+End
}
file_is() { [ -f "$NOTES" ] && [ "$(cat "$NOTES")" = "$1" ]; }
status_is() { [ "$(a11y status)" = "$1" ]; }
# The file's tasks as "text|done" lines, after checking ids are upper-case UUIDs.
file_tasks() {
    /usr/bin/python3 - "$NOTES" <<'PY'
import json, re, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
for t in doc["todos"]:
    assert re.fullmatch(r"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}", t["id"]), t["id"]
    print(t["text"] + ("|done" if t["isDone"] is True else "|open"))
PY
}
# Checks that read afresh on every poll.
file_changed_from() { [ "$(cat "$NOTES")" != "$1" ]; }
tasks_are() { [ "$(file_tasks | paste -sd,)" = "$1" ]; }
rows_are() { [ "$(a11y tasks | paste -sd,)" = "$1" ]; }
note_is() { [ "$(file_note)" = "$1" ]; }
file_note() { /usr/bin/python3 -c 'import json,sys; sys.stdout.write(json.load(open(sys.argv[1], encoding="utf-8"))["note"])' "$NOTES"; }
