#!/usr/bin/env bash
# Tovik under the window managers people use, each in its own X server: the owl on the
# usable bottom right without a taskbar entry and above a raised terminal; the menu opening
# above the owl without taking the focus or asking for attention; Alt+Tab moving the focus
# between two terminals, menu closed and open; a right press on the owl's face closing the
# menu; Quit ending the program with status 0; under icewm, its switcher listing neither.
# Usage: wm_smoke_test.sh path/to/tovik [window manager...]
#   (openbox with xcompmgr, xfwm4 with its compositor, mutter --x11, icewm and fluxbox by
#   default). A window manager that is not installed or cannot start here is skipped with a
#   message; openbox never is. TOVIK_SHOTS=folder keeps a screenshot of each open menu.
set -euo pipefail
TOVIK=$(readlink -f "$1")
shift
HERE=$(cd "$(dirname "$0")" && pwd)
WMS=("$@")
[ ${#WMS[@]} -gt 0 ] || WMS=(openbox xfwm4 mutter icewm fluxbox)
source "$HERE/eachwm.sh"

# One window manager, in a subshell with its own X server (xsession.sh stops it on exit).
run_wm() {
    local wm=$1
    xs_wm_session "$wm"

    # Position of a client window in the window manager's stacking order, bottom first.
    stack_index() {
        local i=0 id
        for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,/ /g'); do
            i=$((i + 1))
            if (( id == $1 )); then echo "$i"; return 0; fi
        done
        return 1
    }
    above() { # above upper lower
        local upper lower
        upper=$(stack_index "$1") && lower=$(stack_index "$2") && (( upper > lower ))
    }
    focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
    focus_name() { local w; w=$(xdotool getwindowfocus 2>/dev/null); echo "$w \"$(xdotool getwindowname "$w" 2>/dev/null)\""; }
    terminal() { # terminal name x y: an xterm at x,y; prints its window
        xterm -name "$1" -geometry "60x16+$2+$3" -e sleep 600 >/dev/null 2>&1 &
        XS_PIDS+=($!)
        wait_for 10 xdotool search --onlyvisible --classname "$1" || fail "$wm: no $1"
        xdotool search --onlyvisible --classname "$1" | head -n1
    }
    # Focused, and the window manager knows it (it switches from its own idea of the active window).
    settled_on() { focused "$1" && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
    activate() { xdotool windowactivate "$1" >/dev/null 2>&1 || true; wait_for 5 settled_on "$1"; }
    # Alt+Tab from one terminal must reach the other and back: neither owl nor menu is in the
    # way. A window that traps the focus does so every time; mutter without its shell now and
    # then lets a synthetic Alt+Tab go unanswered, so each switch has a second try.
    switch_to() { # switch_to window
        local try
        for try in 1 2; do
            xdotool key --clearmodifiers alt+Tab
            wait_for 3 settled_on "$1" && return 0
        done
        return 1
    }
    alt_tab() { # alt_tab what
        activate "$TERM_A" || fail "$wm: cannot focus the first terminal ($1)"
        switch_to "$TERM_B" || fail "$wm: Alt+Tab left the focus on $(focus_name) ($1), not on the other terminal $TERM_B"
        switch_to "$TERM_A" || fail "$wm: a second Alt+Tab left the focus on $(focus_name) ($1)"
        say "Alt+Tab moves the focus between two terminals and back ($1)"
    }
    no_attention() { ! xprop -id "$1" _NET_WM_STATE | grep -q DEMANDS_ATTENTION; }
    # icewm's Alt+Tab switcher lists one row per window it would switch to: its height,
    # held open and then cancelled, counts them.
    switcher_height() {
        local id height=
        activate "$TERM_A" || fail "$wm: cannot focus the first terminal (switcher)"
        xdotool keydown alt key Tab
        if wait_for 3 xdotool search --onlyvisible --name '^IceSwitch$'; then
            id=$(xdotool search --onlyvisible --name '^IceSwitch$' | head -n1)
            height=$(xwininfo -id "$id" | awk '/Height:/ { print $2 }')
        fi
        xdotool key Escape keyup alt
        [ -n "$height" ] || fail "$wm: no switcher window after Alt+Tab"
        echo "$height"
    }

    # Two terminals, one of them over the owl's corner.
    TERM_B=$(terminal smokeb 60 60)
    TERM_A=$(terminal smokea 700 560)

    "$TOVIK" >"$XS_TMP/tovik.log" 2>&1 &
    TOVIK_PID=$!
    XS_PIDS+=("$TOVIK_PID")
    wait_for 10 find_pet || fail "$wm: no pet window: $(cat "$XS_TMP/tovik.log")"
    PET=$(find_pet)
    read -r WA_X WA_Y WA_W WA_H < <(xs_workarea)
    settled() { # the owl at rest on the bottom of the work area, near its right edge
        read -r X Y W H < <(xs_geometry "$PET")
        local margin=$((WA_X + WA_W - X - W))
        (( Y + H == WA_Y + WA_H && margin >= 0 && margin <= 80 ))
    }
    wait_for 5 settled || fail "$wm: the owl is at $(xs_geometry "$PET"), the work area $WA_X $WA_Y $WA_W $WA_H"
    say "the owl sits on the usable bottom right ($X,$Y ${W}x$H; work area ${WA_W}x$WA_H)"
    STATE=$(xprop -id "$PET" _NET_WM_STATE)
    grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$STATE" && grep -q _NET_WM_STATE_SKIP_PAGER <<<"$STATE" \
        || fail "$wm: owl state $STATE"
    say "no taskbar or pager entry"

    # Raised and focused, the terminal over the owl's corner stays below it.
    activate "$TERM_A" || fail "$wm: cannot focus the terminal"
    wait_for 3 above "$PET" "$TERM_A" || fail "$wm: the owl is below the raised terminal: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    say "the owl stays above a raised terminal"
    no_attention "$PET" || fail "$wm: the owl asks for attention"

    alt_tab "menu closed"

    # Dragged to the middle of the screen, over the terminal, the owl gets its menu all
    # around it: the story owl right in front of its face. Dragged by a spot on its lower
    # body, where the menu has nothing.
    xdotool mousemove "$((X + W / 2))" "$((Y + H - 40))" mousedown 1
    xdotool mousemove "$((X + W / 2 - 40))" "$((Y + H - 80))"
    xdotool mousemove "$((SCREEN_W / 2))" "$((SCREEN_H / 2 + H / 2 - 40))"
    xdotool mouseup 1
    centred() { read -r X Y W H < <(xs_geometry "$PET"); (( X + W / 2 == SCREEN_W / 2 )); }
    wait_for 3 centred || fail "$wm: the owl did not follow the drag: $(xs_geometry "$PET")"
    activate "$TERM_A" || fail "$wm: cannot focus the terminal"
    # The menu opens above the owl; the terminal keeps the focus.
    OWL_X=$((X + W / 2)) OWL_Y=$((Y + H - 40))
    xdotool mousemove "$OWL_X" "$OWL_Y" click 3
    wait_for 3 find_menu || fail "$wm: no menu after a right press on the owl"
    MENU=$(find_menu)
    read -r MX MY _ _ < <(xs_geometry "$MENU")
    wait_for 3 above "$MENU" "$PET" || fail "$wm: the menu is below the owl: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    # Seen on screen: where the owl's face is, the story owl's night blue shows, not the
    # owl's brown and cream (the strip between its ears, where the desktop shows, is left out).
    night_blue() {
        import -window root "$XS_TMP/menu.png"
        convert "$XS_TMP/menu.png" -crop "60x55+$((MX + 230))+$((MY + 222))" +repage \
            -fx '(b - r > 0.1) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
    }
    owl_in_front() { (( $(night_blue) > 500 )); }
    wait_for 3 owl_in_front || fail "$wm: the story owl is not in front of the owl's face ($(night_blue) night-blue pixels)"
    say "the menu opens above the owl, the story owl in front of its face"
    focused "$TERM_A" || fail "$wm: the menu took the focus from the terminal (now $(xdotool getwindowfocus))"
    say "the terminal keeps the focus"
    # Asked for attention, if at all, as it is mapped: a moment later it would be too late.
    sleep 0.3
    no_attention "$MENU" || fail "$wm: the menu asks for attention: $(xprop -id "$MENU" _NET_WM_STATE)"
    say "the menu does not ask for attention"
    xprop -id "$MENU" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW && ! xprop -id "$MENU" WM_PROTOCOLS | grep -q WM_TAKE_FOCUS \
        || fail "$wm: the menu's protocols: $(xprop -id "$MENU" WM_PROTOCOLS)"
    MENU_STATE=$(xprop -id "$MENU" _NET_WM_STATE)
    grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$MENU_STATE" || fail "$wm: menu state $MENU_STATE"
    if [ -n "${TOVIK_SHOTS:-}" ]; then
        mkdir -p "$TOVIK_SHOTS"
        import -window root "$TOVIK_SHOTS/menu-$wm.png"
    fi

    alt_tab "menu open"
    find_menu >/dev/null || fail "$wm: Alt+Tab closed the menu"
    [ "$wm" = icewm ] && SWITCHER_WITH_TOVIK=$(switcher_height)

    # A right press on the owl's face, where the story owl is in front of it, closes the menu.
    xdotool mousemove "$((MX + 260))" "$((MY + 230))" click 3
    wait_for 3 no_menu || fail "$wm: a right press on the owl's face left the menu open"
    say "a right press on the owl's face closes the menu"

    # A window that takes no focus stays out of the focus protocol.
    xprop -id "$PET" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW && ! xprop -id "$PET" WM_PROTOCOLS | grep -q WM_TAKE_FOCUS \
        || fail "$wm: the owl's protocols: $(xprop -id "$PET" WM_PROTOCOLS)"
    say "neither window offers WM_TAKE_FOCUS"

    # Quit, from a new menu.
    xdotool mousemove "$OWL_X" "$OWL_Y" click 3
    wait_for 3 find_menu || fail "$wm: no menu"
    MENU=$(find_menu)
    read -r MX MY _ _ < <(xs_geometry "$MENU")
    wait_for 3 above "$MENU" "$PET" || fail "$wm: the second menu is below the owl"
    # The second menu is the first one's window, hidden and shown again: its states are
    # back, and it does not ask for attention either.
    skips_taskbar() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
    wait_for 3 skips_taskbar "$MENU" || fail "$wm: second menu state $(xprop -id "$MENU" _NET_WM_STATE)"
    no_attention "$MENU" || fail "$wm: the second menu asks for attention: $(xprop -id "$MENU" _NET_WM_STATE)"
    say "the menu opened again stays out of the taskbar, above the owl, asking for nothing"
    press_ring_button Quit
    wait_for 3 gone || fail "$wm: still running after Quit"
    set +e
    wait "$TOVIK_PID"
    local status=$?
    set -e
    [ "$status" = 0 ] || fail "$wm: exit status $status after Quit"
    say "Quit ends the program with status 0"
    if [ "$wm" = icewm ]; then
        local without
        without=$(switcher_height)
        [ "$SWITCHER_WITH_TOVIK" = "$without" ] \
            || fail "$wm: the switcher is ${SWITCHER_WITH_TOVIK} px high with the owl and its menu, $without px without them"
        say "the switcher lists neither the owl nor its menu"
    fi
    echo "$wm: $checks checks held"
}

xs_each_wm "${WMS[@]}"
