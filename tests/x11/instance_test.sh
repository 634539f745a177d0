#!/usr/bin/env bash
# One owl per session and a clean end, with the real binary in a real X server: a second
# start leaves at once and brings the first owl back into view; SIGTERM, SIGINT and SIGHUP
# end it with status 0; a lock and socket left by kill -9 do not block the next start; with
# no private folder for the lock the owl runs anyway and uses no folder someone else made.
# Usage: instance_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
# "Within a second".
LIMIT=$(xs_limit 1)
xs_start

start_first() {
    xs_start_tovik --log "$XS_TMP/first.log" --settle 0
    FIRST=$TOVIK_PID
}

visible_owls() { xdotool search --onlyvisible --name '^Tovik$' | wc -l; }

second_start() {
    local started=$(date +%s%N)
    "$TOVIK" >"$XS_TMP/second.log" 2>&1 &
    local second=$!
    wait_end "$second" "$LIMIT" "the second start"
    [ "$STATUS" = 0 ] || fail "the second start ended with $STATUS: $(cat "$XS_TMP/second.log")"
    ok "a second start ends with 0 after $(( ($(date +%s%N) - started) / 1000000 )) ms"
}

# 1. A second start leaves and the first owl stays, alone.
start_first
second_start
sleep 0.5 # a second owl would have mapped by now
kill -0 "$FIRST" 2>/dev/null || fail "the first owl died: $(cat "$XS_TMP/first.log")"
[ "$(visible_owls)" = 1 ] || fail "$(visible_owls) owls visible"
ok "one visible owl, the first still runs"

# 2. An owl dragged half off the screen comes back into the work area on a second start.
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
xdotool windowmove "$PET" -150 200
wait_for 2 bash -c "xwininfo -id $PET | grep -q 'Absolute upper-left X:  -150'" || fail "could not move the owl off the edge"
second_start
owl_in_view() {
    read -r X Y W H < <(xs_geometry "$PET")
    (( X >= WA_X && Y >= WA_Y && X + W <= WA_X + WA_W && Y + H <= WA_Y + WA_H ))
}
wait_for 2 owl_in_view || fail "the owl stayed at $(xs_geometry "$PET")"
ok "the owl is back in the work area: $(xs_geometry "$PET")"

# 3. Each quit signal ends the owl through the normal quit, with status 0.
for sig in TERM INT HUP; do
    [ "$sig" = TERM ] || start_first
    kill -s "$sig" "$FIRST"
    wait_end "$FIRST" "$LIMIT" "the owl after SIG$sig"
    [ "$STATUS" = 0 ] || fail "SIG$sig: status $STATUS: $(cat "$XS_TMP/first.log")"
    ok "SIG$sig ends the owl with status 0"
    wait_for 2 bash -c '! xdotool search --onlyvisible --name "^Tovik$"' || fail "the owl's window is still shown"
done

# 4. A panel open does not hold the quit up (it hides rather than closes).
start_first
press_ring_button Showcase
wait_for 3 find_showcase || fail "the showcase did not open"
kill -TERM "$FIRST"
wait_end "$FIRST" "$LIMIT" "the owl with the showcase open"
[ "$STATUS" = 0 ] || fail "SIGTERM with a panel open: status $STATUS"
ok "SIGTERM with the showcase open ends the owl with status 0"

# 5. After kill -9, the lock and socket are left behind; the next start takes them over.
start_first
kill -9 "$FIRST"
wait "$FIRST" 2>/dev/null || true
ls "$XDG_RUNTIME_DIR"/tovik/*.lock >/dev/null 2>&1 || fail "no lock file was left to test with"
start_first
ok "a start after kill -9 shows the owl"
second_start
[ "$(visible_owls)" = 1 ] || fail "$(visible_owls) owls visible after the restart"
ok "and still only one owl runs"
kill -TERM "$FIRST"
wait_end "$FIRST" "$LIMIT" "the restarted owl"
[ "$STATUS" = 0 ] || fail "status $STATUS after the restart"

# 6. Without XDG_RUNTIME_DIR, and with its usual stand-in <temp>/runtime-<user> planted as a
#    link by someone else, the owl runs without the lock and says so in one line; a link
#    named tovik in the working folder is not followed either.
PLANTED="$XS_TMP/documents"
mkdir -m 755 "$PLANTED" "$XS_TMP/tmp" "$XS_TMP/shared"
ln -s "$PLANTED" "$XS_TMP/tmp/runtime-$(id -un)"
ln -s "$PLANTED" "$XS_TMP/shared/tovik"
(cd "$XS_TMP/shared" && exec env -u XDG_RUNTIME_DIR TMPDIR="$XS_TMP/tmp" "$TOVIK" >"$XS_TMP/unguarded.log" 2>&1) &
FIRST=$!
XS_PIDS+=("$FIRST")
wait_for "$MAP_TIMEOUT" find_pet || fail "no owl without a private folder: $(cat "$XS_TMP/unguarded.log")"
[ "$(stat -c %a "$PLANTED")" = 755 ] && [ -z "$(ls -A "$PLANTED")" ] \
    || fail "the planted folder was used: mode $(stat -c %a "$PLANTED"), holds $(ls -A "$PLANTED")"
ok "the folder the links point at keeps mode 755 and stays empty"
[ "$(grep -c 'running without the one-owl lock' "$XS_TMP/unguarded.log")" = 1 ] \
    || fail "no word of running unguarded: $(cat "$XS_TMP/unguarded.log")"
ok "no private folder: the owl runs and says: $(grep '^tovik:' "$XS_TMP/unguarded.log")"
kill -TERM "$FIRST"
wait_end "$FIRST" "$LIMIT" "the unguarded owl"

# 7. A local program that floods the socket (a request without end, then 1,100 connections
#    held open and silent) leaves the owl with the descriptors and memory it had, and a
#    later start still wakes it. The owl gets the common limit of 1,024 descriptors.
mkdir -p "$XDG_DATA_HOME/Tovik"
# One idle pose that stays: no new pictures are decoded while memory is measured.
printf '{"sitAfter":600,"sleepAfter":1200,"idleFrameInterval":30,"steps":[{"move":"idle","seconds":600}]}' \
    >"$XDG_DATA_HOME/Tovik/settings.json"
# In a sanitizer build, memory freed would be held back in quarantine and counted.
NO_QUARANTINE="${ASAN_OPTIONS:-}:quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
(ulimit -n 1024 && ASAN_OPTIONS=$NO_QUARANTINE exec "$TOVIK" >"$XS_TMP/first.log" 2>&1) &
FIRST=$!
XS_PIDS+=("$FIRST")
wait_for "$MAP_TIMEOUT" find_pet || fail "no pet window: $(cat "$XS_TMP/first.log")"
PET=$(find_pet)
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$FIRST/status"; }
fds() { ls "/proc/$FIRST/fd" | wc -l; }
# Settled: the resident size moves by less than 256 KiB over a second.
settled() {
    local before=$(rss_kb)
    sleep 1
    BASE_RSS=$(rss_kb)
    (( BASE_RSS - before < 256 && before - BASE_RSS < 256 ))
}
wait_for 20 settled || fail "the owl's memory does not settle: $(rss_kb) kB"
BASE_FDS=$(fds)
echo "before: VmRSS $BASE_RSS kB, $BASE_FDS descriptors"
SOCKET=$(ls "$XDG_RUNTIME_DIR"/tovik/*.socket)
python3 "$(dirname "$0")/channelflood.py" "$SOCKET" "$XS_TMP/stop-flood" >"$XS_TMP/flood.log" 2>&1 &
FLOOD=$!
XS_PIDS+=("$FLOOD")
wait_for 60 grep -q '^flood:' "$XS_TMP/flood.log" || fail "the flood did not finish: $(cat "$XS_TMP/flood.log")"
ok "$(tr '\n' ';' <"$XS_TMP/flood.log")"
[ -n "$(find_pet)" ] || fail "a line of garbage put the owl away"
[ -z "$(xdotool search --onlyvisible --name '^Tovik · ')" ] || fail "a line of garbage opened a panel"
ok "no line of garbage hid the owl or opened a panel"
# Silent clients are let go within seconds, and only a few are kept meanwhile.
wait_for 10 bash -c "(( \$(ls /proc/$FIRST/fd | wc -l) <= $BASE_FDS + 2 ))" \
    || fail "the owl holds $(fds) descriptors, $BASE_FDS before"
ok "the owl holds $(fds) descriptors again, $BASE_FDS before, while the flood holds its connections"
near_base() { (( $(rss_kb) <= BASE_RSS + 2048 )); }
wait_for 10 near_base || fail "VmRSS $(rss_kb) kB, $BASE_RSS kB before"
ok "VmRSS $(rss_kb) kB, $BASE_RSS kB before"
xdotool windowmove "$PET" -150 200
wait_for 2 bash -c "xwininfo -id $PET | grep -q 'Absolute upper-left X:  -150'" || fail "could not move the owl off the edge"
second_start
wait_for 2 owl_in_view || fail "the flooded owl was not woken: it stayed at $(xs_geometry "$PET")"
ok "a later start still wakes the owl: back in the work area"
touch "$XS_TMP/stop-flood"
wait "$FLOOD" || fail "the flood ended with $?"
kill -TERM "$FIRST"
wait_end "$FIRST" "$LIMIT" "the flooded owl"
[ "$STATUS" = 0 ] || fail "status $STATUS after the flood"

echo "$checks passed, 0 failed"
