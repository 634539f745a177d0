#!/usr/bin/env bash
# The showcase and the browser's opener in a real X server, driven as a screen reader would:
# an opener that ends in error makes the status line say so, readable and announced over the
# accessibility bus, and the panel comes in front of the journal to say it; an opener that
# brings up a window and ends well leaves that window above the panel, which floats again
# once activated or presented anew from the ring menu.
# Usage: showcase_open_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start
xs_start_a11y

# Tovik's only opener: records the address, then fails, or with $XS_TMP/succeed maps a
# window of its own (the "browser") and ends well.
xs_recording_opener xdg-open "[ -e '$XS_TMP/succeed' ] || exit 1" \
    '/usr/bin/xlogo -name browser -geometry 500x400+100+100 >/dev/null 2>&1 &' 'exit 0'

TITLE='Tovik · Showcase'
find_browser() { xdotool search --onlyvisible --classname '^browser$' | head -n1 | grep .; }
browsers_are() { [ "$(xdotool search --onlyvisible --classname '^browser$' | wc -l)" -eq "$1" ]; }
status_is() { [ "$(a11y --window "$TITLE" --timeout 1 label-with Status 2>/dev/null)" = "$1" ]; }

xs_start_tovik PATH="$XS_TMP/bin"

open_showcase() {
    xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
    wait_for 2 find_menu || fail "no ring menu"
    press_ring_button Showcase
    wait_for 2 find_showcase || fail "no showcase window: $(cat "$XS_TMP/tovik.log")"
    wait_for 2 no_menu || fail "the ring menu stayed open"
    SHOWCASE=$(find_showcase)
    read -r SX SY SW SH < <(xs_geometry "$SHOWCASE")
}
above() { xprop -id "$SHOWCASE" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not_above() { ! above; }
# Whether window $1 is stacked above window $2 (their frames, as the window manager keeps them).
stacked_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -E 's/.*# //; s/, / /g')
    python3 - "$1" "$2" $order <<'PY'
import sys
upper, lower, order = int(sys.argv[1]), int(sys.argv[2]), [int(w, 16) for w in sys.argv[3:]]
sys.exit(0 if upper in order and lower in order and order.index(upper) > order.index(lower) else 1)
PY
}

open_showcase
wait_for 2 above || fail "the showcase does not float: $(xprop -id "$SHOWCASE" _NET_WM_STATE)"
wait_for 5 status_is '' || fail "the status is not empty at first: '$(a11y --window "$TITLE" label-with Status)'"

# The journal is open too: it floats as well, under the showcase presented after it.
press_ring_button Notes
wait_for 3 find_journal || fail "no journal: $(cat "$XS_TMP/tovik.log")"
JOURNAL=$(find_journal)
open_showcase
wait_for 3 stacked_above "$SHOWCASE" "$JOURNAL" || fail "the showcase was presented under the journal"
# To a screen reader the panels are frames named by their titles, each page's title a heading.
a11y windows >"$XS_TMP/windows"
for title in "$TITLE" "Tovik · Notes & To-Dos"; do
    grep -qxF "$(printf 'frame\tshowing\t%s' "$title")" "$XS_TMP/windows" || fail "not a frame: $(cat "$XS_TMP/windows")"
done
ROLE=$(a11y --window "$TITLE" describe "Tovik’s storybook" | sed -n 1p)
[ "$ROLE" = "role: heading" ] || fail "the showcase's title reads as: $ROLE"
ok "the panels read as frames named by their titles; the showcase's title is a heading"

# The opener fails: the status says so, and a screen reader hears of it.
a11y watch-names 20 >"$XS_TMP/names" 2>"$XS_TMP/watch.log" &
WATCH_PID=$!
XS_PIDS+=("$WATCH_PID")
wait_for 10 grep -qx ready "$XS_TMP/names" || fail "the accessibility listener did not start: $(cat "$XS_TMP/watch.log")"
xdotool mousemove $((SX + 38 + 140)) $((SY + 200)) click 1
wait_for 3 test -s "$XS_TMP/opened" || fail "the opener was not run"
[ "$(cat "$XS_TMP/opened")" = "https://quendra.example" ] || fail "the opener got: $(cat "$XS_TMP/opened")"
wait_for 5 status_is 'Could not open item' || fail "status after a failed open: '$(a11y --window "$TITLE" label-with Status)'"
ok "an opener ending in error: the status line reads 'Could not open item' over the accessibility bus"
# The panel that says so is in front: floating again, above the journal it overlaps.
wait_for 3 above || fail "the showcase no longer floats after the failed open: $(xprop -id "$SHOWCASE" _NET_WM_STATE)"
wait_for 3 stacked_above "$SHOWCASE" "$JOURNAL" \
    || fail "the showcase's message is under the journal: $(xprop -root _NET_CLIENT_LIST_STACKING)"
import -window root "$XS_TMP/open-failed.png"
[ -n "${TOVIK_SHOTS:-}" ] && cp "$XS_TMP/open-failed.png" "$TOVIK_SHOTS/showcase-open-failed.png"
ok "after the failed open the showcase floats again, in front of the journal"
ROLE_CHECK=$(/usr/bin/python3 - "$XS_A11Y" "$TITLE" <<'PY'
import os, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import a11y, pyatspi
status = a11y.find("Could not open item", window=sys.argv[2], role=pyatspi.ROLE_LABEL)
print(status.description)
PY
)
[ "$ROLE_CHECK" = Status ] || fail "the label named 'Could not open item' is described as '$ROLE_CHECK'"
ok "found as a label named 'Could not open item', described as 'Status'"
wait_for 5 grep -qx "$(printf 'label\tCould not open item')" "$XS_TMP/names" \
    || fail "no name change announced: $(cat "$XS_TMP/names")"
ok "the change is announced as a change of the label's accessible name"
kill "$WATCH_PID" 2>/dev/null || true
wait "$WATCH_PID" 2>/dev/null || true

# The opener succeeds and brings up a window: it ends above the showcase, whatever the
# order in which the window manager hears of the two.
touch "$XS_TMP/succeed"
xdotool mousemove $((SX + 38 + 280 + 14 + 140)) $((SY + 200)) click 1
wait_for 5 find_browser || fail "the opener's window did not come up"
BROWSER=$(find_browser)
wait_for 3 stacked_above "$BROWSER" "$SHOWCASE" \
    || fail "the browser is under the showcase: $(xprop -root _NET_CLIENT_LIST_STACKING), browser $BROWSER, showcase $SHOWCASE"
not_above || fail "the showcase still floats: $(xprop -id "$SHOWCASE" _NET_WM_STATE)"
ok "an opener that succeeds: its window lies above the showcase, which no longer floats"
status_is 'Could not open item' || fail "a later success changed the status"
ok "the failure stays on the status line after a success"

# Turned back to, the showcase floats again, in front of the browser and the journal.
xdotool windowactivate --sync "$SHOWCASE"
wait_for 3 above || fail "the activated showcase does not float: $(xprop -id "$SHOWCASE" _NET_WM_STATE)"
wait_for 3 stacked_above "$SHOWCASE" "$JOURNAL" || fail "the activated showcase stays under the journal"
wait_for 3 stacked_above "$SHOWCASE" "$BROWSER" || fail "the activated showcase stays under the browser"
ok "activated, the showcase floats again in front of the browser and the journal"

# Presented again from the ring menu (still on screen), the panel floats above the browser.
open_showcase
wait_for 3 above || fail "the showcase does not float again: $(xprop -id "$SHOWCASE" _NET_WM_STATE)"
wait_for 3 stacked_above "$SHOWCASE" "$BROWSER" || fail "the showcase is under the browser after presenting it again"
ok "presented again from the ring menu, the showcase floats above the browser"

# Closed after opening, then opened again: floating too.
xdotool mousemove $((SX + 38 + 140)) $((SY + 200)) click 1
wait_for 3 not_above || fail "the showcase kept floating after the second open"
# The opener ends before its window maps: wait for the second browser, or it takes the
# focus (and the Escape below) from the showcase.
wait_for 5 browsers_are 2 || fail "the second open brought up no window"
xdotool windowactivate --sync "$SHOWCASE" key Escape
wait_for 2 bash -c "! xdotool search --onlyvisible --name '^$TITLE\$' | grep -q ." || fail "the showcase did not close"
open_showcase
wait_for 3 above || fail "the reopened showcase does not float: $(xprop -id "$SHOWCASE" _NET_WM_STATE)"
ok "closed and reopened after an open, the showcase floats again"

kill "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
echo "$checks passed, 0 failed"
