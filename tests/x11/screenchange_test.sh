#!/usr/bin/env bash
# Screens that change under open panels: with the journal open on a 1280 × 1024 screen, the
# screen becomes 800 × 600 (a new resolution, as `xrandr -s` sets it) and afterwards the
# whole journal, title bar and borders included, is inside it, and still takes typing. The
# desktop is Xephyr (which can change its size) inside Xvfb, with openbox.
# Usage: screenchange_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xsession.sh"
xs_require Xephyr "Debian package xserver-xephyr"
xs_require xrandr "Debian package x11-xserver-utils"
source "$HERE/notes_helpers.sh"

# The host, then the desktop on it; each picks a free display itself.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$XS_TMP/host" >"$XS_TMP/xvfb.log" 2>&1 &
XS_PIDS+=($!)
wait_for 10 test -s "$XS_TMP/host" || fail "Xvfb did not start: $(cat "$XS_TMP/xvfb.log")"
DISPLAY=":$(head -n1 "$XS_TMP/host")" Xephyr -displayfd 3 -screen 1280x1024 -resizeable -nolisten tcp \
    3>"$XS_TMP/display" >"$XS_TMP/xephyr.log" 2>&1 &
XS_PIDS+=($!)
wait_for 10 test -s "$XS_TMP/display" || fail "Xephyr did not start: $(cat "$XS_TMP/xephyr.log")"
export DISPLAY=":$(head -n1 "$XS_TMP/display")"
wait_for 10 xdpyinfo || fail "Xephyr does not answer"
xs_start_wm openbox

# The journal's whole window (frame included) as "x y w h".
framed() {
    local x y w h l r t b
    read -r x y w h < <(xs_geometry "$JOURNAL")
    read -r l r t b < <(xprop -id "$JOURNAL" _NET_FRAME_EXTENTS | sed -E 's/.*= //; s/,//g')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
inside() { # inside WIDTH HEIGHT
    local x y w h
    read -r x y w h < <(framed)
    (( x >= 0 && y >= 0 && x + w <= $1 && y + h <= $2 ))
}

xs_start_tovik
"$TOVIK" --open notes >>"$XS_TMP/tovik.log" 2>&1
wait_for 5 find_journal || fail "no journal: $(cat "$XS_TMP/tovik.log")"
JOURNAL=$(find_journal)
wait_for 5 inside 1280 1024 || fail "the journal is not inside the screen at first: $(framed)"
ok "the journal is open at $(framed) on 1280 × 1024"

xrandr -s 800x600 2>/dev/null || true # Xephyr has no gamma to report
wait_for 5 bash -c '[ "$(xdpyinfo | awk "/dimensions:/ { print \$2 }")" = 800x600 ]' || fail "the screen did not change"
wait_for 5 inside 800 600 || fail "the journal stayed partly outside 800 × 600: $(framed)"
ok "after the screen became 800 × 600 the whole journal is inside it: $(framed)"
import -window root "$XS_TMP/800x600.png"
[ -n "${TOVIK_SHOTS:-}" ] && cp "$XS_TMP/800x600.png" "$TOVIK_SHOTS/journal-after-800x600.png"

xdotool windowactivate --sync "$JOURNAL"
xdotool type --delay 30 'still here'
wait_for 5 bash -c "grep -q 'still here' '$NOTES'" || fail "typing after the change was not saved: $(cat "$NOTES" 2>&1)"
ok "the journal takes typing after the change"
kill "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
echo "$checks passed, 0 failed"
