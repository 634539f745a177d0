#!/usr/bin/env bash
# Installs the Debian package with apt, checks that the installed /usr/bin/tovik maps its
# owl under Xvfb and that the launcher entry and icon are in place, then removes it again.
# Needs root. Usage: package_test.sh path/to/tovik_<version>_<arch>.deb
set -euo pipefail
DEB=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"

dpkg-query -W -f='${Status}' tovik 2>/dev/null | grep -q "install ok installed" \
    && fail "tovik is already installed; this test would remove it"
remove_package() { DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tovik >/dev/null 2>&1 || true; }
trap 'remove_package; xs_cleanup' EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$DEB" >"$XS_TMP/apt.log" 2>&1 \
    || fail "apt-get install: $(tail -20 "$XS_TMP/apt.log")"
ok "apt-get installs $(basename "$DEB")"

[ "$(command -v tovik)" = /usr/bin/tovik ] || fail "tovik is not /usr/bin/tovik"
/usr/bin/tovik --version | grep -q '^tovik ' || fail "tovik --version"
ENTRY=$(ls /usr/share/applications/*.desktop | xargs grep -l '^Exec=tovik$' | head -n1)
[ -n "$ENTRY" ] || fail "no launcher entry for tovik"
APP_ID=$(basename "$ENTRY" .desktop)
[ -f "/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" ] || fail "no scalable icon for $APP_ID"
desktop-file-validate "$ENTRY" || fail "the installed entry does not validate"
ok "launcher entry $APP_ID with its icon"
if command -v objdump >/dev/null; then
    objdump -h /usr/bin/tovik | grep -q '\.debug_info' && fail "the packaged binary is not stripped"
    ok "stripped binary"
fi

xs_start
/usr/bin/tovik >"$XS_TMP/tovik.log" 2>&1 &
PET_PID=$!
XS_PIDS+=("$PET_PID")
wait_for "$MAP_TIMEOUT" find_pet || fail "the installed tovik mapped no owl: $(cat "$XS_TMP/tovik.log")"
ok "the installed /usr/bin/tovik maps its owl"
kill -TERM "$PET_PID"
status=0
wait "$PET_PID" || status=$?
[ "$status" = 0 ] || fail "SIGTERM: status $status"

remove_package
[ ! -e /usr/bin/tovik ] || fail "apt-get remove left /usr/bin/tovik"
ok "apt-get remove takes it away"
echo "$checks passed, 0 failed"
