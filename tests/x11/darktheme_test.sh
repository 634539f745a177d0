#!/usr/bin/env bash
# Every panel keeps its light storybook look when the desktop's theme is dark: the settings
# panel and a step's pop-up list, the journal with tasks and the note's context menu, and the
# showcase, shown with the GTK theme's dark palette (which reaches Qt programs through the gtk3
# platform theme), match the same with the default palette.
# Usage: darktheme_test.sh path/to/tovik path/to/apppalette
#   TOVIK_SCREENSHOTS=folder keeps the dark run's pictures there.
set -euo pipefail
TOVIK=$(readlink -f "$1")
APPPALETTE=$(readlink -f "$2")
HERE=$(dirname "$0")
source "$HERE/xsession.sh"
xs_start

DARK=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
read -r WINDOW_L TEXT_L < <(env "${DARK[@]}" "$APPPALETTE")
(( WINDOW_L < 100 && TEXT_L > 150 )) || fail "the dark theme does not reach Qt programs (window $WINDOW_L, text $TEXT_L)"
ok "a dark desktop theme gives Qt programs a dark palette (window lightness $WINDOW_L)"

panel_gone() { ! find_titled "$1"; }

# Two tasks, one of them done, in the journal's own file format.
mkdir -p "$XDG_DATA_HOME/Tovik"
write_journal() {
    local first='{"id":"6F1A2B3C-4D5E-4F60-8172-93A4B5C6D7E8","text":"Water the plants","isDone":false}'
    local second='{"id":"0A1B2C3D-4E5F-4061-8273-9A4B5C6D7E8F","text":"Call Ada about the owl","isDone":true}'
    printf '%s' "{\"note\":\"Feed the owl\",\"todos\":[$first,$second]}" >"$XDG_DATA_HOME/Tovik/notes-todo.json"
}

# Opens the panel TITLE through the ring menu's button BUTTON; the panel's geometry goes to
# SX SY SW SH.
open_panel() { # open_panel button title
    press_ring_button "$1"
    wait_for 3 find_titled "$2" || fail "no $2 window: $(cat "$XS_TMP/tovik.log")"
    xdotool mousemove 5 5
    sleep 0.5
    read -r SX SY SW SH < <(xs_geometry "$(find_titled "$2")")
}
shoot() { import -window root -crop "$3x$4+$1+$2" +repage "$XS_TMP/$5.png"; } # shoot x y w h name

shoot_all() { # shoot_all mode [VAR=value …]
    local mode=$1; shift
    write_journal
    xs_start_tovik --settle 1 "$@"

    # Places below are those of the panels' own layout, from the panel's top-left.
    open_panel Settings Settings
    shoot "$SX" "$SY" "$SW" "$SH" "$mode-settings"
    xdotool mousemove $((SX + 100)) $((SY + 303)) click 1 # the first step's move
    sleep 0.6
    # The list opens over the box, as wide as it and a few rows high.
    shoot $((SX + 32)) $((SY + 318)) 140 60 "$mode-list"
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    wait_for 2 panel_gone Settings || fail "the settings panel did not close"

    open_panel Notes 'Notes & To-Dos'
    xdotool mousemove $((SX + 115)) $((SY + 101)) click 1 # the To-Dos tab
    sleep 0.4
    xdotool mousemove 5 5
    sleep 0.2
    shoot "$SX" "$SY" "$SW" "$SH" "$mode-journal"
    shoot $((SX + TASKS_X)) $((SY + TASKS_Y)) "$TASKS_W" "$TASKS_H" "$mode-tasks"
    xdotool mousemove $((SX + 53)) $((SY + 101)) click 1 # the Notes tab
    sleep 0.3
    xdotool mousemove $((SX + 300)) $((SY + 420)) click 3
    sleep 0.6
    shoot $((SX + 304)) $((SY + 424)) 120 120 "$mode-menu"
    xdotool key Escape
    sleep 0.3
    xdotool mousemove 5 5 key Escape
    wait_for 2 panel_gone 'Notes & To-Dos' || fail "the journal did not close"

    open_panel Showcase Showcase
    shoot "$SX" "$SY" "$SW" "$SH" "$mode-showcase"
    kill "$TOVIK_PID"; wait "$TOVIK_PID" 2>/dev/null || true
}

TASKS_X=55 TASKS_Y=198 TASKS_W=250 TASKS_H=58
shoot_all light
shoot_all dark "${DARK[@]}"
if [ -n "${TOVIK_SCREENSHOTS:-}" ]; then
    for name in settings list journal menu showcase; do
        cp "$XS_TMP/dark-$name.png" "$TOVIK_SCREENSHOTS/dark-$name.png"
    done
fi

# The theme may bring its own font, so text need not match pixel for pixel; what must not
# change is the page: no dark areas (fields, buttons, lists, menus drawn in the dark palette),
# and text still in dark ink.
share_below() { convert "$XS_TMP/$1.png" -colorspace gray -threshold "$2%" -negate -format '%[fx:mean]' info:; }
for name in settings journal showcase; do
    LIGHT=$(share_below "light-$name" 45) DARKENED=$(share_below "dark-$name" 45)
    awk -v a="$LIGHT" -v b="$DARKENED" 'BEGIN { exit !(b < a + 0.04) }' \
        || fail "the $name panel darkens under the dark theme (dark share $LIGHT -> $DARKENED)"
    ok "the $name panel keeps its light look under the dark theme (dark share $LIGHT -> $DARKENED)"
done
# A pop-up's rows may fall elsewhere in another font; what counts is its light background.
for name in list menu; do
    DARKENED=$(share_below "dark-$name" 45)
    awk -v b="$DARKENED" 'BEGIN { exit !(b < 0.3) }' || fail "the $name is dark under the dark theme (dark share $DARKENED)"
    ok "the $name stays light under the dark theme (dark share $DARKENED)"
done
LIGHT=$(share_below light-tasks 60) DARKENED=$(share_below dark-tasks 60)
awk -v a="$LIGHT" -v b="$DARKENED" 'BEGIN { exit !(a > 0.02 && b > a / 2) }' \
    || fail "the task text fades under the dark theme (ink share $LIGHT -> $DARKENED)"
ok "the task text stays in dark ink under the dark theme (ink share $LIGHT -> $DARKENED)"

# A GTK theme starts GTK inside Tovik; screen readers must still find one "tovik", the one with
# the windows, and its controls by name.
xs_start_a11y
xs_start_tovik --log "$XS_TMP/tovik-a11y.log" --settle 1 "${DARK[@]}" # settled and on the accessibility bus
APPS=$(a11y apps | grep -cix tovik || true)
[ "$APPS" = 1 ] || fail "$APPS applications named tovik on the accessibility bus under the GTK theme"
xs_open_ring_menu
wait_for 3 a11y --window 'Tovik menu' extents Settings >/dev/null || fail "the menu's Settings button is not on the accessibility bus under the GTK theme"
ok "under the GTK theme one tovik is on the accessibility bus, and its menu's buttons are found by name"
# The layout the scripts fall back on without the accessibility bus is where the buttons are.
for name in "${!XS_RING_LAYOUT[@]}"; do
    ring_button_centre "$name"
    read -r lx ly <<<"${XS_RING_LAYOUT[$name]}"
    (( BX == MX + lx && BY == MY + MH - ly )) \
        || fail "the $name button's centre is at $BX,$BY; the fallback layout has it at $((MX + lx)),$((MY + MH - ly))"
done
ok "every ring button is where the fallback layout puts it (${#XS_RING_LAYOUT[@]} buttons)"

echo "$checks passed, 0 failed"
