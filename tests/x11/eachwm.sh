# Sourced by the scripts that repeat their checks under several window managers.

# The status of a run whose window manager is not installed or cannot start here.
XS_SKIPPED=77
XS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Starts a private X session (xsession.sh) under the window manager WM, for the subshell
# run_wm runs in. A window manager that is missing ends it as skipped, except openbox, which
# every machine that runs the tests has.
xs_wm_session() {
    XS_WM=$1
    XS_WM_MISSING_STATUS=$XS_SKIPPED
    [ "$1" = openbox ] && XS_WM_MISSING_STATUS=
    source "$XS_HERE/xsession.sh"
    xs_start
}
# Reports a check that held under the current window manager.
say() { ok "$XS_WM: $*"; }

# Runs the caller's `run_wm WM` in a subshell for each window manager named, in turn; one that
# ends with status XS_SKIPPED (not installed) is counted as skipped, any other failure ends
# the script.
#   xs_each_wm WM...
xs_each_wm() {
    local wm status passed=0 skipped=0
    for wm in "$@"; do
        echo "--- $wm"
        set +e
        (run_wm "$wm")
        status=$?
        set -e
        case "$status" in
            0) passed=$((passed + 1)) ;;
            "$XS_SKIPPED") skipped=$((skipped + 1)) ;;
            *) echo "FAIL: under $wm" >&2; exit 1 ;;
        esac
    done
    echo "$passed passed, 0 failed, $skipped skipped"
}
