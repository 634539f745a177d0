#!/usr/bin/env bash
# Tovik quit and started again in the same X server, as after a crash, a quit by mistake or
# an update: the server hands the new owl the window ids the old one had, and the window
# manager may still name the old journal as the active window. Three rounds, each quitting
# another way while the journal is the active window: every new journal paints and takes
# what is typed into its file. Under openbox with xcompmgr and under xfwm4, each in its
# own X server.
# Usage: restart_test.sh path/to/tovik [window manager...]
set -euo pipefail
TOVIK=$(readlink -f "$1")
shift
HERE=$(cd "$(dirname "$0")" && pwd)
WMS=("$@")
[ ${#WMS[@]} -gt 0 ] || WMS=(openbox xfwm4)
source "$HERE/eachwm.sh"

# Writes `_NET_ACTIVE_WINDOW` on the root window as the window manager does.
name_active_window() { python3 - "$1" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
value = ctypes.c_ulong(int(sys.argv[1], 0))
XA_WINDOW, PROP_MODE_REPLACE = 33, 0
x.XChangeProperty(d, x.XDefaultRootWindow(d), x.XInternAtom(d, b"_NET_ACTIVE_WINDOW", 0), XA_WINDOW, 32,
                  PROP_MODE_REPLACE, ctypes.byref(value), 1)
x.XCloseDisplay(d)
PY
}

run_wm() {
    local wm=$1
    xs_wm_session "$wm"
    LIMIT=$(xs_limit 5)
    source "$HERE/notes_helpers.sh"

    active_is_journal() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$JOURNAL" ]; }
    note_has() { [ -f "$NOTES" ] && file_note | grep -q -- "$1"; }
    # The journal's inside as drawn: a page never painted reads as one flat colour (black, or
    # whatever was on the screen below), the storybook page as light paper with ink on it.
    painted() {
        local stats mean deviation
        import -window "$JOURNAL" "$XS_TMP/journal.png" 2>/dev/null || return 1
        stats=$(convert "$XS_TMP/journal.png" -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]' info:)
        read -r mean deviation <<<"$stats"
        awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.55 && d > 0.03) }'
    }

    local round quit ids=()
    for round in 1 2 3; do
        xs_start_tovik --log "$XS_TMP/tovik.log"
        "$TOVIK" --open notes >>"$XS_TMP/tovik.log" 2>&1
        wait_for "$LIMIT" find_journal || fail "$wm round $round: no journal: $(cat "$XS_TMP/tovik.log")"
        JOURNAL=$(find_journal)
        ids+=("$JOURNAL")
        wait_for "$LIMIT" active_is_journal || fail "$wm round $round: the journal is not active"
        wait_for "$LIMIT" painted || fail "$wm round $round: the journal's inside was never painted"
        say "round $round: the journal (window $JOURNAL) is active and painted"

        xdotool type --delay 30 "round$round "
        wait_for "$LIMIT" note_has "round$round" \
            || fail "$wm round $round: typing never reached the file: $(cat "$NOTES" 2>&1)"
        say "round $round: what was typed is in the file"

        active_is_journal || fail "$wm round $round: the journal is no longer active before quitting"
        case $round in
            1) quit="SIGTERM"; kill -TERM "$TOVIK_PID" ;;
            2) quit="SIGHUP"; kill -HUP "$TOVIK_PID" ;;
            3) quit="the ring's Quit"; press_ring_button Quit ;;
        esac
        wait_for "$LIMIT" gone || fail "$wm round $round: still running after $quit"
        wait "$TOVIK_PID" || fail "$wm round $round: ended with status $? after $quit"
        say "round $round: quit with $quit while the journal was active"
        # With no other window to take the focus a window manager goes on naming the journal
        # that is gone (openbox does); here the panel would take it, so the name is put back.
        name_active_window "$JOURNAL"
    done
    for round in 1 2 3; do
        note_has "round$round" || fail "$wm: round $round's words are gone: $(cat "$NOTES")"
    done
    say "the file holds all three rounds' words: $(file_note)"
    # What this test is about: the same ids again. Reported, not required, as the server
    # decides.
    [ "${ids[0]}" = "${ids[1]}" ] && echo "$wm: the restarted journal got the old window id again (${ids[*]})"
    ! grep -i 'xcb error\|BadWindow' "$XS_TMP/tovik.log" || fail "$wm: X errors in the log"
    echo "$wm: $checks checks held"
}

xs_each_wm "${WMS[@]}"
