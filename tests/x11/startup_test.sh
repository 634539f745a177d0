#!/usr/bin/env bash
# Starts the real binary in a real X server and checks where and how its window appears.
# Usage: startup_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start

SETTINGS="$XDG_DATA_HOME/Tovik/settings.json"
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
echo "work area: $WA_X $WA_Y $WA_W $WA_H"


stop_tovik() {
    kill "$TOVIK_PID"
    wait "$TOVIK_PID" 2>/dev/null || true
}

expect() { # expect "what" actual wanted
    [ "$2" = "$3" ] || fail "$1: got '$2', want '$3'"
    ok "$1 = $2"
}
expect_in() { # expect_in "what" actual low high
    (( $2 >= $3 && $2 <= $4 )) || fail "$1: got $2, want $3..$4"
    ok "$1 = $2"
}

# 1. No settings file: 280 × 300, bottom-right of the work area, right margin 36.
xs_start_tovik
expect "default size" "${W}x${H}" "280x300"
expect "right margin" "$((WA_X + WA_W - (X + W)))" "36"
expect "bottom on the work area's bottom" "$((Y + H))" "$((WA_Y + WA_H))"
DEFAULT_BOTTOM=$((Y + H))
DEFAULT_CENTRE2=$((2 * X + W)) # twice the centre, to stay in whole numbers

STATE=$(xprop -id "$PET" _NET_WM_STATE)
for atom in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_ABOVE; do
    grep -q "$atom" <<<"$STATE" || fail "missing $atom in: $STATE"
    ok "$atom"
done
expect "on every workspace" "$(xprop -id "$PET" _NET_WM_DESKTOP | awk '{print $NF}')" "4294967295"

# A normal window raised over the owl stays below it.
xlogo -geometry "500x500+$((X - 100))+$((Y - 100))" -name normalwindow >/dev/null 2>&1 &
XS_PIDS+=($!)
NORMAL=$(xdotool search --sync --onlyvisible --classname normalwindow | head -n1)
xdotool windowactivate --sync "$NORMAL" >/dev/null 2>&1 || true
xdotool windowraise "$NORMAL"
sleep 0.3
STACK=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -E 's/.*# //; s/,//g')
pos_of() { local i=0 w; for w in $STACK; do [ $((w)) -eq $(($1)) ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
(( $(pos_of "$PET") > $(pos_of "$NORMAL") && $(pos_of "$NORMAL") >= 0 )) \
    || fail "pet window is not above the normal window: $STACK (pet $PET, normal $NORMAL)"
ok "above a raised normal window"
if [ -n "${TOVIK_SCREENSHOT:-}" ] && command -v import >/dev/null; then
    import -window root "$TOVIK_SCREENSHOT"
fi
stop_tovik
expect "no settings file created" "$(test -e "$XDG_DATA_HOME/Tovik" && echo exists || echo absent)" "absent"

# 2. petSize 400: 400 × 428.57… rounded, same bottom edge and centre.
mkdir -p "$(dirname "$SETTINGS")"
printf '{"petSize":400}' >"$SETTINGS"
xs_start_tovik
expect "width for petSize 400" "$W" "400"
expect_in "height for petSize 400" "$H" 428 429
expect "bottom kept" "$((Y + H))" "$DEFAULT_BOTTOM"
expect "centre kept" "$((2 * X + W))" "$DEFAULT_CENTRE2"
stop_tovik
expect "settings file untouched" "$(cat "$SETTINGS")" '{"petSize":400}'

# 3. Malformed or wrongly typed files leave the defaults and stay as they were.
for bad in '{"petSize":"400"}' '{"petSize":400,' '{"petSize":4.5e2}' '[400]'; do
    printf '%s' "$bad" >"$SETTINGS"
    xs_start_tovik
    expect "defaults with $bad" "${W}x${H}" "280x300"
    stop_tovik
    expect "bad file kept" "$(cat "$SETTINGS")" "$bad"
done

echo "$checks passed, 0 failed"
