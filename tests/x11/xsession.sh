# Sourced by the X11 tests: a private X server (Xvfb) with a window manager, a compositing
# manager and a bottom panel 60 pixels high, plus a private home and data folder.
# Everything started here is stopped on exit.
#   XS_WM=openbox (default), xfwm4 (with its own compositor), mutter (--x11, composites
#     itself; on a private session bus), icewm or fluxbox (neither composites).
#   XS_COMPOSITOR=0 leaves xcompmgr out (it only joins openbox).
#   XS_WM_MISSING_STATUS: when set, a window manager that is not installed or cannot start
#     ends the script with this status and a message starting "SKIP:", not with a failure.

set -euo pipefail

XS_PIDS=()
XS_TMP=$(mktemp -d /tmp/tovik-x11.XXXXXX)
export HOME="$XS_TMP/home" XDG_DATA_HOME="$XS_TMP/data" XDG_CONFIG_HOME="$XS_TMP/config" \
       XDG_CACHE_HOME="$XS_TMP/cache" XDG_RUNTIME_DIR="$XS_TMP/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb
# The tests find windows and controls by their English names, whatever the desktop speaks.
export LANGUAGE="${TOVIK_LANGUAGE:-en}"
# How long the owl may take to map: longer for sanitizer builds (scripts/test.sh sets
# TOVIK_MAP_TIMEOUT for them).
MAP_TIMEOUT=${MAP_TIMEOUT:-${TOVIK_MAP_TIMEOUT:-2}}
SCREEN_W=${SCREEN_W:-1280}
SCREEN_H=${SCREEN_H:-1024}
PANEL_H=60

xs_cleanup() {
    local pid
    for pid in "${XS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${XS_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$XS_TMP"
}
trap xs_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Whether the program `binary` holds its writes while TOVIK_WRITE_HOLD names a file: only a
# build with TOVIK_TEST_HOOKS reads that variable, so only its binary holds the name.
xs_has_write_hold() { grep -qaF TOVIK_WRITE_HOLD "$1"; }

# Counts and reports a check that held.
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

# A time limit of BASE seconds that a sanitizer build, slower to start and stop, stretches
# to its MAP_TIMEOUT.
#   LIMIT=$(xs_limit BASE)
xs_limit() {
    if (( MAP_TIMEOUT > $1 && MAP_TIMEOUT > 2 )); then echo "$MAP_TIMEOUT"; else echo "$1"; fi
}

# Ends the script with status 77 (a skipped test) when PROGRAM is not installed.
#   xs_require PROGRAM "Debian package NAME"
xs_require() {
    command -v "$1" >/dev/null && return 0
    echo "SKIP: $1 is not installed ($2)"
    exit 77
}

# Waits up to `seconds` for a child to end and sets STATUS (fails when it is still running).
wait_end() { # wait_end pid seconds what
    local tries=$(( $2 * 10 ))
    while kill -0 "$1" 2>/dev/null && (( tries-- > 0 )); do sleep 0.1; done
    kill -0 "$1" 2>/dev/null && fail "$3 still runs after $2 s"
    STATUS=0
    wait "$1" || STATUS=$?
}

# Whether the Tovik started last has ended.
gone() { ! kill -0 "$TOVIK_PID" 2>/dev/null; }

# The visible pet window's id, if there is one: not a tooltip, which is named after the
# program too.
find_pet() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Tovik$'); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP' && continue
        echo "$w"
        return 0
    done
    return 1
}

# A visible window titled exactly TITLE; a panel of Tovik's titled "Tovik · NAME".
find_window() { xdotool search --onlyvisible --name "^$1\$" | head -n1 | grep .; }
find_titled() { find_window "Tovik · $1"; }
find_showcase() { xdotool search --onlyvisible --name '^Tovik · Showcase$' | grep .; }
# Visible windows whose title is the journal's, matched by its end.
journal_windows() { xdotool search --onlyvisible --name 'Notes & To-Dos$' 2>/dev/null || true; }
find_journal() { journal_windows | head -n1 | grep .; }

# The ring menu's window, when it is shown.
# The ring menu's title: another in a test that runs Tovik in another language.
XS_MENU_TITLE=${XS_MENU_TITLE:-Tovik menu}
find_menu() { xdotool search --onlyvisible --name "^$XS_MENU_TITLE\$" | head -n1 | grep .; }
no_menu() { ! find_menu; }

# Polls a command every 0.1 s until it succeeds or `seconds` pass.
wait_for() {
    local seconds=$1; shift
    local tries=$(( ${seconds%.*} * 10 ))
    (( tries > 0 )) || tries=1
    while (( tries-- > 0 )); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

xs_start() {
    # Xvfb picks a free display itself and writes its number to fd 3.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp \
        3>"$XS_TMP/display" >"$XS_TMP/xvfb.log" 2>&1 &
    XS_PIDS+=($!)
    wait_for 10 test -s "$XS_TMP/display" || fail "Xvfb did not start: $(cat "$XS_TMP/xvfb.log")"
    DISPLAY=":$(head -n1 "$XS_TMP/display")"
    export DISPLAY
    wait_for 10 xdpyinfo || fail "Xvfb did not start"
    xs_start_wm "${XS_WM:-openbox}"
    if [ "${XS_COMPOSITOR:-1}" = 1 ] && [ "${XS_WM:-openbox}" = openbox ]; then
        xcompmgr >"$XS_TMP/xcompmgr.log" 2>&1 &
        XS_COMPOSITOR_PID=$!
        XS_PIDS+=("$XS_COMPOSITOR_PID")
        sleep 0.3
        xs_has_compositor || fail "xcompmgr did not start: $(cat "$XS_TMP/xcompmgr.log")"
    fi
    # A bottom panel: a window that reserves the bottom strip of the screen.
    xlogo -geometry "${SCREEN_W}x${PANEL_H}+0+$((SCREEN_H - PANEL_H))" -name panel >/dev/null 2>&1 &
    XS_PIDS+=($!)
    wait_for 10 xs_reserve_panel || fail "the panel did not reduce the work area: $(xprop -root _NET_WORKAREA; xdotool search --classname panel; cat "$XS_TMP/wm.log")"
}

xs_wm_missing() {
    if [ -n "${XS_WM_MISSING_STATUS:-}" ]; then
        echo "SKIP: $*"
        exit "$XS_WM_MISSING_STATUS"
    fi
    fail "$*"
}

xs_start_wm() {
    local wm=$1 cmd try
    case "$wm" in
        openbox) cmd=(openbox) ;;
        xfwm4) cmd=(xfwm4 --compositor=on) ;;
        mutter) cmd=(mutter --x11 --replace --sm-disable) ;;
        icewm) cmd=(icewm) ;;
        fluxbox) cmd=(fluxbox) ;;
        *) fail "unknown window manager $wm" ;;
    esac
    command -v "${cmd[0]}" >/dev/null || xs_wm_missing "$wm is not installed"
    # xfwm4 reads its settings and mutter its own over the session bus.
    case "$wm" in xfwm4 | mutter) xs_session_bus ;; esac
    # fluxbox's own toolbar would take the bottom strip instead of the test's panel.
    if [ "$wm" = fluxbox ]; then
        mkdir -p "$HOME/.fluxbox"
        echo "session.screen0.toolbar.visible: false" >"$HOME/.fluxbox/init"
    fi
    for try in 1 2 3; do
        "${cmd[@]}" >"$XS_TMP/wm.log" 2>&1 &
        XS_PIDS+=($!)
        if wait_for 10 xs_has_window_manager; then break; fi
        [ "$try" = 3 ] && xs_wm_missing "$wm did not start: $(tail -n 20 "$XS_TMP/wm.log")"
    done
    # A compositing window manager owns the compositor selection once it draws.
    case "$wm" in xfwm4 | mutter) wait_for 10 xs_selection_owned || xs_wm_missing "$wm does not composite: $(tail -n 20 "$XS_TMP/wm.log")" ;; esac
    return 0
}

xs_selection_owned() { [ -n "$(xs_compositor_owner)" ]; }
# The window that owns the compositor selection of screen 0, empty when none does.
xs_compositor_owner() { python3 - <<'PY' 2>/dev/null
import ctypes, ctypes.util
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
owner = x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_WM_CM_S0", 0)) if d else 0
if owner:
    print(owner)
PY
}

# A private session bus, started once.
xs_session_bus() {
    [ -n "${XS_BUS_STARTED:-}" ] && return 0
    local address
    address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=2 2>"$XS_TMP/dbus.pid") \
        || fail "no session bus"
    XS_PIDS+=("$(head -n1 "$XS_TMP/dbus.pid")")
    export DBUS_SESSION_BUS_ADDRESS="$address"
    XS_BUS_STARTED=1
}

# A stand-in notification server on the session bus (xs_session_bus first); what it is asked
# to show is appended to $SHOWN, a JSON object a line.
xs_start_notifications() {
    SHOWN="$XS_TMP/notifications"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/notifyservice.py" "$SHOWN" >"$XS_TMP/notifyservice.out" 2>&1 &
    XS_PIDS+=($!)
    wait_for 10 grep -qx ready "$XS_TMP/notifyservice.out" || fail "the stand-in server did not start: $(cat "$XS_TMP/notifyservice.out")"
}

xs_has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

xs_has_compositor() { kill -0 "$XS_COMPOSITOR_PID" && [ ! -s "$XS_TMP/xcompmgr.log" ]; }

# Marks the panel's windows as reserving the bottom strip, until the work area shows it
# (the window manager may not manage the panel yet on the first try).
xs_reserve_panel() {
    local w
    for w in $(xdotool search --classname panel); do
        xprop -id "$w" -f _NET_WM_STRUT_PARTIAL 32c \
            -set _NET_WM_STRUT_PARTIAL "0,0,0,$PANEL_H,0,0,0,0,0,0,0,$((SCREEN_W - 1))" 2>/dev/null || true
        # The older form too, which is all some window managers (fluxbox) read.
        xprop -id "$w" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,0,$PANEL_H" 2>/dev/null || true
    done
    sleep 0.05
    xs_workarea_reduced
}

xs_workarea_reduced() {
    local h
    h=$(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\4/')
    [ "$h" = "$((SCREEN_H - PANEL_H))" ]
}

# Work area as "x y w h" (toolkit coordinates, y down).
xs_workarea() { xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/'; }

# Geometry of a window as "x y w h" in root coordinates.
xs_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# A private session bus with the accessibility bus on it, so that a test can drive Tovik as
# a screen reader would (tests/x11/a11y.py). Call after xs_start and before starting Tovik.
xs_start_a11y() {
    xs_session_bus
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$XS_TMP/at-spi.log" 2>&1 &
    XS_PIDS+=($!)
    # Qt joins the accessibility bus only when asked to, or when a screen reader runs.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
    XS_A11Y_STARTED=1
    wait_for 10 xs_a11y_bus_ready || fail "the accessibility bus did not start: $(cat "$XS_TMP/at-spi.log")"
    # The registry daemon is started on demand by the bus; make sure it answers.
    wait_for 10 /usr/bin/python3 "$XS_A11Y" apps || fail "the accessibility registry does not answer: $(cat "$XS_TMP/at-spi.log")"
}

xs_a11y_bus_ready() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q unix
}

# An XEmbed system tray (trayer) at the top right of the screen.
xs_start_tray() {
    trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
        --SetDockType true --expand false >"$XS_TMP/trayer.log" 2>&1 &
    XS_PIDS+=($!)
    wait_for 5 tray_window || fail "trayer did not start: $(cat "$XS_TMP/trayer.log")"
}
# trayer's own window, which holds the icons it embeds.
tray_window() { xwininfo -root -tree | awk '/\("panel" "trayer"\)/ && !n++ { print $1 }' | grep .; }
# The window Tovik has embedded in the tray.
tray_icon() { xwininfo -tree -id "$(tray_window)" | awk '/\("tovik" "tovik"\)/ && !n++ { print $1 }' | grep .; }

# Puts a program NAME in $XS_TMP/bin (give Tovik PATH="$XS_TMP/bin" to make it the only one)
# that appends its arguments, one a line, to $XS_TMP/opened and then runs the shell lines
# given, if any: a browser or URL opener that records what it was asked to open.
#   xs_recording_opener NAME [SHELL LINE...]
xs_recording_opener() {
    local name=$1 line
    shift
    mkdir -p "$XS_TMP/bin"
    {
        echo '#!/bin/sh'
        echo "printf '%s\n' \"\$@\" >>\"$XS_TMP/opened\""
        for line in "$@"; do echo "$line"; done
    } >"$XS_TMP/bin/$name"
    chmod +x "$XS_TMP/bin/$name"
}

XS_A11Y="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/a11y.py"
# Runs the accessibility helper (tests/x11/a11y.py) with Debian's python, which has pyatspi.
a11y() { /usr/bin/python3 "$XS_A11Y" "$@"; }
# The same within 10 s: a program that does not answer the bus fails the question instead of
# holding it up.
a11y_bounded() { timeout 10 /usr/bin/python3 "$XS_A11Y" "$@"; }

# Starts Tovik ($TOVIK) and waits up to MAP_TIMEOUT seconds (default 2) for the owl; sets
# TOVIK_PID, PET and the owl window's geometry X Y W H, read once --settle seconds have passed
# (default 0.3: a size animation has ended). The output is appended to --log (default
# $XS_TMP/tovik.log).
#   xs_start_tovik [--log FILE] [--settle SECONDS] [VAR=value ...] [ARGUMENT ...]
xs_start_tovik() {
    local log="$XS_TMP/tovik.log" settle=0.3 vars=()
    while :; do
        case "${1:-}" in
            --log) log=$2; shift 2 ;;
            --settle) settle=$2; shift 2 ;;
            *) break ;;
        esac
    done
    while [ $# -gt 0 ] && [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do vars+=("$1"); shift; done
    local started
    started=$(date +%s%N)
    env "${vars[@]}" "$TOVIK" "$@" >>"$log" 2>&1 &
    TOVIK_PID=$!
    XS_PIDS+=("$TOVIK_PID")
    wait_for "${MAP_TIMEOUT:-2}" find_pet || fail "no pet window within ${MAP_TIMEOUT:-2} s: $(cat "$log")"
    PET=$(find_pet)
    echo "the owl mapped after $(( ($(date +%s%N) - started) / 1000000 )) ms"
    sleep "$settle"
    read -r X Y W H < <(xs_geometry "$PET")
}

# Where each ring menu button's centre lies in the menu's own layout: x from the left, y up
# from the bottom of the menu (the layout of Tovik/core/geometry/ringlayout.cpp). Only for a session
# without the accessibility bus, where buttons cannot be found by name.
declare -gA XS_RING_LAYOUT=([Sit]="178 322" [Settings]="397 300" [Sleep]="62 250" [Notes]="445 188"
                            [Quit]="94 119" [Showcase]="195 115")

# Opens the ring menu with a right click on the owl's lower body, unless it is open; sets
# MENU and the menu's geometry MX MY MW MH.
xs_open_ring_menu() {
    if ! find_menu >/dev/null; then
        local x y w h
        read -r x y w h < <(xs_geometry "$(find_pet)")
        xdotool mousemove $((x + w / 2)) $((y + h - 40)) click 3
        wait_for 2 find_menu || fail "no ring menu after a right click"
    fi
    MENU=$(find_menu)
    read -r MX MY MW MH < <(xs_geometry "$MENU")
}

# Sets BX BY to the screen position of the centre of the open menu's button NAME: found by
# name on the accessibility bus when xs_start_a11y ran, else from the layout above.
ring_button_centre() {
    local box x y w h
    if [ -n "${XS_A11Y_STARTED:-}" ]; then
        box=$(a11y_bounded --window "$XS_MENU_TITLE" extents "$1") \
            || fail "no $1 button in the ring menu on the accessibility bus"
        read -r x y w h <<<"$box"
        BX=$((x + w / 2)) BY=$((y + h / 2))
    else
        [ -n "${XS_RING_LAYOUT[$1]:-}" ] || fail "the ring menu has no button named $1"
        read -r x y <<<"${XS_RING_LAYOUT[$1]}"
        read -r MX MY MW MH < <(xs_geometry "$(find_menu)")
        BX=$((MX + x)) BY=$((MY + MH - y))
    fi
}

# Opens the ring menu if needed and clicks the centre of its button NAME.
press_ring_button() {
    xs_open_ring_menu
    ring_button_centre "$1"
    xdotool mousemove "$BX" "$BY" click 1
}

# For the benchmarks: BUILD is the build folder DIR (default build/ at the top of the tree)
# and TOVIK the binary in it; ends the script when it or another PROGRAM (a path inside BUILD)
# is not built.
#   xs_bench_build [DIR] [PROGRAM...]
xs_bench_build() {
    local top program
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    BUILD=$(cd "${1:-$top/build}" && pwd)
    TOVIK="$BUILD/tovik"
    shift || true
    for program in tovik "$@"; do
        [ -x "$BUILD/$program" ] || { echo "build first: cmake --build $BUILD" >&2; exit 2; }
    done
}
# CPU time a process has had, in ns, and the timeslices its main thread has run (a wakeup each).
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
main_wakeups() { awk '{ print $3 }' "/proc/$1/task/$1/schedstat"; }
