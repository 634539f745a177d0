#!/usr/bin/env bash
# The owl comes back where it was left: dragged somewhere, quit and started again, it starts
# there; started on other screens (here another X server with a smaller screen) it starts in
# its usual corner, and back on the first screens it is where it was left there.
# Usage: place_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
# One home for every X server of the test: the state file outlives each.
SHARED=$(mktemp -d /tmp/tovik-place.XXXXXX)
trap 'rm -rf "$SHARED"' EXIT
export XDG_STATE_HOME="$SHARED/state"
PLACE="$XDG_STATE_HOME/Tovik/place.json"

# Starts the owl, checks where it is (x y of its window, or "corner" for the usual start:
# right margin 36 above the panel), and with `drag X Y` drags it by its body to put its
# window's top-left there; then quits with SIGTERM.
session() { # session WIDTH HEIGHT EXPECT [drag X Y]
    (
        SCREEN_W=$1 SCREEN_H=$2
        source "$HERE/xsession.sh"
        LIMIT=$(xs_limit 5)
        # xsession.sh gives each server its own home; the state folder stays shared.
        export XDG_STATE_HOME="$SHARED/state"
        xs_start
        read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
        xs_start_tovik --settle 0.5
        local expect=$3
        if [ "$expect" = corner ]; then
            expect="$((WA_X + WA_W - W - 36)) $((WA_Y + WA_H - H))"
        fi
        [ "$X $Y" = "$expect" ] || fail "${1}x$2: the owl started at $X $Y, not $expect"
        ok "${1}x$2: the owl starts at $X $Y"
        if [ "${4:-}" = drag ]; then
            local gx=$((X + W / 2)) gy=$((Y + H - 60))
            xdotool mousemove "$gx" "$gy" mousedown 1
            sleep 0.1
            local step
            for step in 1 2 3 4; do
                xdotool mousemove $((gx + ($5 - X) * step / 4)) $((gy + ($6 - Y) * step / 4))
                sleep 0.05
            done
            xdotool mouseup 1
            sleep 0.5
            read -r X Y W H < <(xs_geometry "$PET")
            [ "$X $Y" = "$5 $6" ] || fail "the drag left the owl at $X $Y, not $5 $6"
            wait_for "$LIMIT" test -s "$PLACE" || fail "no place was remembered"
            ok "dragged to $X $Y: $(cat "$PLACE")"
        fi
        kill -TERM "$TOVIK_PID"
        wait "$TOVIK_PID" || fail "tovik ended with $?"
        echo "$checks checks held"
    ) || exit 1
}

session 1280 1024 corner drag 300 200
session 1280 1024 "300 200"
session 1024 768 corner
session 1280 1024 "300 200"
echo "4 passed, 0 failed"
