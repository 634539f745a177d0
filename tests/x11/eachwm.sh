# Sourced by the scripts that repeat their checks under several window managers.

# Runs the caller's `run_wm WM` in a subshell for each window manager named, in turn; one that
# ends with status `skipped` (not installed) is counted as skipped, any other failure ends
# the script.
#   xs_each_wm SKIPPED_STATUS WM...
xs_each_wm() {
    local skip=$1 wm status passed=0 skipped=0
    shift
    for wm in "$@"; do
        echo "--- $wm"
        set +e
        (run_wm "$wm")
        status=$?
        set -e
        case "$status" in
            0) passed=$((passed + 1)) ;;
            "$skip") skipped=$((skipped + 1)) ;;
            *) echo "FAIL: under $wm" >&2; exit 1 ;;
        esac
    done
    echo "$passed passed, 0 failed, $skipped skipped"
}
