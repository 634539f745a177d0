#!/usr/bin/env bash
# Tovik started while a fullscreen window is in front: the owl stays away and paints no
# frame, yet the rest of start-up comes all the same. The tray takes its icon, and a
# reminder that fell due while Tovik was not running comes once, as a notification headed
# "While you were away". Closing the fullscreen window brings the owl.
# Usage: fullscreenstart_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start
xs_session_bus

# The desktop's tray (a stand-in StatusNotifierWatcher) and notification server.
ITEMS="$XS_TMP/items"
/usr/bin/python3 "$(dirname "$0")/trayservice.py" "$ITEMS" >"$XS_TMP/trayservice.log" 2>&1 &
XS_PIDS+=($!)
wait_for 10 dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Peer.Ping || fail "the stand-in tray did not start: $(cat "$XS_TMP/trayservice.log")"

xs_start_notifications

# A task whose reminder fell due an hour ago, while no owl ran.
JOURNAL="$XDG_DATA_HOME/Tovik/notes-todo.json"
mkdir -p "$(dirname "$JOURNAL")"
/usr/bin/python3 - "$JOURNAL" "$(date -d '-1 hour' --iso-8601=seconds)" <<'PY'
import json, sys
doc = {"note": "", "todos": [{"id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "text": "Water the fern",
                              "isDone": False, "remindAt": sys.argv[2]}]}
json.dump(doc, open(sys.argv[1], "w", encoding="utf-8"), separators=(",", ":"))
PY
missed_shown() { [ -s "$SHOWN" ] && grep -F '"body": "Water the fern"' "$SHOWN" | grep -c 'While you were away' || echo 0; }

xterm -fullscreen -name fsterm -e sleep 600 >/dev/null 2>&1 &
TERM_PID=$!
XS_PIDS+=("$TERM_PID")
wait_for 10 xdotool search --onlyvisible --classname fsterm || fail "no terminal"
TERM_FS=$(xdotool search --onlyvisible --classname fsterm | head -n1)
is_fullscreen() { xprop -id "$TERM_FS" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$TERM_FS" ]; }
wait_for 5 is_fullscreen || fail "the terminal did not go fullscreen: $(xprop -id "$TERM_FS" _NET_WM_STATE)"
xdotool windowactivate "$TERM_FS" >/dev/null 2>&1 || true
wait_for 5 focused || fail "the fullscreen terminal is not the active window"

LOG="$XS_TMP/tovik.log"
TOVIK_PAINT_MARKS=1 "$TOVIK" >"$LOG" 2>&1 &
TOVIK_PID=$!
XS_PIDS+=("$TOVIK_PID")

wait_for 5 test -s "$ITEMS" || fail "no tray icon registered with the owl away: $(cat "$XS_TMP/trayservice.log" "$LOG")"
ok "the tray takes the icon though the owl starts away"
wait_for 5 test "$(missed_shown)" -ge 1 || fail "no notification for the missed reminder: $(cat "$SHOWN" 2>/dev/null) $(cat "$LOG")"
ok "the reminder missed while Tovik was not running comes as a notification, 'While you were away'"
kill -0 "$TOVIK_PID" || fail "Tovik ended: $(cat "$LOG")"
find_pet >/dev/null && fail "the owl is on screen over a fullscreen window"
grep -q '^tovik-mark owl-painted ' "$LOG" && fail "the owl painted a frame over a fullscreen window"
ok "the owl stays away and paints no frame"

kill "$TERM_PID"
wait "$TERM_PID" 2>/dev/null || true
wait_for 5 find_pet || fail "the owl did not come when the fullscreen window closed: $(cat "$LOG")"
wait_for 5 grep -q '^tovik-mark owl-painted ' "$LOG" || fail "the owl came without painting a frame"
ok "closing the fullscreen window brings the owl"
sleep 1
[ "$(missed_shown)" -eq 1 ] || fail "the missed reminder was told $(missed_shown) times: $(cat "$SHOWN")"
ok "the missed reminder was told once"
grep -v '^tovik-mark ' "$LOG" | grep . && fail "Tovik printed something"

kill "$TOVIK_PID"
wait "$TOVIK_PID" 2>/dev/null || true
echo "$checks passed, 0 failed"
