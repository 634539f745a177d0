#!/usr/bin/env bash
# The tray icon at login, when Tovik starts before the desktop's tray: with a session bus
# whose tray service (org.kde.StatusNotifierWatcher) appears a second after Tovik, the owl's
# icon registers there as a StatusNotifierItem, not through an XEmbed tray; with a bus and no
# such service ever, an XEmbed tray (trayer) started ten seconds after Tovik gets the icon.
# Usage: tray_login_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
if ! command -v trayer >/dev/null; then
    echo "SKIP: trayer is not installed (Debian package trayer)"
    exit 77
fi
# The grace period for a desktop without the tray service, and some room for a busy machine.
GRACE=30

# 1. The tray service comes a second late.
(
    source "$HERE/xsession.sh"
    xs_start
    xs_session_bus
    xs_start_tovik
    sleep 1
    /usr/bin/python3 "$HERE/trayservice.py" "$XS_TMP/items" >"$XS_TMP/service.log" 2>&1 &
    XS_PIDS+=($!)
    wait_for 5 test -s "$XS_TMP/items" \
        || fail "no item registered within 5 s of the tray service: $(cat "$XS_TMP/service.log" "$XS_TMP/tovik.log")"
    read -r SERVICE SENDER <"$XS_TMP/items"
    # The item answers where it said it lives.
    STATUS=$(dbus-send --session --print-reply --dest="$SERVICE" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:Status 2>&1) \
        || fail "the registered item $SERVICE does not answer: $STATUS"
    grep -q '"Active"' <<<"$STATUS" || fail "the item's status: $STATUS"
    ok "the icon registered as a StatusNotifierItem ($SERVICE from $SENDER) once the tray service came"
    kill -0 "$TOVIK_PID" || fail "Tovik ended"
    echo "$checks checks held"
) || exit 1

# 2. A bus, no tray service, and an XEmbed tray ten seconds after Tovik.
(
    source "$HERE/xsession.sh"
    xs_start
    xs_session_bus
    xs_start_tovik
    sleep 10
    xs_start_tray
    wait_for "$GRACE" tray_icon || fail "no icon in the XEmbed tray: $(cat "$XS_TMP/tovik.log")"
    ok "an XEmbed tray started ten seconds after Tovik holds its icon"
    echo "$checks checks held"
) || exit 1
echo "2 passed, 0 failed"
