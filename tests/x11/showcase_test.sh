#!/usr/bin/env bash
# The showcase panel in a real X server: opened from the ring menu, its size and title, and
# a real pointer click on a card handing the address to the browser (or, with no browser at
# all, the status line telling so).
# Usage: showcase_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start

# The only program on Tovik's PATH records what it is asked to open.
xs_recording_opener recorder

# Tovik with only the recorder on its PATH.
start_tovik() { xs_start_tovik PATH="$XS_TMP/bin" "$@"; } # start_tovik [VAR=value …]
stop_tovik() { kill "$TOVIK_PID"; wait "$TOVIK_PID" 2>/dev/null || true; }

open_showcase() {
    xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
    wait_for 2 find_menu || fail "no ring menu"
    press_ring_button Showcase
    wait_for 2 find_showcase || fail "no showcase window: $(cat "$XS_TMP/tovik.log")"
    wait_for 2 no_menu || fail "the ring menu stayed open"
    SHOWCASE=$(find_showcase)
    sleep 0.3
    read -r SX SY SW SH < <(xs_geometry "$SHOWCASE")
}

# The strip under the cards, where the status line is.
status_strip() { convert "$XS_TMP/$1.png" -crop "$((SW - 60))x$((SH - 400))+$((SX + 30))+$((SY + 392))" +repage "$XS_TMP/$1-strip.png"; }
strip_changed() { compare -metric AE -fuzz 3% "$XS_TMP/$1-strip.png" "$XS_TMP/$2-strip.png" null: 2>&1 || true; }

start_tovik BROWSER="$XS_TMP/bin/recorder"
open_showcase
# Centred in the work area, title bar included.
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
read -r FL FR FT FB < <(xprop -id "$SHOWCASE" _NET_FRAME_EXTENTS | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)/\1 \2 \3 \4/')
OUTER_W=$((SW + FL + FR)) OUTER_H=$((SH + FT + FB))
LEFT=$((SX - FL - WA_X)) RIGHT=$((WA_X + WA_W - (SX - FL + OUTER_W)))
TOP=$((SY - FT - WA_Y)) BOTTOM=$((WA_Y + WA_H - (SY - FT + OUTER_H)))
(( ${LEFT#-} - ${RIGHT#-} <= 1 && ${RIGHT#-} - ${LEFT#-} <= 1 && TOP - BOTTOM <= 1 && BOTTOM - TOP <= 1 )) \
    || fail "not centred: left $LEFT right $RIGHT top $TOP bottom $BOTTOM"
ok "centred in the work area with its title bar (margins $LEFT/$RIGHT/$TOP/$BOTTOM)"
[ "$(xdotool getwindowfocus)" = "$SHOWCASE" ] || fail "the showcase does not have the keyboard focus"
ok "the showcase has the keyboard focus"
[ "$(find_showcase | wc -l)" = 1 ] || fail "more than one showcase window"
[ "${SW}x${SH}" = 650x440 ] || fail "showcase content is ${SW}x${SH}"
ok "Showcase in the ring menu opens one window titled 'Tovik · Showcase', 650x440"
[ -n "${TOVIK_SCREENSHOT:-}" ] && import -window root "$TOVIK_SCREENSHOT"

# A real click on the second card's picture (the cards sit 38 in from the sides, their
# pictures about 100 below the header).
import -window root "$XS_TMP/before.png"
xdotool mousemove $((SX + 38 + 280 + 14 + 140)) $((SY + 200)) click 1
wait_for 3 test -s "$XS_TMP/opened" || fail "the browser was not asked to open anything"
[ "$(cat "$XS_TMP/opened")" = "https://yosk.example" ] || fail "the browser got: $(cat "$XS_TMP/opened")"
sleep 0.3
import -window root "$XS_TMP/after.png"
status_strip before; status_strip after
[ "$(strip_changed before after)" = 0 ] || fail "the status line changed after a successful open"
ok "a click on the second card's picture hands https://yosk.example to the browser; the status stays empty"

# Opened again from the menu: the same window, back in the centre.
xdotool windowmove "$SHOWCASE" 20 20
xdotool windowactivate --sync "$SHOWCASE" key Escape
wait_for 2 bash -c '! xdotool search --onlyvisible --name "^Tovik · Showcase\$" | grep -q .' || fail "the showcase did not close"
FIRST=$SHOWCASE FIRST_AT="$SX $SY"
open_showcase
[ "$SHOWCASE" = "$FIRST" ] || fail "a second showcase window ($SHOWCASE, first $FIRST)"
[ "$SX $SY" = "$FIRST_AT" ] || fail "the reopened showcase is at $SX $SY, first at $FIRST_AT"
ok "moved, closed and reopened: the same window, back in its place"
stop_tovik

# No browser at all: the click fails and the status line says so.
rm -f "$XS_TMP/opened"
start_tovik
open_showcase
import -window root "$XS_TMP/before2.png"
xdotool mousemove $((SX + 38 + 140)) $((SY + 200)) click 1
sleep 0.5
import -window root "$XS_TMP/after2.png"
status_strip before2; status_strip after2
[ "$(strip_changed before2 after2)" != 0 ] || fail "no status after a failed open"
[ ! -e "$XS_TMP/opened" ] || fail "something was opened without a browser"
ok "with no way to open an address, the status line shows the failure"
stop_tovik

echo "$checks passed, 0 failed"
