# shellcheck shell=bash
# The judgement of a program whose X server was killed under it: it must end by itself within
# 10 s, with one line saying the display was lost, and status 1. Source it after checks.sh and
# scripts/xsession.sh; call check_lost_display_ending WHAT once the server is killed.
check_lost_display_ending() {
    local what=$1 _ status output
    for _ in $(seq 100); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$PROGRAM_PID" 2>/dev/null; then
        fail "$what: it still runs 10 s later"
    else
        wait "$PROGRAM_PID"
        status=$?
        output=$(cat "$SESSION_DIR/program.log")
        if [[ $status -eq 1 && $(grep -c . <<<"$output") -eq 1 &&
            $output == *"the display was lost"* ]]; then
            pass "$what: $output"
        else
            fail "$what: status $status, printed: $output"
        fi
    fi
    PROGRAM_PID=""
}
