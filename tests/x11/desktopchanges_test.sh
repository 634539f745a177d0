#!/usr/bin/env bash
# The desktop changing under a running owl, in a real X server: the compositor stopped and
# started again, a panel reserving a strip after start-up, and the ring menu opened again
# after the compositor stopped and came back.
# Usage: desktopchanges_test.sh path/to/tovik
set -euo pipefail
TOVIK=$(readlink -f "$1")
source "$(dirname "$0")/xsession.sh"
xs_start

# A plain light window under the owl: black pixels stand out against it.
read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
xlogo -bg '#9cc3e6' -fg '#9cc3e6' -geometry "${WA_W}x${WA_H}+0+0" -name backdrop >/dev/null 2>&1 &
XS_PIDS+=($!)
xdotool search --sync --onlyvisible --classname backdrop >/dev/null

# One steady frame for the whole test: idle.webp, changed only every 30 s.
mkdir -p "$XDG_DATA_HOME/Tovik"
printf '{"sitAfter":600,"sleepAfter":1200,"idleFrameInterval":30,"steps":[{"move":"idle","seconds":600}]}' \
    >"$XDG_DATA_HOME/Tovik/settings.json"
xs_start_tovik --settle 0.5
SHOTS=${TOVIK_SHOTS:-$XS_TMP}

owl_shot() { # owl_shot name: the owl's window and 10 pixels around it
    import -window root -crop "$((W + 20))x$((H + 20))+$((X - 10))+$((Y - 10))" +repage "$SHOTS/$1.png"
}
# Pixels black in the second picture where the first shows (nearly) the light window: black
# patches, not the owl's own ink.
dark_where_light() {
    convert "$SHOTS/$1.png" "$SHOTS/$2.png" -fx '(u.intensity > 0.6 && v.intensity < 0.12) ? 1 : 0' \
        -format '%[fx:round(mean * w * h)]' info:
}
differing() { compare -metric AE -fuzz 12% "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true; }
no_compositor() { ! kill -0 "$XS_COMPOSITOR_PID" 2>/dev/null; }
# A window's bounding shape as "area rectangles": its pixels, and the rectangles they make.
menu_shape() { python3 - "$1" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
xext = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xext"))
class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]
x.XOpenDisplay.restype = ctypes.c_void_p
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xext.XShapeGetRectangles.restype = ctypes.POINTER(Rect)
d = x.XOpenDisplay(None)
count, ordering = ctypes.c_int(), ctypes.c_int()
SHAPE_BOUNDING = 0
rects = xext.XShapeGetRectangles(d, int(sys.argv[1]), SHAPE_BOUNDING, ctypes.byref(count), ctypes.byref(ordering))
print(sum(rects[i].width * rects[i].height for i in range(count.value)), count.value)
x.XCloseDisplay(d)
PY
}

# The compositor goes away, or starts again (its log named after `n`), and the screen settles.
stop_compositor() {
    kill "$XS_COMPOSITOR_PID"
    wait_for 2 no_compositor || fail "xcompmgr did not stop"
    sleep 1
}
start_compositor() { # start_compositor n
    xcompmgr >"$XS_TMP/xcompmgr$1.log" 2>&1 &
    XS_COMPOSITOR_PID=$!
    XS_PIDS+=("$XS_COMPOSITOR_PID")
    sleep 1
}

# 1. With the compositor: soft edges over the light window.
owl_shot composited

# 2. The compositor stops: no black around the owl, its edges cut hard.
stop_compositor
owl_shot uncomposited
DARK=$(dark_where_light composited uncomposited)
(( DARK <= 20 )) || fail "$DARK black pixels around the owl without a compositor"
CUT=$(differing composited uncomposited)
(( ${CUT%.*} > 100 )) || fail "the owl looks the same without a compositor ($CUT pixels differ): edges not cut?"
ok "without a compositor: $DARK black pixels around the owl, $CUT edge pixels cut"

# 3. A compositor starts again: the soft edges come back.
start_compositor 2
owl_shot recomposited
BACK=$(differing composited recomposited)
(( ${BACK%.*} <= 30 )) || fail "$BACK pixels differ from the first composited owl: soft edges not back"
DARK=$(dark_where_light composited recomposited)
(( DARK <= 20 )) || fail "$DARK black pixels around the owl with the compositor back"
ok "the compositor back: the owl looks as at first ($BACK pixels differ)"

# 4. A panel reserving 120 more pixels at the bottom after start-up: the owl stands on
#    the new usable bottom within a second; when the panel goes, it goes back down.
read -r X Y W H < <(xs_geometry "$PET")
[ $((Y + H)) = $((WA_Y + WA_H)) ] || fail "the owl does not start on the usable bottom ($((Y + H)), want $((WA_Y + WA_H)))"
STRUT=180
xlogo -geometry "${SCREEN_W}x${STRUT}+0+$((SCREEN_H - STRUT))" -name bigpanel >/dev/null 2>&1 &
BIGPANEL_PID=$!
XS_PIDS+=("$BIGPANEL_PID")
xdotool search --sync --classname bigpanel >/dev/null
reserve_big() {
    local w
    for w in $(xdotool search --classname bigpanel); do
        xprop -id "$w" -f _NET_WM_STRUT_PARTIAL 32c \
            -set _NET_WM_STRUT_PARTIAL "0,0,0,$STRUT,0,0,0,0,0,0,0,$((SCREEN_W - 1))" 2>/dev/null || true
    done
    [ "$(xs_workarea | awk '{print $4}')" = $((SCREEN_H - STRUT)) ]
}
wait_for 5 reserve_big || fail "the bigger panel did not reduce the work area: $(xs_workarea)"
T0=$(date +%s%N)
owl_on_bottom() { read -r X Y W H < <(xs_geometry "$PET"); [ $((Y + H)) = "$1" ]; }
wait_for 1 owl_on_bottom $((SCREEN_H - STRUT)) || fail "the owl's bottom is at $((Y + H)), not on the new usable bottom $((SCREEN_H - STRUT))"
ok "a panel added after start-up: the owl stands on the new usable bottom after $(( ($(date +%s%N) - T0) / 1000000 )) ms"
kill "$BIGPANEL_PID"
wait_for 2 owl_on_bottom $((WA_Y + WA_H)) || fail "the owl's bottom stays at $((Y + H)) after the panel went"
ok "the panel gone: the owl goes back down to $((WA_Y + WA_H))"

# 5. The ring menu, opened again after the compositor stopped or came back, is cut for the
#    compositor of the moment, not as it was last cut: with a compositor its shape holds
#    every faint pixel, the story owl's whole room and whole buttons; without one, only the
#    pixels that are drawn solid.
menu_cut() { # menu_cut name: opens the menu, keeps its shape's "area rectangles", closes it
    xs_open_ring_menu
    sleep 0.5 # the shape is set as the menu shows
    menu_shape "$MENU" >"$SHOTS/menu-$1.shape"
    read -r X Y W H < <(xs_geometry "$PET")
    xdotool mousemove $((X + W / 2)) $((Y + H - 40)) click 3
    wait_for 2 no_menu || fail "a second right click did not close the ring menu"
    read -r AREA RECTS <"$SHOTS/menu-$1.shape"
    echo "menu $1: $AREA pixels in $RECTS rectangles"
}
menu_cut composited
COMPOSITED_AREA=$AREA
(( RECTS > 1 )) || fail "the ring menu is not cut at all with the compositor"
stop_compositor
menu_cut uncomposited
(( AREA < COMPOSITED_AREA * 9 / 10 )) \
    || fail "without a compositor the ring menu keeps $AREA of the $COMPOSITED_AREA pixels it had with one: cut as before"
ok "the ring menu opened after the compositor stopped is cut tight: $AREA of $COMPOSITED_AREA pixels"
start_compositor 3
menu_cut recomposited
[ "$AREA" = "$COMPOSITED_AREA" ] || fail "with the compositor back the ring menu has $AREA pixels, not $COMPOSITED_AREA as at first"
ok "the ring menu opened after the compositor came back is cut as at first ($AREA pixels)"

echo "$checks passed, 0 failed"
