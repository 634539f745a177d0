#!/usr/bin/env bash
# The living owl in a real X server: the sequence, sitting with a blink, sleeping, waking
# by a click, the happy double click, and dragging with the settle onto the usable area.
# Usage: behaviour_test.sh path/to/tovik path/to/frameof path/to/resources
set -euo pipefail
TOVIK=$(readlink -f "$1")
FRAMEOF=$(readlink -f "$2")
RESOURCES=$(readlink -f "$3")
source "$(dirname "$0")/xsession.sh"
xs_start

CANDIDATES="idle.webp,idle-happy3.png,idle-excited.png,walking.webp,walking-1.webp,walking-left-left.webp,walking-left-right.webp,sitting.webp,sitting-1.webp,sleeping.webp,sleeping-1.webp,sleeping-2.webp"
SHOTS="$XS_TMP/shots"
mkdir -p "$SHOTS" "$XDG_DATA_HOME/Tovik"
printf '{"sitAfter":3,"sleepAfter":6,"steps":[{"move":"walk","seconds":2}]}' >"$XDG_DATA_HOME/Tovik/settings.json"

xs_start_tovik

# Screenshots every `interval` seconds for `seconds`; names carry their time in ms.
film() { # film tag seconds interval
    local tag=$1 t0 end now
    t0=$(date +%s%N)
    end=$(( t0 + $(awk -v s="$2" 'BEGIN { printf "%.0f", s * 1000000000 }') ))
    while now=$(date +%s%N); (( now < end )); do
        import -window root "$SHOTS/$tag-$(( (now - t0) / 1000000 )).png"
        sleep "$3"
    done
}
# The frames seen in a film, in order, with repeats folded: "name@ms name@ms ...".
frames_of() {
    local tag=$1
    ls "$SHOTS"/"$tag"-*.png | sed "s/.*-\([0-9]*\)\.png$/\1 &/" | sort -n | cut -d" " -f2 |
        xargs "$FRAMEOF" "$RESOURCES" "$X" "$((Y + H - W))" "$W" "$CANDIDATES" |
        awk '{ n=$1; sub(/.*-/, "", n); sub(/\.png/, "", n); if ($2 != last) { printf "%s@%s ", $2, n; last = $2 } } END { print "" }'
}
# Returns right after the owl's frame changes, that is right after a tick, so that what
# follows happens well before the next one.
frame_now() { # frame_now candidates
    import -window root "$XS_TMP/now.png"
    "$FRAMEOF" "$RESOURCES" "$X" "$((Y + H - W))" "$W" "$1" "$XS_TMP/now.png" | awk '{print $2}'
}
after_tick() { # after_tick candidates: the frames the owl is cycling through
    local before now tries=40
    before=$(frame_now "$1")
    while (( tries-- > 0 )); do
        now=$(frame_now "$1")
        [ "$now" != "$before" ] && return 0
    done
    fail "the frame did not change for a while (still $before)"
}

# 1. Walk, then sit with a blink, then sleep (sitAfter 3, sleepAfter 6).
film life 8 0.02
LIFE=$(frames_of life)
echo "seen: $LIFE"
grep -q 'walking' <<<"$LIFE" || fail "no walk frames"
ok "walk frames"
first_index() { local i=0 f; for f in $LIFE; do [[ $f == $1@* ]] && { echo $i; return; }; i=$((i + 1)); done; echo 999; }
(( $(first_index walking.webp) < $(first_index sitting.webp) )) || fail "sitting before walking"
(( $(first_index sitting.webp) < $(first_index sitting-1.webp) )) || fail "no blink after sitting down"
(( $(first_index sitting-1.webp) < $(first_index sleeping.webp) && $(first_index sleeping.webp) < 999 )) \
    || fail "no sleep after sitting"
ok "walk, then sitting, then a blink, then sleeping"
# The eyes close 2 s after sitting down and stay closed 0.5 s. A frame is only seen at the
# shots, so each change happened after the shot before the one that shows it, and before
# that one was taken: a shot is named before it is taken, and the next is named at least
# the film's 20 ms pause later. The check: the span the gap can lie in meets the expected
# one, widened by the timers' coarseness.
at() { local f; for f in $LIFE; do [[ $f == $1@* ]] && { echo "${f#*@}"; return; }; done; }
next_after() { local seen=0 f; for f in $LIFE; do [ $seen = 1 ] && { echo "${f#*@}"; return; }; [[ $f == $1@* ]] && seen=1; done; }
SHOT_TIMES=$(ls "$SHOTS"/life-*.png | sed 's/.*-\([0-9]*\)\.png$/\1/' | sort -n)
shot_before() { awk -v t="$1" '$1 < t { p = $1 } END { print p + 0 }' <<<"$SHOT_TIMES"; }
taken_by() { awk -v t="$1" '$1 > t { print ($1 - 20 > t ? $1 - 20 : t); found = 1; exit } END { if (!found) print t }' <<<"$SHOT_TIMES"; }
gap_meets() { # gap_meets from_ms to_ms least most: can the change at from..to take least..most?
    local lo hi
    lo=$(( $(shot_before "$2") - $(taken_by "$1") ))
    hi=$(( $(taken_by "$2") - $(shot_before "$1") ))
    echo "$lo..$hi ms"
    (( hi >= $3 && lo <= $4 ))
}
sat=$(at sitting.webp); blinked=$(at sitting-1.webp); opened=$(next_after sitting-1.webp)
open_span=$(gap_meets "$sat" "$blinked" 1800 2300) || fail "eyes open for $open_span before the blink (seen $((blinked - sat)) ms)"
closed_span=$(gap_meets "$blinked" "$opened" 400 700) || fail "eyes closed for $closed_span (seen $((opened - blinked)) ms)"
ok "blink after $open_span, eyes closed for $closed_span"
grep -q 'sleeping-1' <<<"$LIFE" || fail "the sleep does not breathe"
ok "sleep frames"

# The frames of a film with the leading ones matching a pattern left out: shots taken
# before the owl had handled the click.
after_leading() { # after_leading pattern frames...
    local pattern=$1 f started=0; shift
    for f in "$@"; do
        [ $started = 0 ] && [[ $f =~ $pattern ]] && continue
        started=1
        printf '%s ' "$f"
    done
}

# 2. One click wakes it. The tick may land anywhere around the click: right after it the
#    step's walk replaces the idle frame at once. What holds wherever it lands: once
#    awake, the owl shows the first idle frame or the walk from its first frame, and never
#    a sleeping frame again. (Which frame a wake shows is checked without a display.)
after_tick "sleeping.webp,sleeping-1.webp,sleeping-2.webp"
xdotool mousemove $((X + W / 2)) $((Y + H - W / 2)) click 1
film wake 0.6 0.05
WAKE=$(frames_of wake)
echo "after the click: $WAKE"
# shellcheck disable=SC2086
AWAKE=$(after_leading '^sleeping' $WAKE)
[ -n "$AWAKE" ] || fail "a click did not wake the owl"
[[ $AWAKE == idle.webp@* || $AWAKE == walking.webp@* ]] || fail "woken to ${AWAKE%% *}"
! grep -q sleeping <<<"$AWAKE" || fail "asleep again after waking: $AWAKE"
ok "a click wakes the owl (${AWAKE%% *} first)"

# 3. A double click shows the first happy frame until the next tick, then the step's pose
#    from its first frame. A tick landing between the click and the first shot replaces
#    the happy frame before it can be seen; the walk then still starts from its first frame.
after_tick "walking.webp,walking-1.webp"
xdotool mousemove $((X + W / 2)) $((Y + H - W / 2)) click --repeat 2 --delay 60 1
film happy 1.6 0.05
HAPPY=$(frames_of happy)
echo "after the double click: $HAPPY"
if grep -q 'idle-excited.png@' <<<"$HAPPY"; then
    grep -q 'idle-excited.png@[0-9]* walking.webp@' <<<"$HAPPY" || fail "the walk did not return from its first frame"
    ! grep -q 'walking.webp@.* idle-excited.png@' <<<"$(after_leading '^walking' $HAPPY)" \
        || fail "the happy frame came back after the walk: $HAPPY"
    ok "double click: happy, then the walk from its first frame"
else
    grep -q 'walking.webp@' <<<"$HAPPY" || fail "no walk after the double click: $HAPPY"
    ok "double click: a tick came before the first shot; the walk goes on from its first frame"
fi

# 4. Dragging: dropped 60 above the usable bottom, partly off the left edge, it settles;
#    dropped 200 above, it stays.
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
BOTTOM=$((WA_Y + WA_H))
drag_to() { # drag_to left bottom: drags by the owl's middle so the window lands there
    local grab_x=$((W / 2)) grab_y=$((H - W / 2))
    read -r X Y W H < <(xs_geometry "$PET")
    xdotool mousemove $((X + grab_x)) $((Y + grab_y)) mousedown 1
    sleep 0.1
    xdotool mousemove $((X + grab_x + 5)) $((Y + grab_y + 5))
    sleep 0.1
    xdotool mousemove $(($1 + grab_x)) $(($2 - H + grab_y))
    sleep 0.2
    xdotool mouseup 1
    sleep 0.6
    read -r X Y W H < <(xs_geometry "$PET")
}
drag_to 400 $((BOTTOM - 200))
[ "$X" = 400 ] && [ $((Y + H)) = $((BOTTOM - 200)) ] || fail "dropped 200 above: at $X,$((Y + H)), want 400,$((BOTTOM - 200))"
ok "dropped 200 above the bottom, it stays"
drag_to -60 $((BOTTOM - 60))
[ "$X" = 0 ] && [ $((Y + H)) = "$BOTTOM" ] || fail "dropped 60 above: at $X,$((Y + H)), want 0,$BOTTOM"
ok "dropped 60 above the bottom and off the left edge, it settles inside on the bottom"

echo "$checks passed, 0 failed"
