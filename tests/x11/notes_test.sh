#!/usr/bin/env bash
# The journal panel in a real X server: opening from the ring menu, typing into the note,
# the task list driven over the accessibility bus, saves that fail and recover, a kill -9
# right after typing, a damaged notes file that is kept aside, another program's version
# shown when the panel held nothing unsaved, and kept when it overlapped a change.
# Usage: notes_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xsession.sh"
xs_start

xs_start_a11y
source "$HERE/notes_helpers.sh"
note_shows() { [ "$(a11y note)" = "$1" ]; }

xs_start_tovik
[ ! -e "$NOTES" ] || fail "a notes file before the journal was opened"

# 1. Notes in the ring menu opens one window with the journal's title and a 600 x 660 content
#    area, on the Notes tab, with the first status and no file written.
open_journal
wait_for 2 no_menu || fail "the ring menu stayed open"
[ "$(journal_windows | wc -l)" = 1 ] || fail "$(journal_windows | wc -l) journal windows"
NAME=$(xprop -id "$JOURNAL" _NET_WM_NAME | sed -E 's/^[^"]*"(.*)"$/\1/')
[ "$NAME" = "$TITLE" ] || fail "window title '$NAME'"
[ "${PW}x${PH}" = 600x660 ] || fail "content area ${PW}x${PH}"
[ "$(a11y tab)" = Notes ] || fail "opened on the tab $(a11y tab)"
[ "$(a11y status)" = "Autosaved on this computer" ] || fail "first status '$(a11y status)'"
[ ! -e "$NOTES" ] || fail "opening wrote $(cat "$NOTES")"
ok "Notes opens one '$TITLE' window, 600x660, on the Notes tab, 'Autosaved on this computer', no file"
import -window root "$XS_TMP/notes.png"
[ -n "${TOVIK_SCREENSHOT:-}" ] && cp "$XS_TMP/notes.png" "$TOVIK_SCREENSHOT"

# 2. Typing into the note with the keyboard saves every keystroke.
focus_note
xdotool type --delay 40 'a/b "c"'
wait_for 3 file_is '{"note":"a\/b \"c\"","todos":[]}' || fail "after typing the file holds $(cat "$NOTES" 2>&1)"
ok "typing a/b \"c\" leaves exactly $(cat "$NOTES")"
xdotool type x
wait_for 2 file_is '{"note":"a\/b \"c\"x","todos":[]}' || fail "one more keystroke: $(cat "$NOTES")"
status_is "Saved locally" || fail "status after typing '$(a11y status)'"
ok "one more keystroke is in the file a moment later; status 'Saved locally'"

# 3. The task list through the accessibility bus.
a11y select To-Dos
for task in "  buy seed  " two three; do
    BEFORE=$(cat "$NOTES")
    a11y add "$task"
    wait_for 3 file_changed_from "$BEFORE" || fail "adding '$task' saved nothing"
done
[ "$(file_tasks | paste -sd,)" = "buy seed|open,two|open,three|open" ] || fail "tasks $(file_tasks | paste -sd,)"
BEFORE=$(cat "$NOTES")
a11y add "     "
sleep 0.5
[ "$(cat "$NOTES")" = "$BEFORE" ] && [ "$(a11y tasks | wc -l)" = 3 ] || fail "an all-blank task was added"
ok "an all-blank task is not added"
a11y delete 2
wait_for 3 tasks_are "buy seed|open,three|open" || fail "after deleting task 2: $(file_tasks | paste -sd,)"
wait_for 2 rows_are "buy seed|open,three|open" || fail "rows $(a11y tasks | paste -sd,)"
a11y toggle 2
wait_for 3 tasks_are "buy seed|open,three|done" || fail "after ticking task 2: $(file_tasks | paste -sd,)"
ok "added '  buy seed  ', two, three; deleted 2; ticked the new 2: $(file_tasks | paste -sd,) with upper-case ids"
import -window root "$XS_TMP/todos.png"
[ -n "${TOVIK_SCREENSHOT_TODOS:-}" ] && cp "$XS_TMP/todos.png" "$TOVIK_SCREENSHOT_TODOS"
NOTE=$(file_note)

# 4a. The file cannot be written (a file stands where the Tovik folder belongs, which stops
#     even root): "Could not save"; what is typed meanwhile is saved by the next change.
mv "$FOLDER" "$XS_TMP/Tovik.away"
echo blocker >"$FOLDER"
focus_note
xdotool type d
wait_for 3 status_is "Could not save" || fail "status with an unwritable file '$(a11y status)'"
xdotool type e
sleep 0.3
ok "an unwritable file shows 'Could not save'"
rm "$FOLDER"
mv "$XS_TMP/Tovik.away" "$FOLDER"
xdotool type f
wait_for 3 note_is "${NOTE}def" || fail "after recovery the note is '$(file_note)'"
[ "$(file_tasks | paste -sd,)" = "buy seed|open,three|done" ] || fail "tasks after recovery $(file_tasks | paste -sd,)"
status_is "Saved locally" || fail "status after recovery '$(a11y status)'"
ok "the next change that can be saved writes what was typed meanwhile"

# 4b. kill -9 right after typing: the file is complete, holds at least what was saved, no
#     temporary file but the writer's own is left, and the restarted journal shows it.
xdotool type g
wait_for 3 note_is "${NOTE}defg" || fail "g not saved"
xdotool type --delay 1 hijk
kill -9 "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
AFTER=$(file_note) || fail "the file does not read after kill -9: $(cat "$NOTES")"
case "$AFTER" in "${NOTE}defg"*) ;; *) fail "after kill -9 the note is '$AFTER'" ;; esac
# A save cut short may leave its own hidden temporary file (removed by a later start once
# stale), never anything else but the writers' lock, which stays.
LEFT=$(ls -A "$FOLDER" | grep -v -x -e notes-todo.json -e '\.notes-todo\.json\.tovik-save-[A-Za-z0-9]\{6\}' \
       -e '\.notes-todo\.json\.tovik-lock' || true)
[ -z "$LEFT" ] || fail "left in the folder: $(ls -A "$FOLDER")"
xs_start_tovik
open_journal
[ "$(a11y note)" = "$AFTER" ] || fail "the restarted journal shows '$(a11y note)', the file '$AFTER'"
[ "$(a11y tasks | paste -sd,)" = "buy seed|open,three|done" ] || fail "restarted rows $(a11y tasks | paste -sd,)"
ok "kill -9 right after typing loses nothing saved ('$AFTER'), leaves no file but its own temporary one; the restart shows it"

# 4c. A damaged notes file is kept aside by the first save. (From here on the owl's writes
#     can be held as on a frozen disk, while the file named by TOVIK_WRITE_HOLD exists.)
kill "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
DAMAGED='{"note":"my precious notes","todos":[{"id":"not-a-uuid","text":"t","isDone":false}]}'
printf '%s' "$DAMAGED" >"$NOTES"
HOLD="$XS_TMP/hold"
TOVIK_WRITE_HOLD="$HOLD" xs_start_tovik
open_journal
[ "$(a11y note)" = "" ] || fail "a damaged file showed '$(a11y note)'"
[ "$(cat "$NOTES")" = "$DAMAGED" ] || fail "opening changed the damaged file"
focus_note
xdotool type z
wait_for 3 file_is '{"note":"z","todos":[]}' || fail "first save: $(cat "$NOTES")"
KEPT=$(ls "$FOLDER" | grep -E '^notes-todo\.unreadable-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.json$' || true)
[ "$(wc -l <<<"$KEPT")" = 1 ] && [ -n "$KEPT" ] || fail "kept copies: '$KEPT' in $(ls "$FOLDER")"
[ "$(cat "$FOLDER/$KEPT")" = "$DAMAGED" ] || fail "the kept copy holds $(cat "$FOLDER/$KEPT")"
wait_for 3 status_is "Could not read the journal: kept as $KEPT" || fail "status '$(a11y status)'"
ok "the damaged file is kept aside as $KEPT before the first save, and the status line names it"

# 4d. Another program replaces the file (a second owl, an editor) while the panel holds
#     nothing unsaved: the panel shows that version, keeps no copy and writes nothing; the
#     next keystroke builds on it.
THEIRS='{"note":"from the laptop","todos":[]}'
printf '%s' "$THEIRS" >"$XS_TMP/theirs.json"
mv "$XS_TMP/theirs.json" "$NOTES"
wait_for 3 note_shows "from the laptop" || fail "the panel shows '$(a11y note)' after an outside change"
file_is "$THEIRS" || fail "taking the outside change in wrote $(cat "$NOTES")"
focus_note
xdotool type y
wait_for 3 file_is '{"note":"from the laptopy","todos":[]}' || fail "after an outside change: $(cat "$NOTES")"
wait_for 3 status_is "Saved locally" || fail "status '$(a11y status)'"
CONFLICT=$(ls "$FOLDER" | grep -E '^notes-todo\.conflict-' || true)
[ -z "$CONFLICT" ] || fail "conflict copies of a change the panel took in: $CONFLICT"
ok "another program's version is shown in the panel, with no copy; the next keystroke builds on it"

# 4e. Another program replaces the file while a keystroke is still being written (the write
#     held): that version is kept whole under a conflict name, ours is written, the status
#     line names the copy once and the next save says "Saved locally" again.
if ! xs_has_write_hold "$TOVIK"; then
    echo "skip: 4e, $TOVIK cannot hold its writes (configure with -DTOVIK_TEST_HOOKS=ON)"
    echo "$checks passed, 0 failed"
    exit 0
fi
touch "$HOLD"
xdotool type w
wait_for 3 note_shows "from the laptopyw" || fail "the keystroke did not reach the panel: '$(a11y note)'"
THEIRS='{"note":"from the tablet","todos":[]}'
printf '%s' "$THEIRS" >"$XS_TMP/theirs.json"
mv "$XS_TMP/theirs.json" "$NOTES"
rm "$HOLD"
wait_for 3 file_is '{"note":"from the laptopyw","todos":[]}' || fail "after an overlapping change: $(cat "$NOTES")"
CONFLICT=$(ls "$FOLDER" | grep -E '^notes-todo\.conflict-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.json$' || true)
[ -n "$CONFLICT" ] && [ "$(wc -l <<<"$CONFLICT")" = 1 ] || fail "conflict copies: '$CONFLICT' in $(ls "$FOLDER")"
[ "$(cat "$FOLDER/$CONFLICT")" = "$THEIRS" ] || fail "the conflict copy holds $(cat "$FOLDER/$CONFLICT")"
wait_for 3 status_is "Changed elsewhere: kept as $CONFLICT" || fail "status '$(a11y status)'"
xdotool type v
wait_for 3 file_is '{"note":"from the laptopywv","todos":[]}' || fail "after the conflict: $(cat "$NOTES")"
wait_for 3 status_is "Saved locally" || fail "status after the conflict '$(a11y status)'"
[ "$(ls "$FOLDER" | grep -c -E '^notes-todo\.conflict-')" = 1 ] || fail "more copies: $(ls "$FOLDER")"
ok "an overlapping version is kept as $CONFLICT, named once in the status line; ours is in the file"

echo "$checks passed, 0 failed"
