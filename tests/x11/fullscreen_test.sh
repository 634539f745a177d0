#!/usr/bin/env bash
# The owl steps aside for a fullscreen window, under openbox and xfwm4, each in its own X
# server: a terminal that goes fullscreen on the owl's screen takes the owl off the screen
# within half a second; leaving fullscreen brings it back where it was; so does focusing
# another window while the terminal stays fullscreen, or closing the fullscreen terminal.
# Nothing the program logs speaks of X errors (a window gone before it was read).
# Usage: fullscreen_test.sh path/to/tovik [window manager...]
#   TOVIK_SHOTS=folder keeps a screenshot with the terminal fullscreen and one after.
set -euo pipefail
TOVIK=$(readlink -f "$1")
shift
HERE=$(cd "$(dirname "$0")" && pwd)
WMS=("$@")
[ ${#WMS[@]} -gt 0 ] || WMS=(openbox xfwm4)
source "$HERE/eachwm.sh"
# The owl reacts to the window manager's change of the terminal's state, not to a timer:
# half a second is plenty even on a busy machine.
DEADLINE_MS=500

# Asks the window manager to put a window into fullscreen (1) or out of it (0), as a video
# player asks for its own window.
request_fullscreen() { python3 - "$@" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
event = Event()
event.message.type = 33  # ClientMessage
event.message.window = int(sys.argv[1])
event.message.message_type = x.XInternAtom(d, b"_NET_WM_STATE", 0)
event.message.format = 32
# add or remove, the state, no second state, asked by an application
event.message.data[:] = [int(sys.argv[2]), x.XInternAtom(d, b"_NET_WM_STATE_FULLSCREEN", 0), 0, 1, 0]
substructure = (1 << 19) | (1 << 20)
x.XSendEvent(d, x.XDefaultRootWindow(d), 0, substructure, ctypes.byref(event))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

run_wm() {
    local wm=$1
    xs_wm_session "$wm"

    shown() { xwininfo -id "$PET" 2>/dev/null | grep -q 'Map State: IsViewable'; }
    hidden() { ! shown; }
    # Polls until the command holds, for at most DEADLINE_MS; prints how long it took.
    within_deadline() {
        local started now
        started=$(date +%s%N)
        while :; do
            now=$(date +%s%N)
            if "$@"; then echo $(( (now - started) / 1000000 )); return 0; fi
            (( (now - started) / 1000000 <= DEADLINE_MS )) || return 1
            sleep 0.02
        done
    }
    focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
    activate() { xdotool windowactivate "$1" >/dev/null 2>&1 || true; wait_for 5 focused "$1"; }
    is_fullscreen() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
    not_fullscreen() { ! is_fullscreen "$1"; }
    at_start() { [ "$(xs_geometry "$PET")" = "$X $Y $W $H" ]; }
    shot() {
        [ -n "${TOVIK_SHOTS:-}" ] || return 0
        mkdir -p "$TOVIK_SHOTS"
        import -window root "$TOVIK_SHOTS/$wm-$1.png"
    }

    xs_start_tovik
    say "the owl is at $X,$Y ${W}x$H"

    xterm -name fsterm -geometry 60x16+100+100 -e sleep 600 >/dev/null 2>&1 &
    local term_pid=$!
    XS_PIDS+=("$term_pid")
    wait_for 10 xdotool search --onlyvisible --classname fsterm || fail "$wm: no terminal"
    TERM_FS=$(xdotool search --onlyvisible --classname fsterm | head -n1)
    fullscreen() { request_fullscreen "$TERM_FS" "$1"; }
    activate "$TERM_FS" || fail "$wm: cannot focus the terminal"
    shown || fail "$wm: the owl went away for a terminal that is not fullscreen"

    local took
    fullscreen 1
    wait_for 5 is_fullscreen "$TERM_FS" || fail "$wm: the terminal did not go fullscreen"
    took=$(within_deadline hidden) || fail "$wm: the owl is still shown over a fullscreen terminal $(xs_geometry "$TERM_FS")"
    say "a fullscreen terminal on the owl's screen takes the owl away (${took} ms after its state)"
    shot fullscreen

    fullscreen 0
    wait_for 5 not_fullscreen "$TERM_FS" || fail "$wm: the terminal did not leave fullscreen"
    took=$(within_deadline shown) || fail "$wm: the owl did not come back when the terminal left fullscreen"
    wait_for 2 at_start || fail "$wm: the owl came back at $(xs_geometry "$PET"), not at $X $Y $W $H"
    say "leaving fullscreen brings the owl back where it was (${took} ms)"
    shot after

    # Another window takes the focus while the terminal stays fullscreen.
    fullscreen 1
    wait_for 5 is_fullscreen "$TERM_FS" || fail "$wm: the terminal did not go fullscreen again"
    within_deadline hidden >/dev/null || fail "$wm: the owl stayed over the terminal fullscreen again"
    xterm -name other -geometry 40x10+700+100 -e sleep 600 >/dev/null 2>&1 &
    XS_PIDS+=($!)
    wait_for 10 xdotool search --onlyvisible --classname other || fail "$wm: no second terminal"
    local other
    other=$(xdotool search --onlyvisible --classname other | head -n1)
    activate "$other" || fail "$wm: cannot focus the second terminal"
    took=$(within_deadline shown) || fail "$wm: the owl stayed away while another window has the focus"
    is_fullscreen "$TERM_FS" || fail "$wm: the terminal left fullscreen by itself"
    wait_for 2 at_start || fail "$wm: the owl came back at $(xs_geometry "$PET")"
    say "focusing another window brings the owl back while the terminal stays fullscreen (${took} ms)"

    activate "$TERM_FS" || fail "$wm: cannot focus the fullscreen terminal again"
    within_deadline hidden >/dev/null || fail "$wm: the owl stayed over the fullscreen terminal focused again"
    say "focusing the fullscreen terminal again takes the owl away"

    # The fullscreen terminal ends: the owl follows whatever is active next.
    kill "$term_pid"
    wait_for 5 shown || fail "$wm: the owl stayed away after the fullscreen terminal closed"
    say "closing the fullscreen terminal brings the owl back"

    kill -0 "$TOVIK_PID" || fail "$wm: Tovik ended: $(cat "$XS_TMP/tovik.log")"
    ! grep -i 'xcb error\|BadWindow' "$XS_TMP/tovik.log" || fail "$wm: X errors in the log"
    say "no X errors logged"
    echo "$wm: $checks checks held"
}

xs_each_wm "${WMS[@]}"
