#!/usr/bin/env bash
# Kills the save driver with SIGKILL at random moments while it rewrites the settings file
# and the journal file, and checks after every kill that the file reads with the program's
# own reader and is one whole version the driver wrote, and that no temporary files pile up:
# a kill before the new contents are renamed over the file leaves the writer's hidden
# ".<name>.tovik-save-XXXXXX", which the program removes on starting once it is ten minutes
# old. Every 100 kills (and at the end) such files are aged by eleven minutes and the
# next start must remove them all, while the user's own copies beside the file (an hour old,
# named like "<name>.backup") stay.
# Usage: tests/crash/killtest.sh SAVEDRIVER [KILLS_PER_FILE] [settings|notes...]   (default 1000, both)
set -euo pipefail
driver=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
kills=${2:-1000}
shift 2 || shift $#
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(settings notes)
work=$(mktemp -d /tmp/tovik-kill.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

for kind in "${kinds[@]}"; do
    dir="$work/$kind"
    mkdir -p "$dir"
    file="$dir/$kind.json" log="$work/$kind.log"
    : >"$log"
    users=("$kind.json.backup" "$kind.json.240101")
    for name in "${users[@]}"; do
        echo "the user's own copy" >"$dir/$name"
        touch -d '-1 hour' "$dir/$name"
    done
    # What is beside the file other than the user's copies and the journal writers' lock,
    # which stays.
    leftovers() { find "$dir" -mindepth 1 ! -name "$kind.json" ! -name "${users[0]}" ! -name "${users[1]}" ! -name ".$kind.json.tovik-lock" "$@"; }
    mid_save=0 most_left=0 temps=0
    for ((k = 1; k <= kills; k++)); do
        lines=$(wc -l <"$log")
        "$driver" write "$kind" "$file" "$log" $((k * 1000000)) &
        pid=$!
        # Timed from its first save, not from its start (which a sanitizer build slows down a
        # lot): the kill lands anywhere from that first save to some dozens of saves in.
        for ((wait = 0; wait < 2000 && $(wc -l <"$log") == lines; wait++)); do sleep 0.005; done
        sleep "0.0$(printf %02d $((RANDOM % 50)))"
        kill -KILL "$pid" 2>/dev/null || true
        rc=0
        wait "$pid" 2>/dev/null || rc=$?
        if [ "$rc" -ne 137 ]; then
            echo "FAIL ($kind, kill $k): the driver ended by itself with status $rc" >&2
            status=1
            break
        fi
        [ "$(tail -n1 "$log" | cut -d' ' -f1)" = start ] && mid_save=$((mid_save + 1))
        if ! "$driver" check "$kind" "$file" "$log"; then
            echo "FAIL ($kind, kill $k): the file on disk is not a whole saved version" >&2
            status=1
            break
        fi
        # Anything beside the file is what an interrupted save left behind; it must be a
        # temporary file of the shape the program cleans up.
        others=$(leftovers -regextype posix-extended ! -regex ".*/\.$kind\.json\.tovik-save-[A-Za-z0-9]{6}" | wc -l)
        if ((others > 0)); then
            echo "FAIL ($kind, kill $k): unexpected files beside the file:" $(ls -A "$dir") >&2
            status=1
            break
        fi
        left=$(leftovers | wc -l)
        ((left > most_left)) && most_left=$left
        if ((k % 100 == 0 || k == kills)); then
            temps=$((temps + left))
            leftovers -exec touch -d '-11 minutes' {} +
            "$driver" check "$kind" "$file" "$log" || { status=1; break; }
            if [ -n "$(leftovers)" ]; then
                echo "FAIL ($kind, kill $k): stale temporary files survived a start:" $(ls -A "$dir") >&2
                status=1
                break
            fi
            for name in "${users[@]}"; do
                if [ "$(cat "$dir/$name" 2>/dev/null)" != "the user's own copy" ]; then
                    echo "FAIL ($kind, kill $k): cleaning up took the user's $name" >&2
                    status=1
                fi
            done
            ((status == 0)) || break
        fi
    done
    saved=$(grep -c '^done' "$log" || true)
    if ((status == 0)); then
        echo "$kind: $((k - 1)) kills, $saved versions saved, $mid_save kills during a save, nothing lost;" \
             "$temps temporary file(s) left by kills (at most $most_left at once), all removed by the next start once stale"
    else
        echo "$kind: FAILED after $k kills ($saved versions saved)"
        break
    fi
    # A round where nearly every kill came before the first save would prove nothing.
    if ((status == 0 && mid_save * 4 < kills)); then
        echo "FAIL ($kind): only $mid_save of $kills kills landed during a save" >&2
        status=1
    fi
done
exit $status
