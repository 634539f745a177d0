#!/usr/bin/env bash
# The journal when the disk stops answering, and on the ways out. With its writes held
# (TOVIK_WRITE_HOLD, in a build with TOVIK_TEST_HOOKS, as on a frozen disk) the owl's ring
# menu still opens and SIGTERM is still taken: the program ends once the disk is back, with
# everything typed in the file; a quit that cannot finish says so in one line and ends anyway.
# Where this runs as root with loop devices, the same on a file system frozen with fsfreeze,
# ending through the ring menu's Quit. Last, a task's text typed but not confirmed survives the X server dying.
# Usage: notes_stall_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xsession.sh"
if ! xs_has_write_hold "$TOVIK"; then
    echo "SKIP: $TOVIK cannot hold its writes (configure with -DTOVIK_TEST_HOOKS=ON)"
    exit 77
fi
xs_start
xs_start_a11y
source "$HERE/notes_helpers.sh"

# Held writes are let go and a frozen file system is thawed before anything else goes, or
# the cleanup would wait for a program that waits for its disk.
HOLD="$XS_TMP/hold"
FROZEN_AT=""
MOUNTED_AT=""
notes_cleanup() {
    rm -f "$HOLD"
    [ -z "$FROZEN_AT" ] || fsfreeze -u "$FROZEN_AT" || true
    if [ -n "$MOUNTED_AT" ]; then
        local pid
        for pid in "${XS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
        for pid in "${XS_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
        umount "$MOUNTED_AT" || umount -l "$MOUNTED_AT" || true
    fi
    xs_cleanup
}
trap notes_cleanup EXIT

SAVING=$'Saving\u2026'
QUIT_LINE='the last change was still being written after 5 s; ending without it'
ended_after() { # ended_after SECONDS: the program ended within that time; its status in STATUS
    wait_for "$1" gone || return 1
    set +e
    wait "$TOVIK_PID"
    STATUS=$?
    set -e
}

# 1. Writes held: nothing reaches the disk and the status says the journal is being saved,
#    yet the ring menu opens at once and the panel takes more typing.
touch "$HOLD"
TOVIK_WRITE_HOLD="$HOLD" xs_start_tovik
open_journal
focus_note
xdotool type --delay 40 abc
sleep 0.3
xs_open_ring_menu
ok "the ring menu opens while a write is held"
xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
wait_for 2 no_menu || fail "a second right click did not close the menu"
wait_for 3 status_is "$SAVING" || fail "status with the disk held '$(a11y status)'"
[ ! -e "$NOTES" ] || fail "a write went through the hold: $(cat "$NOTES")"
ok "with the disk held nothing is written and the status says '$SAVING'"
focus_note
xdotool type --delay 40 def
wait_for 3 test "$(a11y note)" = abcdef || fail "the panel shows '$(a11y note)'"
ok "the panel takes more typing meanwhile"

# 2. SIGTERM is taken at once; the program waits for the disk and ends when it is back, with
#    everything typed in the file and nothing said about an unfinished write.
kill -TERM "$TOVIK_PID"
sleep 1
kill -0 "$TOVIK_PID" 2>/dev/null || fail "the program ended with its last write held"
rm "$HOLD"
ended_after 5 || fail "still running after the disk came back"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after SIGTERM"
note_is abcdef || fail "after SIGTERM the file holds '$(cat "$NOTES")'"
! grep -q "$QUIT_LINE" "$XS_TMP/tovik.log" || fail "a finished write was reported as unfinished"
ok "SIGTERM during a held write ends the program once the disk is back; the file holds 'abcdef'"

# 3. A disk that does not come back: the program ends a few seconds after SIGTERM, says so
#    in one line, and the file keeps its previous contents whole.
touch "$HOLD"
TOVIK_WRITE_HOLD="$HOLD" xs_start_tovik
open_journal
focus_note
xdotool type g
wait_for 3 status_is "$SAVING" || fail "status with the disk held '$(a11y status)'"
: >"$XS_TMP/tovik.log"
kill -TERM "$TOVIK_PID"
ended_after 10 || fail "still running 10 s after SIGTERM with the disk held"
[ "$(grep -c "$QUIT_LINE" "$XS_TMP/tovik.log")" = 1 ] || fail "no single line about the lost write: $(cat "$XS_TMP/tovik.log")"
note_is abcdef || fail "the previous file was not kept: $(cat "$NOTES")"
rm "$HOLD"
ok "with the disk gone for good the program ends after SIGTERM, says '…$QUIT_LINE', keeps the previous file"

# 4. A real frozen file system, where this may mount one.
IMAGE="$XS_TMP/disk.img"
FROZEN_HOME="$XS_TMP/frozen-data"
if [ "$(id -u)" != 0 ] || ! command -v fsfreeze mkfs.ext4 >/dev/null; then
    echo "skip: fsfreeze needs root and util-linux (the held writes above stand in for it)"
elif ! { truncate -s 32M "$IMAGE" && mkfs.ext4 -q -F "$IMAGE" && mkdir -p "$FROZEN_HOME" \
         && mount -o loop "$IMAGE" "$FROZEN_HOME"; } 2>"$XS_TMP/mount.log"; then
    echo "skip: no loop mount here ($(tr '\n' ' ' <"$XS_TMP/mount.log"))"
else
    MOUNTED_AT="$FROZEN_HOME"
    XDG_DATA_HOME="$FROZEN_HOME"
    notes_paths
    xs_start_tovik
    open_journal
    focus_note
    xdotool type a
    wait_for 3 file_is '{"note":"a","todos":[]}' || fail "before freezing: $(cat "$NOTES" 2>&1)"
    fsfreeze -f "$FROZEN_HOME"
    FROZEN_AT="$FROZEN_HOME"
    xdotool type --delay 40 bc
    wait_for 3 status_is "$SAVING" || fail "status on a frozen disk '$(a11y status)'"
    xs_open_ring_menu
    ok "on a frozen file system the status says '$SAVING' and the ring menu opens"
    # Quit, from the menu: taken at once, finished once the file system thaws.
    press_ring_button Quit
    sleep 1
    kill -0 "$TOVIK_PID" 2>/dev/null || fail "the program ended with its last write frozen"
    fsfreeze -u "$FROZEN_HOME"
    FROZEN_AT=""
    ended_after 5 || fail "still running after the file system thawed"
    [ "$STATUS" = 0 ] || fail "exit status $STATUS after Quit"
    file_is '{"note":"abc","todos":[]}' || fail "after thawing the file holds $(cat "$NOTES")"
    ok "Quit on a frozen file system ends the program once it thaws; the file holds 'abc'"
    XDG_DATA_HOME="$XS_TMP/data"
    notes_paths
fi

# 5. The X server dies while a task's text is typed but not confirmed (no Return, the field
#    still focused): the text is in the file when the program has gone.
xs_start_tovik
open_journal
a11y select To-Dos
a11y add "water the seedlings"
wait_for 3 tasks_are "water the seedlings|open" || fail "the task was not added: $(file_tasks | paste -sd,)"
read -r FX FY FW FH < <(a11y where "Task 1")
xdotool mousemove $((FX + FW - 10)) $((FY + FH / 2)) click 1
sleep 0.2
xdotool key --clearmodifiers End
xdotool type --delay 40 ' today'
wait_for 3 rows_are "water the seedlings today|open" || fail "the row shows $(a11y tasks | paste -sd,)"
kill "${XS_PIDS[0]}" # Xvfb
ended_after 10 || fail "still running 10 s after the X server died"
tasks_are "water the seedlings today|open" || fail "after the X server died the file holds $(file_tasks | paste -sd,)"
ok "a task's unconfirmed text is in the file after the X server died"

echo "$checks passed, 0 failed"
