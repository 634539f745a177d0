# Sourced by the X11 tests (XS_COMPOSITOR=0 leaves the compositor out): a private X server (Xvfb) with a window manager (openbox),
# a compositing manager (xcompmgr) and a bottom panel 60 pixels high, plus a private
# home and data folder. Everything started here is stopped on exit.

set -euo pipefail

XS_PIDS=()
XS_TMP=$(mktemp -d /tmp/tovik-x11.XXXXXX)
export HOME="$XS_TMP/home" XDG_DATA_HOME="$XS_TMP/data" XDG_CONFIG_HOME="$XS_TMP/config" \
       XDG_CACHE_HOME="$XS_TMP/cache" XDG_RUNTIME_DIR="$XS_TMP/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb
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

# Counts and reports a check that held.
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

# The visible pet window's id, if there is one.
find_pet() { xdotool search --onlyvisible --name '^Tovik$' | head -n1 | grep .; }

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
    local try
    for try in 1 2 3; do
        openbox >"$XS_TMP/openbox.log" 2>&1 &
        XS_PIDS+=($!)
        if wait_for 10 xs_has_window_manager; then break; fi
        [ "$try" = 3 ] && fail "openbox did not start: $(cat "$XS_TMP/openbox.log")"
    done
    if [ "${XS_COMPOSITOR:-1}" = 1 ]; then
        xcompmgr >"$XS_TMP/xcompmgr.log" 2>&1 &
        XS_COMPOSITOR_PID=$!
        XS_PIDS+=("$XS_COMPOSITOR_PID")
        sleep 0.3
        xs_has_compositor || fail "xcompmgr did not start: $(cat "$XS_TMP/xcompmgr.log")"
    fi
    # A bottom panel: a window that reserves the bottom strip of the screen.
    xlogo -geometry "${SCREEN_W}x${PANEL_H}+0+$((SCREEN_H - PANEL_H))" -name panel >/dev/null 2>&1 &
    XS_PIDS+=($!)
    wait_for 10 xs_reserve_panel || fail "the panel did not reduce the work area: $(xprop -root _NET_WORKAREA; xdotool search --classname panel; cat "$XS_TMP/openbox.log")"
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
    local address
    address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=2 2>"$XS_TMP/dbus.pid") \
        || fail "no session bus"
    XS_PIDS+=("$(head -n1 "$XS_TMP/dbus.pid")")
    export DBUS_SESSION_BUS_ADDRESS="$address"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$XS_TMP/at-spi.log" 2>&1 &
    XS_PIDS+=($!)
    # Qt joins the accessibility bus only when asked to, or when a screen reader runs.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
    wait_for 10 xs_a11y_bus_ready || fail "the accessibility bus did not start: $(cat "$XS_TMP/at-spi.log")"
    # The registry daemon is started on demand by the bus; make sure it answers.
    wait_for 10 /usr/bin/python3 "$XS_A11Y" apps || fail "the accessibility registry does not answer: $(cat "$XS_TMP/at-spi.log")"
}

xs_a11y_bus_ready() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q unix
}

XS_A11Y="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/a11y.py"
# Runs the accessibility helper (tests/x11/a11y.py) with Debian's python, which has pyatspi.
a11y() { /usr/bin/python3 "$XS_A11Y" "$@"; }
