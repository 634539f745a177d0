#!/usr/bin/env bash
# Tovik in German (LANGUAGE=de) in a real X server, driven as a screen reader would: the ring
# menu's buttons, the three panels' titles, controls and statuses speak German, and the
# settings panel, given the same input as the English one in settings_test.sh, writes the very
# same file (moves keep their English keys).
# Usage: german_test.sh path/to/tovik
# TOVIK_GERMAN_SHOTS=prefix keeps pictures: prefix-ring.png (a tooltip showing), -settings,
# -notes, -todos, -showcase.
set -euo pipefail
TOVIK=$(readlink -f "$1")
SHOTS=${TOVIK_GERMAN_SHOTS:-}
TOVIK_LANGUAGE=de
XS_MENU_TITLE='Tovik-Menü'
source "$(dirname "$0")/xsession.sh"
xs_start
xs_start_a11y

SETTINGS_FILE="$XDG_DATA_HOME/Tovik/settings.json"
shot() { [ -z "$SHOTS" ] || { sleep 0.4; import -window root "$SHOTS-$1.png"; }; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

xs_start_tovik

# 1. The ring menu: its buttons by their German names; a tooltip over "Einstellungen".
xs_open_ring_menu
for name in Sitzen Einstellungen Schlafen Notizen Beenden Schaufenster; do
    a11y --window "$XS_MENU_TITLE" find "$name" || fail "the ring menu has no '$name': $(a11y --window "$XS_MENU_TITLE" names)"
done
ok "ring menu '$XS_MENU_TITLE': Sitzen, Einstellungen, Schlafen, Notizen, Beenden, Schaufenster"
ring_button_centre Einstellungen
xdotool mousemove "$BX" "$BY"
sleep 1.5
shot ring
xdotool click 1
PANEL_TITLE='Tovik · Einstellungen'
wait_for 3 find_window "$PANEL_TITLE" || fail "no '$PANEL_TITLE' after pressing Einstellungen: $(cat "$XS_TMP/tovik.log")"
PANEL=$(find_window "$PANEL_TITLE")
ok "Einstellungen opens '$PANEL_TITLE'"

# 2. The settings panel, as settings_test.sh drives the English one.
panel_a11y() { a11y --window "$PANEL_TITLE" "$@"; }
for name in 'Sitzen nach' 'Schlafen nach' 'Wechsel der Ruheposen' 'Größe der Eule' 'Bewegung von Schritt 1' \
            'Sekunden von Schritt 1' 'Schritt 1 nach unten' 'Schritt 1 entfernen' '+ Schritt hinzufügen' Speichern; do
    panel_a11y find "$name" || fail "the settings panel has no '$name'"
done
panel_a11y unnamed >/dev/null || fail "unnamed controls: $(panel_a11y unnamed)"
ok "every control of the settings panel is named, in German"
shot settings
panel_a11y set-text 'Sitzen nach' 200
panel_a11y set-text 'Schlafen nach' ''
panel_a11y set-value 'Größe der Eule' 400.6
panel_a11y find '401 px' || fail "the size read-out: $(panel_a11y names | grep -E ' px' || true)"
panel_a11y press '+ Schritt hinzufügen'
panel_a11y find 'Bewegung von Schritt 5' || fail "no fifth row"
status=$(panel_a11y label-with Status)
[ "$status" = 'Schritt hinzugefügt · wähle eine Bewegung' ] || fail "status after adding: '$status'"
panel_a11y press Speichern
wait_for 2 test "$(panel_a11y label-with Status)" = Gespeichert || fail "status after Speichern: '$(panel_a11y label-with Status)'"
ok "the statuses read 'Schritt hinzugefügt · wähle eine Bewegung', then 'Gespeichert'"
# What the English panel writes for the same input in settings_test.sh.
WANT='{"sitAfter":200,"sleepAfter":201,"petSize":401,"idleFrameInterval":6,"steps":[{"move":"idle","seconds":12},{"move":"think","seconds":6},{"move":"happy","seconds":6},{"move":"idle","seconds":12},{"move":"idle","seconds":10}]}'
wait_for 2 test -s "$SETTINGS_FILE" || fail "no settings file after Speichern"
[ "$(cat "$SETTINGS_FILE")" = "$WANT" ] || fail "settings file: $(cat "$SETTINGS_FILE")"
ok "the settings file is byte for byte the English panel's"
xdotool windowactivate --sync "$PANEL" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+w
wait_for 2 sh -c "! xdotool search --onlyvisible --name '^$PANEL_TITLE\$' >/dev/null" || fail "the settings panel did not close"

# 3. The journal, opened from the command line.
"$TOVIK" --open notes || fail "--open notes failed"
JOURNAL_TITLE='Tovik · Notizen & Aufgaben'
wait_for 3 find_window "$JOURNAL_TITLE" || fail "no '$JOURNAL_TITLE'"
journal_a11y() { a11y --window "$JOURNAL_TITLE" "$@"; }
[ "$(journal_a11y label-with Status)" = 'Automatisch auf diesem Computer gespeichert' ] \
    || fail "journal status: '$(journal_a11y label-with Status)'"
journal_a11y set-text Notiz 'Eulen schlafen am Tag.'
wait_for 3 test "$(journal_a11y label-with Status)" = 'Lokal gespeichert' || fail "status after typing: '$(journal_a11y label-with Status)'"
ok "'$JOURNAL_TITLE': the status reads 'Automatisch auf diesem Computer gespeichert', then 'Lokal gespeichert'"
shot notes
journal_a11y press Aufgaben
journal_a11y set-text 'Neue Aufgabe' 'Mäuse zählen'
journal_a11y press Hinzufügen
for name in 'Aufgabe 1' 'Aufgabe 1 erledigt' 'Aufgabe 1 löschen'; do
    journal_a11y find "$name" || fail "no '$name' after adding a task"
done
grep -q '"text":"Mäuse zählen"' "$XDG_DATA_HOME/Tovik/notes-todo.json" || fail "the task is not in the journal's file"
ok "a task added through 'Neue Aufgabe' and 'Hinzufügen' is 'Aufgabe 1', 'Aufgabe 1 erledigt', 'Aufgabe 1 löschen'"
shot todos

# 4. The showcase.
"$TOVIK" --open showcase || fail "--open showcase failed"
wait_for 3 find_window 'Tovik · Schaufenster' || fail "no 'Tovik · Schaufenster'"
a11y --window 'Tovik · Schaufenster' find 'Toviks Bilderbuch' || fail "the showcase's title is not German"
ok "'Tovik · Schaufenster' opens with its German title"
shot showcase
echo "$checks passed, 0 failed"
