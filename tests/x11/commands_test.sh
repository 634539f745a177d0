#!/usr/bin/env bash
# Reaching the owl without the pointer, with the real binary in a real X server:
# `tovik --open PANEL` opens that panel of the running owl (or starts one first), centred on
# the owl's screen and focused, leaving one tovik process; `--hide` unmaps the owl and
# `--show` (or a plain start) brings it back at the same place, still a companion window.
# Usage: commands_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
# "Within a second".
LIMIT=$(xs_limit 1)
xs_start
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)

# Runs `tovik ARGS...`, which must end with 0 within LIMIT seconds.
command_ok() {
    local out="$XS_TMP/command.log" tries=$(( LIMIT * 10 )) pid status=0
    "$TOVIK" "$@" >"$out" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && (( tries-- > 0 )); do sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "tovik $* still runs after $LIMIT s"
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "tovik $* ended with $status: $(cat "$out")"
}
# Tovik processes on this test's display (other tests may run the same binary meanwhile).
owls() {
    local pid n=0
    for pid in $(pgrep -f "^$TOVIK( |\$)"); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && n=$((n + 1))
    done
    echo "$n"
}

# The panel titled "Tovik · NAME" is mapped within LIMIT seconds, focused and centred on the
# work area (the owl's screen: there is one).
expect_panel() {
    wait_for "$LIMIT" find_titled "$1" || fail "no \"Tovik · $1\" within $LIMIT s"
    wait_for "$LIMIT" bash -c "[ \"\$(xdotool getactivewindow getwindowname 2>/dev/null)\" = 'Tovik · $1' ]" \
        || fail "\"Tovik · $1\" is not focused: $(xdotool getactivewindow getwindowname 2>&1)"
    local px py pw ph; read -r px py pw ph < <(xs_geometry "$(xdotool getactivewindow)")
    local dx=$(( (px + pw / 2) - (WA_X + WA_W / 2) )) dy=$(( (py + ph / 2) - (WA_Y + WA_H / 2) ))
    # The title bar and borders shift the client area a little from the frame's centre.
    (( ${dx#-} <= 40 && ${dy#-} <= 40 )) || fail "\"Tovik · $1\" at $px $py ${pw}x$ph is not centred"
    ok "\"Tovik · $1\" is open, focused and centred ($px $py ${pw}x$ph)"
}

# 1. With no owl running, --open starts one and opens the panel.
"$TOVIK" --open notes >"$XS_TMP/tovik.log" 2>&1 &
TOVIK_PID=$!
XS_PIDS+=("$TOVIK_PID")
wait_for "$MAP_TIMEOUT" find_pet || fail "no owl: $(cat "$XS_TMP/tovik.log")"
PET=$(find_pet)
expect_panel "Notes & To-Dos"
[ "$(owls)" = 1 ] || fail "$(owls) tovik processes"
ok "one tovik process"
xdotool key Escape # to the focused journal: hidden, kept for the run
wait_for 2 bash -c '! xdotool search --onlyvisible --name "^Tovik · Notes" >/dev/null' || fail "the journal did not close"

# 2. With an owl running, each --open reaches it.
for name in notes settings showcase; do
    command_ok --open "$name"
    case $name in
        notes) expect_panel "Notes & To-Dos" ;;
        settings) expect_panel "Settings" ;;
        showcase) expect_panel "Showcase" ;;
    esac
done
[ "$(owls)" = 1 ] || fail "$(owls) tovik processes"
ok "still one tovik process"

# 3. --hide unmaps the owl and keeps it unmapped; panels stay.
sleep 0.5
read -r X Y W H < <(xs_geometry "$PET")
STATES=$(xprop -id "$PET" _NET_WM_STATE _NET_WM_DESKTOP)
command_ok --hide
wait_for "$LIMIT" bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "the owl is still mapped"
sleep 1.5 # a tick of a running behaviour would have shown a frame again
xwininfo -id "$PET" | grep -q IsUnMapped || fail "the owl came back by itself"
[ -z "$(find_pet)" ] || fail "a visible owl while hidden"
find_titled Settings >/dev/null || fail "hiding the owl closed the settings panel: $(cat $XS_TMP/tovik.log; pgrep -a tovik; for w in $(xdotool search --name '^Tovik'); do echo "$w $(xdotool getwindowname $w) $(xwininfo -id $w | grep 'Map State') $(xprop -id $w WM_STATE _NET_WM_STATE | tr "\n" " ")"; done)"
ok "hidden: the owl is unmapped, the panels stay"

# 4. --show brings it back where it was, still out of the taskbar and on every desktop.
command_ok --show
wait_for "$LIMIT" find_pet || fail "the owl did not come back"
[ "$(xs_geometry "$PET")" = "$X $Y $W $H" ] || fail "the owl came back at $(xs_geometry "$PET"), was $X $Y $W $H"
# The window manager forgot the window's states when it was unmapped.
states=$(xprop -id "$PET" _NET_WM_STATE _NET_WM_DESKTOP)
[ "$states" = "$STATES" ] || fail "shown again with $states; before: $STATES"
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$states" || fail "shown again in the taskbar: $states"
ok "shown again at $X $Y, with the same states: $(tr '\n' ' ' <<<"$states")"

# 5. A plain start also brings a hidden owl back.
command_ok --hide
wait_for "$LIMIT" bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "the owl is still mapped"
command_ok
wait_for "$LIMIT" find_pet || fail "a plain start did not bring the owl back"
ok "a plain start brings a hidden owl back"

# 6. With no owl running, --hide starts none.
kill -TERM "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
command_ok --hide
sleep 0.5
[ "$(owls)" = 0 ] || fail "--hide started an owl"
ok "--hide with no owl running starts none"

echo "$checks passed, 0 failed"
