#!/usr/bin/env bash
# The real binary's command line, with no display at all: --help and --version print and
# exit 0, a wrong line prints the usage to standard error and exits non-zero without
# starting, starting the owl without a display says so and exits 1, and --autostart on/off
# writes and removes a valid entry that runs this binary (also through GLib).
# Usage: cli_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
TMP=$(mktemp -d /tmp/tovik-cli.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
export HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data" XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
# Were the line not refused, the owl would start (offscreen) and the timeout would show it.
export QT_QPA_PLATFORM=offscreen
# English, whatever the desktop speaks; German where a check asks for it.
export LANGUAGE=en
fail() { echo "FAIL: $*" >&2; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

run() { # run args...: sets OUT, ERR, STATUS
    STATUS=0
    timeout 10 "$TOVIK" "$@" >"$TMP/out" 2>"$TMP/err" || STATUS=$?
    OUT=$(cat "$TMP/out") ERR=$(cat "$TMP/err")
}

run --version
[ "$STATUS" = 0 ] && [[ "$OUT" =~ ^tovik\ [0-9]+\.[0-9]+\.[0-9]+$ ]] && [ -z "$ERR" ] \
    || fail "--version: $STATUS '$OUT' '$ERR'"
ok "--version prints '$OUT'"
run --help
[ "$STATUS" = 0 ] && grep -q -- "--autostart <on|off>" <<<"$OUT" && [ -z "$ERR" ] || fail "--help: $STATUS '$OUT' '$ERR'"
ok "--help prints the usage"

# In the desktop's language: German for LANGUAGE=de, English where English comes first.
LANGUAGE=de run --help
[ "$STATUS" = 0 ] && grep -q "Zeigt diese Hilfe" <<<"$OUT" && grep -q "^Optionen:" <<<"$OUT" || fail "German --help: '$OUT'"
ok "LANGUAGE=de --help is German"
LANGUAGE=en:de run --help
grep -q "Shows this help" <<<"$OUT" || fail "LANGUAGE=en:de --help: '$OUT'"
ok "LANGUAGE=en:de --help stays English"
LANGUAGE=de run --open journal
[ "$STATUS" = 2 ] && grep -q "erwartet settings, notes oder showcase, nicht „journal“" <<<"$ERR" || fail "German refusal: '$ERR'"
ok "LANGUAGE=de refuses in German"
LANGUAGE=de run --bogus
[ "$STATUS" = 2 ] && grep -q "^tovik: Unbekannte Option „--bogus“.$" <<<"$ERR" || fail "German unknown option: '$ERR'"
LANGUAGE=de run --open
[ "$STATUS" = 2 ] && grep -q "^tovik: --open braucht einen Wert: settings|notes|showcase.$" <<<"$ERR" \
    || fail "German missing value: '$ERR'"
ok "LANGUAGE=de: an unknown option and a missing value in Tovik's German words and quotes"

for bad in "--bogus" "stray" "--autostart maybe" "--autostart" "--open journal" "--open" "--open notes --open settings" \
           "--hide --show" "--open notes --hide"; do
    # shellcheck disable=SC2086
    run $bad
    [ "$STATUS" = 124 ] && fail "'$bad' started the owl"
    [ "$STATUS" = 2 ] && [ -z "$OUT" ] && grep -q "^Usage:" <<<"$ERR" || fail "'$bad': $STATUS '$OUT' '$ERR'"
    ok "'$bad' exits $STATUS with the usage on standard error"
done

ENTRY_DIR="$XDG_CONFIG_HOME/autostart"
# --version with --autostart would leave one of them undone: refused like any bad line.
for both in "--autostart on --version" "--version --autostart bogus"; do
    # shellcheck disable=SC2086
    run $both
    [ "$STATUS" = 2 ] && [ -z "$OUT" ] && grep -q "^Usage:" <<<"$ERR" || fail "'$both': $STATUS '$OUT' '$ERR'"
    [ -z "$(ls -A "$ENTRY_DIR" 2>/dev/null)" ] || fail "'$both' wrote $(ls "$ENTRY_DIR")"
    ok "'$both' exits 2 with the usage, nothing written"
done

# Without a display the owl says so in one line and exits 1 (the toolkit would abort).
nodisplay() { # nodisplay [NAME=value...]: runs tovik on the toolkit's default platform
    STATUS=0
    env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" timeout 10 "$TOVIK" >"$TMP/out" 2>"$TMP/err" || STATUS=$?
    OUT=$(cat "$TMP/out") ERR=$(cat "$TMP/err")
}
nodisplay
[ "$STATUS" = 1 ] && [[ "$ERR" == "tovik: cannot open display"* ]] && [ "$(wc -l <<<"$ERR")" = 1 ] \
    || fail "no DISPLAY: $STATUS '$ERR'"
ok "no DISPLAY: exits 1 with '$ERR'"
FREE=4242
while [ -e "/tmp/.X11-unix/X$FREE" ] || [ -e "/tmp/.X$FREE-lock" ]; do FREE=$((FREE + 1)); done
nodisplay DISPLAY=":$FREE"
[ "$STATUS" = 1 ] && [ "$ERR" = "tovik: cannot open display :$FREE" ] || fail "DISPLAY=:$FREE: $STATUS '$ERR'"
ok "a display no server answers: exits 1 with '$ERR'"
nodisplay LANGUAGE=de DISPLAY=":$FREE"
[ "$STATUS" = 1 ] && [ "$ERR" = "tovik: kann keine Verbindung zum Bildschirm :$FREE herstellen" ] \
    || fail "German, DISPLAY=:$FREE: $STATUS '$ERR'"
nodisplay LANGUAGE=de
[ "$STATUS" = 1 ] && [ "$ERR" = "tovik: kann keine Verbindung zum Bildschirm herstellen: DISPLAY ist nicht gesetzt" ] \
    || fail "German, no DISPLAY: $STATUS '$ERR'"
ok "LANGUAGE=de: no display said in German"

run --autostart on
[ "$STATUS" = 0 ] || fail "--autostart on: $STATUS $ERR"
ENTRY=$(ls "$ENTRY_DIR"/*.desktop)
desktop-file-validate "$ENTRY" || fail "the autostart entry does not validate"
[ "$(grep '^Exec=' "$ENTRY")" = "Exec=$TOVIK" ] || fail "Exec is not this binary: $(grep '^Exec=' "$ENTRY")"
ok "--autostart on writes $(basename "$ENTRY"), valid, Exec=$TOVIK"
run --autostart off
[ "$STATUS" = 0 ] && [ -z "$(ls -A "$ENTRY_DIR")" ] || fail "--autostart off left: $(ls "$ENTRY_DIR")"
ok "--autostart off removes it"

# A binary in an awkward folder still gets an entry that validates and names it.
AWKWARD="$TMP/it's \$an \"owl\" 100%"
mkdir -p "$AWKWARD"
cp "$TOVIK" "$AWKWARD/tovik"
STATUS=0
"$AWKWARD/tovik" --autostart on >/dev/null 2>&1 || STATUS=$?
[ "$STATUS" = 0 ] || fail "--autostart on from $AWKWARD: $STATUS"
desktop-file-validate "$ENTRY" || fail "the awkward entry does not validate: $(grep '^Exec=' "$ENTRY")"
ok "an awkward path validates: $(grep '^Exec=' "$ENTRY")"
# A GLib-based session (GNOME and others) starts exactly that file from the entry: here a
# stand-in that writes down how it was called.
if command -v gio >/dev/null; then
    printf '#!/bin/sh\nprintf %%s "$0" >"%s"\n' "$TMP/started" >"$AWKWARD/tovik"
    gio launch "$ENTRY" || fail "GLib refuses the entry: $(grep '^Exec=' "$ENTRY")"
    for _ in $(seq 100); do [ -s "$TMP/started" ] && break; sleep 0.1; done
    [ "$(cat "$TMP/started" 2>/dev/null)" = "$AWKWARD/tovik" ] || fail "GLib started '$(cat "$TMP/started" 2>/dev/null)'"
    ok "GLib starts $AWKWARD/tovik from it"
else
    echo "skip: gio is not installed, the entry is not started through GLib"
fi

echo "$checks passed, 0 failed"
