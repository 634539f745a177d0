#!/usr/bin/env bash
# The settings panel's Save when the disk stops answering, and in a data folder whose name is
# not UTF-8. With the writes held (TOVIK_WRITE_HOLD, in a build with TOVIK_TEST_HOOKS, as on a
# frozen disk) the owl takes the new size at once, the ring menu still opens and the panel says
# "Saving…", never "Saved"; once the disk is back it says "Saved" and the file holds the values. SIGTERM during
# a held save ends the program once the disk is back, with the file written.
# Usage: settings_stall_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
if ! xs_has_write_hold "$TOVIK"; then
    echo "SKIP: $TOVIK cannot hold its writes (configure with -DTOVIK_TEST_HOOKS=ON)"
    exit 77
fi
xs_start
xs_start_a11y

# Held writes are let go before anything else goes, or the cleanup would wait for a program
# that waits for its disk.
HOLD="$XS_TMP/hold"
stall_cleanup() {
    rm -f "$HOLD"
    xs_cleanup
}
trap stall_cleanup EXIT

PANEL_TITLE='Tovik · Settings'
SAVING=$'Saving\u2026'
find_panel() { xdotool search --onlyvisible --name 'Settings$' | head -n1 | grep .; }
panel_a11y() { a11y_bounded --window "$PANEL_TITLE" "$@"; }
status_is() { [ "$(panel_a11y label-with Status)" = "$1" ]; }
owl_is() { local w; read -r _ _ w _ < <(xs_geometry "$PET"); [ "$w" = "$1" ]; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

open_settings() {
    press_ring_button Settings
    wait_for 3 find_panel || fail "no settings panel after pressing Settings: $(cat "$XS_TMP/tovik.log")"
    wait_for 5 panel_a11y find Save || fail "the settings panel is not on the accessibility bus"
}

# Types the thresholds and the size into the panel and presses Save.
save_values() { # save_values SIT SIZE
    panel_a11y set-text 'Sit after' "$1"
    panel_a11y set-value 'Pet size' "$2"
    panel_a11y press Save
}

SETTINGS_FILE="$XDG_DATA_HOME/Tovik/settings.json"
WANT='{"sitAfter":250,"sleepAfter":251,"petSize":360,"idleFrameInterval":6,"steps":[{"move":"idle","seconds":12},{"move":"think","seconds":6},{"move":"happy","seconds":6},{"move":"idle","seconds":12}]}'

# 1. Writes held: the owl takes the settings at once, the ring menu opens and closes, the panel
#    says the file is being saved and nothing reaches the disk.
touch "$HOLD"
xs_start_tovik TOVIK_WRITE_HOLD="$HOLD"
open_settings
panel_a11y set-text 'Sleep after' ''
save_values 250 360
wait_for 3 owl_is 360 || fail "the owl is $(xs_geometry "$PET") after Save with the disk held"
ok "the owl takes the new size at once while the write is held"
xs_open_ring_menu
ok "the ring menu opens while the save is held"
read -r X Y W H < <(xs_geometry "$PET")
xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
wait_for 2 no_menu || fail "a second right click did not close the menu"
wait_for 3 status_is "$SAVING" || fail "status with the disk held: '$(panel_a11y label-with Status)'"
sleep 1 # some ticks pass: the status must not turn to Saved while the file is not written
status_is "$SAVING" || fail "the status turned to '$(panel_a11y label-with Status)' with the write held"
[ ! -e "$SETTINGS_FILE" ] || fail "a write went through the hold: $(cat "$SETTINGS_FILE")"
ok "with the disk held nothing is written and the panel says '$SAVING'"

# 2. The disk comes back: "Saved", and the file holds what was entered.
rm "$HOLD"
wait_for 5 status_is Saved || fail "status after the disk came back: '$(panel_a11y label-with Status)'"
file_is "$SETTINGS_FILE" "$WANT" || fail "settings file: $(cat "$SETTINGS_FILE" 2>/dev/null || echo missing)"
[ "$(panel_a11y text 'Sit after')" = 250 ] || fail "the field shows '$(panel_a11y text 'Sit after')'"
ok "once the disk is back the panel says Saved and the file holds sitAfter 250 and petSize 360"

# 3. SIGTERM during a held save: taken at once, the program ends once the disk is back, with
#    the newest values in the file.
touch "$HOLD"
save_values 300 400
wait_for 3 status_is "$SAVING" || fail "status of the second held save: '$(panel_a11y label-with Status)'"
kill -TERM "$TOVIK_PID"
sleep 1
kill -0 "$TOVIK_PID" 2>/dev/null || fail "the program ended with its settings write held"
rm "$HOLD"
wait_for 5 gone || fail "still running after the disk came back"
grep -q '"sitAfter":300,"sleepAfter":301,"petSize":400,' "$SETTINGS_FILE" \
    || fail "after SIGTERM the file holds $(cat "$SETTINGS_FILE")"
ok "SIGTERM during a held save ends the program once the disk is back, the new values written"

# 4. A data folder whose name holds a byte that is not UTF-8: the file lands in that very folder,
#    and no look-alike folder is made.
ODD_DATA="$XS_TMP/data-"$'\xff'
mkdir "$ODD_DATA"
xs_start_tovik XDG_DATA_HOME="$ODD_DATA"
open_settings
save_values 120 300
wait_for 5 status_is Saved || fail "status in the odd folder: '$(panel_a11y label-with Status)'"
grep -q '"sitAfter":120,' "$ODD_DATA/Tovik/settings.json" \
    || fail "no settings file in the folder named by XDG_DATA_HOME: $(ls -b "$XS_TMP")"
[ "$(ls -d "$XS_TMP"/data-* | wc -l)" = 1 ] || fail "a look-alike data folder was made: $(ls -b "$XS_TMP")"
ok "with XDG_DATA_HOME not UTF-8 the settings file lands in that very folder"

echo "$checks passed, 0 failed"
