#!/usr/bin/env bash
# The settings panel in a real X server: opened from the ring menu, one window centred in the
# work area (title bar included) with the keyboard focus, the menu gone; moved, closed and
# reopened it comes back centred with its unsaved edits. Then driven through the
# accessibility bus as a screen reader would: every control named, thresholds, size and a new
# step saved to a compact settings file, and the owl resized.
# Usage: settings_test.sh path/to/tovik
# TOVIK_SETTINGS_SCREENSHOT=file.png keeps a picture of the panel as first opened.
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start
xs_start_a11y

PANEL_TITLE='Tovik · Settings'
SETTINGS_FILE="$XDG_DATA_HOME/Tovik/settings.json"
# Every window (shown or not) whose title ends in "Settings"; the exact title is checked below.
panel_windows() { xdotool search --name 'Settings$' 2>/dev/null || true; }
find_panel() { xdotool search --onlyvisible --name 'Settings$' | head -n1 | grep .; }
no_panel() { ! find_panel; }
panel_a11y() { a11y --window "$PANEL_TITLE" "$@"; }

# A window that has the keyboard focus, as an editor would.
xlogo -geometry 300x200+40+40 -name editor >/dev/null 2>&1 &
XS_PIDS+=($!)
EDITOR_WIN=$(xdotool search --sync --onlyvisible --classname editor | head -n1)

xs_start_tovik
[ "$W" = 280 ] || fail "the owl's window starts $W wide"
[ ! -e "$SETTINGS_FILE" ] || fail "a settings file exists before any save"
xdotool windowactivate --sync "$EDITOR_WIN" >/dev/null 2>&1 || xdotool windowfocus --sync "$EDITOR_WIN"

# Right click on the owl's lower body, then a left click on the menu's "Settings" button, found
# by its accessible name.
open_settings() {
    read -r X Y W H < <(xs_geometry "$PET")
    xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
    wait_for 2 find_menu || fail "no ring menu after a right click"
    press_ring_button Settings
    wait_for 3 find_panel || fail "no settings panel after pressing Settings: $(cat "$XS_TMP/tovik.log")"
    PANEL=$(find_panel)
}

# The panel: one window with the exact title, a 590 x 700 content area, its frame (title bar
# included) centred in the work area, the keyboard focus, and the ring menu gone.
check_presented() {
    local what=$1
    local count
    count=$(panel_windows | wc -l)
    [ "$count" = 1 ] || fail "$what: $count settings windows"
    xprop -id "$PANEL" _NET_WM_NAME | grep -qF "\"$PANEL_TITLE\"" || fail "$what: title $(xprop -id "$PANEL" _NET_WM_NAME)"
    wait_for 2 no_menu || fail "$what: the ring menu is still open"
    # The window manager may still be framing or moving the window: poll.
    wait_for 3 panel_centred || fail "$what: $CENTRED"
    wait_for 2 panel_has_focus || fail "$what: the focus is on $(xdotool getwindowfocus), not the panel $PANEL"
    ok "$what: one '$PANEL_TITLE' window, $CENTRED, focused, menu gone"
}

# Whether the panel's content is 590 x 700 and its frame centred in the work area; says why in CENTRED.
panel_centred() {
    local x y w h l r t b wx wy ww wh
    read -r x y w h < <(xs_geometry "$PANEL")
    if [ "${w}x${h}" != 590x700 ]; then CENTRED="content area ${w}x${h}"; return 1; fi
    read -r l r t b < <(xprop -id "$PANEL" _NET_FRAME_EXTENTS | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/')
    if ! (( ${t:-0} > 0 )); then CENTRED="no title bar (frame extents ${l:-} ${r:-} ${t:-} ${b:-})"; return 1; fi
    local fx=$((x - l)) fy=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
    read -r wx wy ww wh < <(xs_workarea)
    local want_x=$((wx + (ww - fw) / 2)) want_y=$((wy + (wh - fh) / 2))
    CENTRED="590x700 inside a ${fw}x${fh} frame at $fx,$fy; centred in the work area $wx,$wy ${ww}x${wh} it is at $want_x,$want_y"
    (( fx - want_x <= 1 && want_x - fx <= 1 && fy - want_y <= 1 && want_y - fy <= 1 ))
}
panel_has_focus() { [ "$(xdotool getwindowfocus)" = "$PANEL" ]; }

# 1. Opened from the ring menu.
open_settings
check_presented "first opening"
if [ -n "${TOVIK_SETTINGS_SCREENSHOT:-}" ]; then
    sleep 0.5
    read -r x y w h < <(xs_geometry "$PANEL")
    read -r l r t b < <(xprop -id "$PANEL" _NET_FRAME_EXTENTS | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/')
    import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$TOVIK_SETTINGS_SCREENSHOT"
fi

# 2. Every control has a name, the step rows' included.
UNNAMED=$(panel_a11y unnamed) || fail "controls without a name: $UNNAMED"
NAMES=$(panel_a11y names)
for name in 'Sit after' 'Sleep after' 'Idle pose interval' 'Pet size' '+ Add step' 'Save' \
            'Step 1 move' 'Step 1 seconds' 'Move step 1 up' 'Move step 1 down' 'Remove step 1' \
            'Step 4 move' 'Step 4 seconds' 'Move step 4 up' 'Move step 4 down' 'Remove step 4'; do
    grep -qF ": $name" <<<"$NAMES" || fail "no control named '$name' in: $NAMES"
done
grep -q 'combo box: Step 2 move' <<<"$NAMES" || fail "the pop-ups are not named: $NAMES"
ok "every control has an accessible name, the rows' too"
[ "$(panel_a11y text 'Sit after')" = 45 ] && [ "$(panel_a11y text 'Sleep after')" = 180 ] \
    || fail "the fields start at $(panel_a11y text 'Sit after') and $(panel_a11y text 'Sleep after')"

# Typing 200 into "Sit after", with the keyboard.
panel_a11y focus 'Sit after'
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 200
wait_for 2 test "$(panel_a11y text 'Sit after')" = 200 || fail "typing gave '$(panel_a11y text 'Sit after')'"
ok "typed 200 into Sit after"

# 3. Moved away, closed (the window manager's close), opened again: centred, one window, edits kept.
xdotool windowmove "$PANEL" 30 30
sleep 0.5
read -r x y w h < <(xs_geometry "$PANEL")
(( x < 100 && y < 100 )) || fail "the panel did not move ($x,$y)"
xdotool windowactivate --sync "$PANEL" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
wait_for 2 no_panel || fail "the panel did not close"
kill -0 "$TOVIK_PID" || fail "closing the panel ended the program"
ok "moved away and closed; the program runs on"
open_settings
check_presented "second opening"
[ "$(panel_a11y text 'Sit after')" = 200 ] || fail "the unsaved edit is gone: '$(panel_a11y text 'Sit after')'"
ok "the unsaved edit is still in Sit after"
[ ! -e "$SETTINGS_FILE" ] || fail "the settings file was written before Save"

# 4. Through the accessibility bus: empty "Sleep after", move "Pet size", add a step, save.
panel_a11y set-text 'Sleep after' ''
panel_a11y set-value 'Pet size' 400.6
panel_a11y find '401 px' || fail "the size read-out shows $(panel_a11y names | grep -E ' px' || true)"
ok "Pet size moved to 400.6: the read-out shows 401 px, the owl is still ${W} wide"
read -r _ _ w _ < <(xs_geometry "$PET")
[ "$w" = 280 ] || fail "the owl changed size before Save ($w)"
panel_a11y press '+ Add step'
panel_a11y find 'Step 5 move' || fail "no fifth row"
[ "$(panel_a11y label-with Status)" = 'Step added · choose a move' ] || fail "status after adding: '$(panel_a11y label-with Status)'"
ok "+ Add step adds a fifth row and says so"
panel_a11y press 'Save'
wait_for 2 test "$(panel_a11y label-with Status)" = Saved || fail "status after Save: '$(panel_a11y label-with Status)'"
ok "Save shows Saved"

WANT='{"sitAfter":200,"sleepAfter":201,"petSize":401,"idleFrameInterval":6,"steps":[{"move":"idle","seconds":12},{"move":"think","seconds":6},{"move":"happy","seconds":6},{"move":"idle","seconds":12},{"move":"idle","seconds":10}]}'
wait_for 2 test -s "$SETTINGS_FILE" || fail "no settings file after Save"
[ "$(cat "$SETTINGS_FILE")" = "$WANT" ] || fail "settings file: $(cat "$SETTINGS_FILE")"
ok "the settings file is compact, with sitAfter 200, sleepAfter 201, petSize 401 and five steps"

pet_is_401() { read -r _ _ w _ < <(xs_geometry "$PET"); [ "$w" = 401 ]; }
wait_for 3 pet_is_401 || fail "the owl's window is $(xs_geometry "$PET") after Save"
ok "the owl's window takes the new size (401 wide)"

# Ctrl+W closes the panel from the keyboard, like the window manager's close.
xdotool windowactivate --sync "$PANEL" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+w
wait_for 2 no_panel || fail "Ctrl+W did not close the panel"
kill -0 "$TOVIK_PID" || fail "Ctrl+W ended the program"
ok "Ctrl+W closes the panel"

echo "$checks passed, 0 failed"
