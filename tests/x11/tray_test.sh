#!/usr/bin/env bash
# The owl's icon in an XEmbed system tray (trayer): without a tray Tovik starts as before and
# prints nothing; a tray started later picks the icon up; a right click on the icon opens its
# menu, and "Notes & To-Dos" chosen with the keyboard opens the journal; "Hide Tovik" puts
# the owl away and the same entry, then "Show Tovik", brings it back. With a dark desktop
# theme the menu stays light, and "Quit" from it ends Tovik.
# Usage: tray_test.sh path/to/tovik
#   TOVIK_SCREENSHOTS=folder keeps a picture of the screen with the menu open in the dark theme.
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(dirname "$0")
source "$HERE/xsession.sh"
xs_require trayer "Debian package trayer"
xs_start

# A menu window of Tovik's on screen: a pop-up (override-redirect) wider than the icon.
find_popup() {
    local w width
    for w in $(xdotool search --onlyvisible --class '^tovik$'); do
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
        width=$(xwininfo -id "$w" | awk '/Width:/ { print $NF }')
        (( width > 60 )) && { echo "$w"; return 0; }
    done
    return 1
}
no_popup() { ! find_popup; }
# Right-clicks the tray icon and waits for its menu; sets POPUP and its geometry PX PY PW PH.
open_tray_menu() {
    local x y w h
    read -r x y w h < <(xs_geometry "$(tray_icon)")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    wait_for 3 find_popup || fail "no menu after a right click on the tray icon"
    POPUP=$(find_popup)
    sleep 0.3 # drawn
    read -r PX PY PW PH < <(xs_geometry "$POPUP")
}

# No tray: the owl as always, not a word on its output, no icon window anywhere.
xs_start_tovik --settle 1
kill -0 "$TOVIK_PID" || fail "Tovik ended without a tray"
[ ! -s "$XS_TMP/tovik.log" ] || fail "Tovik printed something without a tray: $(cat "$XS_TMP/tovik.log")"
ok "without a tray Tovik starts and prints nothing"

# A tray started later takes the icon.
xs_start_tray
wait_for 5 tray_icon || fail "the tray did not get Tovik's icon: $(xwininfo -tree -id "$(tray_window)")"
read -r _ _ IW IH < <(xs_geometry "$(tray_icon)")
(( IW >= 16 && IH >= 16 )) || fail "the tray icon is ${IW}x$IH"
ok "a tray started after Tovik shows its icon (${IW}x$IH)"

open_tray_menu
ok "a right click on the icon opens the menu (${PW}x$PH)"
# From the top: Settings, Notes & To-Dos.
xdotool key Down
sleep 0.1
xdotool key Down
sleep 0.1
xdotool key Return
wait_for 3 find_titled 'Notes & To-Dos' || fail "no journal window after choosing Notes & To-Dos: $(cat "$XS_TMP/tovik.log")"
wait_for 2 no_popup || fail "the menu stayed open"
ok "Notes & To-Dos chosen with the keyboard opens the journal"
[ ! -s "$XS_TMP/tovik.log" ] || fail "Tovik printed something: $(cat "$XS_TMP/tovik.log")"

# "Hide Tovik" (the fourth entry) puts the owl away; the entry then reads "Show Tovik" and
# brings it back where it was.
read -r X Y W H < <(xs_geometry "$PET")
choose_fourth() {
    open_tray_menu
    local i
    for i in 1 2 3 4; do xdotool key Down; sleep 0.1; done
    xdotool key Return
    wait_for 2 no_popup || fail "the menu stayed open"
}
choose_fourth
wait_for 2 bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "Hide Tovik left the owl on screen"
ok "Hide Tovik puts the owl away"
choose_fourth
wait_for 2 find_pet || fail "Show Tovik did not bring the owl back"
[ "$(xs_geometry "$PET")" = "$X $Y $W $H" ] || fail "the owl came back at $(xs_geometry "$PET"), was $X $Y $W $H"
ok "Show Tovik brings it back where it was"
kill "$TOVIK_PID"; wait "$TOVIK_PID" 2>/dev/null || true

# A dark desktop theme: the menu keeps the panels' light look.
xs_start_tovik --settle 1 --log "$XS_TMP/dark.log" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
wait_for 5 tray_icon || fail "the tray did not get Tovik's icon in the dark theme"
open_tray_menu
if [ -n "${TOVIK_SCREENSHOTS:-}" ]; then
    mkdir -p "$TOVIK_SCREENSHOTS"
    import -window root "$TOVIK_SCREENSHOTS/tray-dark.png"
fi
LIGHTNESS=$(import -window root -crop "${PW}x$PH+$PX+$PY" +repage -colorspace Gray -format '%[fx:int(255*mean)]' info:)
(( LIGHTNESS > 180 )) || fail "the tray menu is dark under a dark theme (mean lightness $LIGHTNESS of 255)"
ok "under a dark theme the menu stays light (mean lightness $LIGHTNESS of 255)"
# Up from nothing chosen wraps to the last entry, Quit.
xdotool key Up
sleep 0.1
xdotool key Return
wait_for 5 bash -c "! kill -0 $TOVIK_PID" || fail "Tovik still runs after Quit from the tray menu"
ok "Quit from the tray menu ends Tovik"

echo "PASS: $checks checks"
