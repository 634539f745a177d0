#!/usr/bin/env bash
# Installs a build tree into a temporary DESTDIR and checks the desktop integration: the
# desktop entry and AppStream metadata validate, the hicolor icons (scalable included) are
# there at their sizes, the manual page formats and the font's license is installed.
# Usage: install_test.sh build-dir app-id
set -euo pipefail
BUILD=$(readlink -f "$1")
APP_ID=$2
DEST=$(mktemp -d /tmp/tovik-install.XXXXXX)
trap 'rm -rf "$DEST"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

DESTDIR="$DEST" cmake --install "$BUILD" --prefix /usr >"$DEST/install.log" || fail "install: $(cat "$DEST/install.log")"
SHARE="$DEST/usr/share"

[ -x "$DEST/usr/bin/tovik" ] || fail "no bin/tovik"
ok "bin/tovik"
[ -f "$SHARE/tovik/resources/idle.webp" ] || fail "no artwork"
ok "artwork"

ENTRY="$SHARE/applications/$APP_ID.desktop"
[ -f "$ENTRY" ] || fail "no desktop entry $ENTRY"
out=$(desktop-file-validate "$ENTRY" 2>&1) || fail "desktop entry: $out"
[ -z "$out" ] || fail "desktop entry: $out"
grep -qx "Icon=$APP_ID" "$ENTRY" || fail "the entry's icon is not $APP_ID"
ok "desktop entry validates"
# Its texts in German too, from the same translation as the program's.
for line in "Comment[de]=Eine kleine Eule, die dir auf deinem Bildschirm Gesellschaft leistet" \
            "Name[de]=Notizen & Aufgaben" "Keywords[de]=Eule;Haustier;Begleiter;Schreibtisch;"; do
    grep -qxF "$line" "$ENTRY" || fail "the entry lacks '$line'"
done
[ "$(grep -c '^Name\[de\]=' "$ENTRY")" = 5 ] || fail "not every action is named in German"
ok "desktop entry speaks German"

META="$SHARE/metainfo/$APP_ID.metainfo.xml"
[ -f "$META" ] || fail "no metainfo $META"
out=$(appstreamcli validate --no-net "$META" 2>&1) || fail "metainfo: $out"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$META" || fail "metainfo does not launch the entry"
[ "$(grep -c '<screenshot' "$META")" -ge 2 ] || fail "metainfo lacks the screenshots"
grep -q '<summary xml:lang="de">Eine kleine Eule' "$META" || fail "metainfo lacks the German summary"
ok "metainfo validates"

ICONS="$SHARE/icons/hicolor"
grep -q '<svg' "$ICONS/scalable/apps/$APP_ID.svg" || fail "no scalable icon"
ok "scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$ICONS/${size}x${size}/apps/$APP_ID.png"
    [ -f "$icon" ] || fail "no ${size} px icon"
    dims=$(file -b "$icon" | sed -nE 's/.*PNG image data, ([0-9]+) x ([0-9]+).*/\1x\2/p')
    [ "$dims" = "${size}x${size}" ] || fail "$icon is $dims"
done
ok "PNG icons 16 to 512"

MAN="$SHARE/man/man1/tovik.1"
[ -f "$MAN" ] || fail "no manual page"
out=$(MANWIDTH=80 man -l "$MAN" 2>&1 >/dev/null) || fail "man: $out"
[ -z "$out" ] || fail "man warns: $out"
MANWIDTH=80 man -l "$MAN" 2>/dev/null | grep -q -- "--autostart" || fail "the manual page lacks --autostart"
ok "manual page"

if [ -d "$(dirname "$0")/../resources/fonts" ]; then
    [ -f "$SHARE/doc/tovik/LibreBaskerville-OFL.txt" ] || fail "the font's license is not in share/doc/tovik"
    ok "font license"
fi

# Each of the entry's actions, run as a launcher would run it, reaches a running owl.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    TOVIK="$DEST/usr/bin/tovik"
    kept=$checks
    source "$(dirname "$0")/x11/xsession.sh"
    checks=$kept
    trap 'xs_cleanup; rm -rf "$DEST"' EXIT
    xs_start
    xs_start_tovik
    # Title of the window an action must show ("" for the owl itself), or "hidden".
    declare -A SHOWS=([settings]="Tovik · Settings" [notes]="Tovik · Notes & To-Dos"
                      [showcase]="Tovik · Showcase" [hide]=hidden [show]="")
    actions=$(sed -n 's/^Actions=//p' "$ENTRY" | tr ';' ' ')
    [ "$actions" = "settings notes showcase hide show " ] || fail "the entry's actions are '$actions'"
    for action in $actions; do
        exec_line=$(sed -n "/^\[Desktop Action $action\]/,/^\[/s/^Exec=//p" "$ENTRY")
        [[ $exec_line == "tovik "* ]] || fail "action $action runs '$exec_line'"
        # shellcheck disable=SC2086
        timeout 5 "$TOVIK" ${exec_line#tovik } >"$XS_TMP/action.log" 2>&1 \
            || fail "action $action ('$exec_line') failed: $(cat "$XS_TMP/action.log")"
        case ${SHOWS[$action]} in
            hidden) wait_for 2 bash -c "xwininfo -id $PET | grep -q IsUnMapped" || fail "action $action left the owl mapped" ;;
            "") wait_for 2 find_pet || fail "action $action did not bring the owl back" ;;
            *) wait_for 2 xdotool search --onlyvisible --name "^${SHOWS[$action]}\$" >/dev/null \
                   || fail "action $action did not open \"${SHOWS[$action]}\"" ;;
        esac
        ok "action $action: $exec_line"
    done
    [ "$(pgrep -c -f "^$TOVIK( |\$)")" = 1 ] || fail "$(pgrep -c -f "^$TOVIK( |\$)") owls after the actions"
    ok "one owl after the actions"
fi

echo "$checks passed, 0 failed"
