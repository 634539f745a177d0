#!/usr/bin/env bash
# The settings panel (fields, buttons, pop-ups, sliders) keeps its light storybook look when the desktop's theme is dark: the
# same panel with the GTK theme's dark palette (which reaches Qt programs through the gtk3
# platform theme) matches the one with the default palette.
# Usage: darktheme_test.sh path/to/tovik path/to/apppalette
set -euo pipefail
TOVIK=$(readlink -f "$1")
APPPALETTE=$(readlink -f "$2")
MAP_TIMEOUT=${TOVIK_MAP_TIMEOUT:-2}
source "$(dirname "$0")/xsession.sh"
xs_start

DARK=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
read -r WINDOW_L TEXT_L < <(env "${DARK[@]}" "$APPPALETTE")
(( WINDOW_L < 100 && TEXT_L > 150 )) || fail "the dark theme does not reach Qt programs (window $WINDOW_L, text $TEXT_L)"
ok "a dark desktop theme gives Qt programs a dark palette (window lightness $WINDOW_L)"

find_panel() { xdotool search --onlyvisible --name '^Tovik · Settings$' | grep .; }
find_menu() { xdotool search --onlyvisible --name '^Tovik menu$' | head -n1 | grep .; }

shoot_panel() { # shoot_panel name [VAR=value …]
    local name=$1; shift
    env "$@" "$TOVIK" >"$XS_TMP/tovik-$name.log" 2>&1 &
    local pid=$!
    XS_PIDS+=("$pid")
    wait_for "$MAP_TIMEOUT" find_pet || fail "no pet window: $(cat "$XS_TMP/tovik-$name.log")"
    sleep 0.3
    local x y w h mx my mw mh sx sy sw sh
    read -r x y w h < <(xs_geometry "$(find_pet)")
    xdotool mousemove $((x + w / 2)) $((y + h - 40)) click 3
    wait_for 2 find_menu || fail "no ring menu"
    read -r mx my mw mh < <(xs_geometry "$(find_menu)")
    xdotool mousemove $((mx + 397)) $((my + 470 - 300)) click 1 # Settings
    wait_for 2 find_panel || fail "no settings window"
    xdotool mousemove 5 5
    sleep 0.5
    read -r sx sy sw sh < <(xs_geometry "$(find_panel)")
    import -window root -crop "${sw}x${sh}+${sx}+${sy}" +repage "$XS_TMP/$name.png"
    kill "$pid"; wait "$pid" 2>/dev/null || true
}

shoot_panel light
shoot_panel dark "${DARK[@]}"
[ -n "${TOVIK_SCREENSHOT:-}" ] && cp "$XS_TMP/dark.png" "$TOVIK_SCREENSHOT"
# The theme may bring its own font, so text need not match pixel for pixel; what must not
# change is the page: no dark areas (fields, buttons, pop-ups drawn in the dark palette).
dark_share() { convert "$XS_TMP/$1.png" -colorspace gray -threshold 45% -negate -format '%[fx:mean]' info:; }
LIGHT_DARK=$(dark_share light) DARK_DARK=$(dark_share dark)
awk -v a="$LIGHT_DARK" -v b="$DARK_DARK" 'BEGIN { exit !(b < 0.08 && b < a + 0.02) }' \
    || fail "the settings panel darkens under the dark theme (dark share $LIGHT_DARK -> $DARK_DARK)"
ok "the settings panel keeps its light look under the dark theme (dark share $LIGHT_DARK -> $DARK_DARK)"

echo "$checks passed, 0 failed"
