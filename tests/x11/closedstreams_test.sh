#!/usr/bin/env bash
# Started with standard input, output or error closed (as some launchers and `tovik 2>&-`
# do), the owl still appears, also when its first words are a warning about a damaged
# settings file, and a later start still finds it.
# Usage: closedstreams_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
LIMIT=$(xs_limit 3)
xs_start

# A trailing comma: the settings reader warns and goes on with the defaults.
mkdir -p "$XDG_DATA_HOME/Tovik"
printf '{"sitAfter": 45,}' >"$XDG_DATA_HOME/Tovik/settings.json"

for closed in "2>&-" "<&- >&- 2>&-"; do
    # The redirections are applied by the shell that then becomes the owl.
    eval "bash -c 'exec \"\$0\"' \"\$TOVIK\" $closed &"
    OWL=$!
    XS_PIDS+=("$OWL")
    wait_for "$MAP_TIMEOUT" find_pet || fail "tovik $closed: no owl within ${MAP_TIMEOUT}s"
    ok "tovik $closed with a damaged settings file shows the owl"
    # The lock is held by a working owl: a second start is answered and ends with 0.
    "$TOVIK" >"$XS_TMP/second.log" 2>&1 &
    SECOND=$!
    wait_end "$SECOND" "$LIMIT" "the second start"
    [ "$STATUS" = 0 ] || fail "the second start ended with $STATUS: $(cat "$XS_TMP/second.log")"
    [ "$(xdotool search --onlyvisible --name '^Tovik$' | wc -l)" = 1 ] || fail "more than one owl"
    ok "a second start leaves the one owl"
    kill -TERM "$OWL"
    wait_end "$OWL" "$LIMIT" "the owl after SIGTERM"
    [ "$STATUS" = 0 ] || fail "tovik $closed: status $STATUS after SIGTERM"
    wait_for 2 bash -c '! xdotool search --onlyvisible --name "^Tovik$"' || fail "the owl's window is still shown"
done

# Standard output and error a pipe whose reader has gone (`tovik 2>&1 | true`, a launcher's
# log reader that exited): neither the warning about the damaged settings file nor the line
# saying a damaged journal was kept aside ends the owl, and the journal is written after it.
# Python ignores SIGPIPE itself; the owl gets the default back, as from a shell. Called in the
# background only (it replaces the shell).
dead_pipe() { exec /usr/bin/python3 -c '
import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, 1)
os.dup2(w, 2)
os.close(w)
os.execv(sys.argv[1], sys.argv[1:])' "$@"; }
# Over the accessibility bus the test sees what the journal panel holds.
xs_start_a11y
note_shows() { [ "$(a11y_bounded note)" = "$1" ]; }
NOTES="$XDG_DATA_HOME/Tovik/notes-todo.json"
printf '{"note":1}' >"$NOTES"
HOLD="$XS_TMP/hold-writes"
TOVIK_WRITE_HOLD="$HOLD" dead_pipe "$TOVIK" &
OWL=$!
XS_PIDS+=("$OWL")
wait_for "$MAP_TIMEOUT" find_pet || fail "tovik with a dead log pipe: no owl within ${MAP_TIMEOUT}s"
ok "tovik with a dead log pipe and a damaged settings file shows the owl"
"$TOVIK" --open notes >"$XS_TMP/second.log" 2>&1 || fail "--open notes: $(cat "$XS_TMP/second.log")"
wait_for "$LIMIT" bash -c '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Tovik · Notes & To-Dos" ]' \
    || fail "the journal did not open"
xdotool type --delay 30 'still here'
note_is() { /usr/bin/python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))["note"] != sys.argv[2])' "$NOTES" "$1"; }
wait_for "$LIMIT" note_is 'still here' || fail "the journal was not written: $(cat "$NOTES" 2>&1)"
kill -0 "$OWL" || fail "the owl ended when it logged that the journal was kept aside"
KEPT=$(ls "$XDG_DATA_HOME"/Tovik/notes-todo.unreadable-*.json)
[ "$(cat "$KEPT")" = '{"note":1}' ] || fail "the damaged journal was not kept: $KEPT"
ok "the damaged journal kept as $(basename "$KEPT") with nobody reading the log, and what was typed saved"
# Another program's version overlapping a keystroke still being written (the write held): the
# line saying where it was kept goes to the dead pipe, and both versions are on disk.
if xs_has_write_hold "$TOVIK"; then
    touch "$HOLD"
    xdotool type --delay 30 '!'
    wait_for "$LIMIT" note_shows 'still here!' || fail "the keystroke did not reach the panel: '$(a11y_bounded note)'"
    THEIRS='{"note":"from elsewhere","todos":[]}'
    printf '%s' "$THEIRS" >"$XS_TMP/theirs.json"
    mv "$XS_TMP/theirs.json" "$NOTES"
    rm "$HOLD"
    wait_for "$LIMIT" note_is 'still here!' || fail "ours was not written after the conflict: $(cat "$NOTES" 2>&1)"
    kill -0 "$OWL" || fail "the owl ended when it logged the conflict"
    CONFLICT=$(ls "$XDG_DATA_HOME"/Tovik/notes-todo.conflict-*.json)
    [ "$(cat "$CONFLICT")" = "$THEIRS" ] || fail "the other version was not kept: $CONFLICT"
    ok "a conflict logged to the dead pipe: the other version kept as $(basename "$CONFLICT"), ours in the file"
else
    echo "skip: the held write, $TOVIK cannot hold its writes (configure with -DTOVIK_TEST_HOOKS=ON)"
fi
kill -TERM "$OWL"
wait_end "$OWL" "$LIMIT" "the owl after SIGTERM"
[ "$STATUS" = 0 ] || fail "with a dead log pipe: status $STATUS after SIGTERM"

echo "$checks passed, 0 failed"
