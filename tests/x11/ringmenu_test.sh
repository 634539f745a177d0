#!/usr/bin/env bash
# The ring menu in a real X server: opening around the owl, its look, the moving story
# owl, closing, Sleep, dimming while the owl sits, the keyboard focus, and Quit.
# Usage: ringmenu_test.sh path/to/tovik path/to/frameof path/to/resources
set -euo pipefail
TOVIK=$(readlink -f "$1")
FRAMEOF=$(readlink -f "$2")
RESOURCES=$(readlink -f "$3")
source "$(dirname "$0")/xsession.sh"
xs_start

# A window that has the keyboard focus, as an editor would.
xlogo -geometry 300x200+40+40 -name editor >/dev/null 2>&1 &
XS_PIDS+=($!)
EDITOR_WIN=$(xdotool search --sync --onlyvisible --classname editor | head -n1)

start_tovik() { # start_tovik settings-json
    mkdir -p "$XDG_DATA_HOME/Tovik"
    printf '%s' "$1" >"$XDG_DATA_HOME/Tovik/settings.json"
    xs_start_tovik
    # A spot on the owl's lower body: the ring menu has nothing there.
    OWL_X=$((X + W / 2)) OWL_Y=$((Y + H - 40))
}
focus_editor() {
    xdotool windowactivate --sync "$EDITOR_WIN" >/dev/null 2>&1 || xdotool windowfocus --sync "$EDITOR_WIN"
}

start_tovik '{"sitAfter":4,"sleepAfter":600,"steps":[{"move":"idle","seconds":30}]}'
focus_editor
FOCUS_BEFORE=$(xdotool getwindowfocus)

# 1. A right click opens the menu: 520 × 470, centred on the owl, kept inside the work area.
xdotool mousemove "$OWL_X" "$OWL_Y" click 3
wait_for 2 find_menu || fail "no ring menu after a right click"
MENU=$(find_menu)
FIRST_MENU=$MENU
sleep 0.3
read -r MX MY MW MH < <(xs_geometry "$MENU")
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
[ "${MW}x${MH}" = "520x470" ] || fail "menu is ${MW}x${MH}"
clamp() { local v=$1 lo=$2 hi=$3; (( v < lo )) && v=$lo; (( v > hi )) && v=$hi; echo "$v"; }
WANT_CX=$(clamp $((X + W / 2)) $((WA_X + 260)) $((WA_X + WA_W - 260)))
WANT_CY=$(clamp $((Y + H / 2)) $((WA_Y + 235)) $((WA_Y + WA_H - 235)))
[ $((MX + 260)) = "$WANT_CX" ] && [ $((MY + 235)) = "$WANT_CY" ] \
    || fail "menu centre $((MX + 260)),$((MY + 235)), want $WANT_CX,$WANT_CY"
ok "a right click opens a 520x470 menu centred on the owl, kept on screen"
STATE=$(xprop -id "$MENU" _NET_WM_STATE)
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$STATE" && grep -q _NET_WM_STATE_ABOVE <<<"$STATE" \
    || fail "menu window state: $STATE"
ok "no taskbar entry, above other windows"

# 3. The keyboard focus stayed where it was.
[ "$(xdotool getwindowfocus)" = "$FOCUS_BEFORE" ] || fail "the focus moved from $FOCUS_BEFORE to $(xdotool getwindowfocus)"
ok "the focused window keeps the keyboard focus"

# The branch, the medallions and the night owl are drawn; the owl moves. Three shots half
# a second apart: the bobbing passes the same height twice a cycle, so two shots alone
# could catch it at equal heights.
for shot in a b c; do
    import -window root "$XS_TMP/menu-$shot.png"
    [ "$shot" = c ] || sleep 0.5
done
[ -n "${TOVIK_SCREENSHOT:-}" ] && cp "$XS_TMP/menu-a.png" "$TOVIK_SCREENSHOT"
# The night owl's room (panel widget coordinates 210..310 x 190..290).
owl_crop() { convert "$XS_TMP/menu-$1.png" -crop "110x110+$((MX + 205))+$((MY + 470 - 290 - 5))" +repage "$XS_TMP/owl-$1.png"; }
changed() { compare -metric AE -fuzz 5% "$XS_TMP/owl-$1.png" "$XS_TMP/owl-$2.png" null: 2>&1 || true; }
owl_crop a; owl_crop b; owl_crop c
MOVED=$(printf '%s\n' "$(changed a b)" "$(changed b c)" "$(changed a c)" | sort -n | tail -n1)
(( ${MOVED%.*} > 100 )) || fail "the story owl did not move ($MOVED pixels changed)"
ok "the story owl moves between screenshots ($MOVED pixels changed)"
# The branch strip is painted: many opaque, non-background pixels across the top.
BRANCH=$(convert "$XS_TMP/menu-a.png" -crop "520x175+$MX+$((MY + 45))" +repage -fuzz 8% -fill black \
    -opaque "$(convert "$XS_TMP/menu-a.png" -format '%[pixel:p{2,2}]' info:)" -fill white +opaque black \
    -format '%[fx:mean]' info:)
awk -v b="$BRANCH" 'BEGIN { exit !(b > 0.3) }' || fail "the branch covers only $BRANCH of its strip"
ok "the branch is painted across the top ($BRANCH of the strip)"

# Tooltips show although the menu never becomes the active window: resting on "Sit" for
# 1.5 s shows a tooltip window under the pointer, as wide as "Make Tovik sit" needs.
find_tooltip() {
    local w
    for w in $(xdotool search --onlyvisible --class tovik); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '= _NET_WM_WINDOW_TYPE_TOOLTIP' && { echo "$w"; return 0; }
    done
    return 1
}
ring_button_centre Sit
SIT_X=$BX SIT_Y=$BY
xdotool mousemove $((SIT_X - 2)) $((SIT_Y - 2))
sleep 0.1
xdotool mousemove "$SIT_X" "$SIT_Y"
sleep 1.5
TIP=$(find_tooltip) || fail "no tooltip after resting 1.5 s on Sit"
read -r TX TY TW TH < <(xs_geometry "$TIP")
(( TX <= SIT_X + 40 && TX + TW >= SIT_X - 40 && TY >= SIT_Y && TY <= SIT_Y + 60 )) \
    || fail "the tooltip at $TX,$TY ${TW}x$TH is not under the pointer at $SIT_X,$SIT_Y"
(( TW >= 60 )) || fail "the tooltip is only $TW wide: not \"Make Tovik sit\""
[ -n "${TOVIK_SCREENSHOT:-}" ] && import -window root "${TOVIK_SCREENSHOT%.png}-tooltip.png"
ok "resting on Sit shows a ${TW}x$TH tooltip under the pointer"
xdotool mousemove "$OWL_X" "$OWL_Y"
no_tooltip() { ! find_tooltip; }
wait_for 3 no_tooltip || fail "the tooltip stays after the pointer left"

# 2. A second right click closes it.
xdotool mousemove "$OWL_X" "$OWL_Y" click 3
wait_for 2 no_menu || fail "a second right click did not close the menu"
ok "a second right click closes the menu"

# Sleep: the owl falls asleep and the menu closes.
xdotool mousemove "$OWL_X" "$OWL_Y" click 3
wait_for 2 find_menu || fail "no menu"
press_ring_button Sleep
wait_for 2 no_menu || fail "Sleep did not close the menu"
sleep 0.2
import -window root "$XS_TMP/asleep.png"
SHOWN=$("$FRAMEOF" "$RESOURCES" "$X" "$((Y + H - W))" "$W" "idle.webp,sleeping.webp,sitting.webp" "$XS_TMP/asleep.png" | awk '{print $2}')
[ "$SHOWN" = sleeping.webp ] || fail "after Sleep the owl shows $SHOWN"
ok "Sleep puts the owl to sleep and closes the menu"

# Left open, the menu dims Sit when the owl sits down by itself (after 4 quiet seconds).
xdotool mousemove "$OWL_X" "$OWL_Y" click 3 # wakes the owl and opens the menu
wait_for 2 find_menu || fail "no menu"
MENU=$(find_menu)
# The window closed before was kept, hidden, and is shown again with its states: the window
# manager dropped them when it was unmapped.
[ "$MENU" = "$FIRST_MENU" ] || fail "the menu opened in a new window $MENU, not in the kept $FIRST_MENU"
menu_states_back() {
    local state
    state=$(xprop -id "$MENU" _NET_WM_STATE)
    grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" && grep -q _NET_WM_STATE_ABOVE <<<"$state"
}
wait_for 3 menu_states_back || fail "reopened menu window state: $(xprop -id "$MENU" _NET_WM_STATE)"
ok "reopened in the kept window, again with no taskbar entry and above other windows"
read -r MX MY MW MH < <(xs_geometry "$MENU")
xdotool mousemove 5 5
sleep 0.5
import -window root "$XS_TMP/sit-before.png"
sleep 4.5
import -window root "$XS_TMP/sit-after.png"
# The Sit button's 64 x 64 square.
ring_button_centre Sit
contrast_of() { convert "$1" -crop "64x64+$((BX - 32))+$((BY - 32))" +repage -colorspace gray -format '%[fx:standard_deviation]' info:; }
BEFORE=$(contrast_of "$XS_TMP/sit-before.png")
AFTER=$(contrast_of "$XS_TMP/sit-after.png")
awk -v b="$BEFORE" -v a="$AFTER" 'BEGIN { exit !(a < b * 0.75) }' || fail "the Sit button did not dim ($BEFORE -> $AFTER)"
ok "the Sit button dims when the owl sits by itself (contrast $BEFORE -> $AFTER)"
press_ring_button Sit
sleep 0.4
find_menu >/dev/null || fail "pressing the dimmed Sit button closed the menu"
ok "the dimmed Sit button does nothing"

# 4. Quit ends the program with status 0 within a second.
press_ring_button Quit
wait_for 1 gone || fail "still running a second after Quit"
set +e
wait "$TOVIK_PID"
STATUS=$?
set -e
[ "$STATUS" = 0 ] || fail "exit status $STATUS after Quit"
ok "Quit ends the program with status 0"

echo "$checks passed, 0 failed"
