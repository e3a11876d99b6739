# shellcheck shell=bash
# What a test script starts and must end: each daemon recorded as it starts, each step that
# undoes something (a folder to remove, a server to stop) recorded as it is taken, and all of
# them run when the script exits, newest first, however it exits. A daemon is asked to end
# with TERM and killed if it has not ended after DAEMON_GRACE seconds. Source this file (the
# other helpers do); it sets the EXIT trap, so a script that sources it sets none of its own.
[[ -n ${DAEMONS_SOURCED:-} ]] && return 0
DAEMONS_SOURCED=1
DAEMON_GRACE=${DAEMON_GRACE:-5}
EXIT_STEPS=()

# A command to run at the exit, as eval runs it.
at_exit() { EXIT_STEPS+=("$*"); }

# Starts a command in the background as a daemon of the script, its output where the caller's
# redirections send it, and sets DAEMON_PID.
daemon() {
    "$@" &
    DAEMON_PID=$!
    at_exit end_daemon "$DAEMON_PID"
}

# Whether PID is a child of this script that has not ended: an ended child that nobody waited
# for yet counts as ended, and a number the system has given to another process since is not
# this script's to end.
running() {
    local state parent
    read -r state parent < <(awk '{ sub(/.*\) /, ""); print $1, $2 }' "/proc/$1/stat" 2>/dev/null) ||
        return 1
    [[ -n $state && $state != Z && $parent == "$BASHPID" ]]
}

# Ends a daemon: TERM, then KILL after the grace period; reaped if it is the script's child.
end_daemon() {
    local pid=$1 tries
    [[ -n $pid ]] || return 0
    if running "$pid"; then
        kill "$pid" 2>/dev/null
        for ((tries = DAEMON_GRACE * 10; tries > 0; tries--)); do
            running "$pid" || break
            sleep 0.1
        done
        running "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null || true
}

# Runs the recorded steps, newest first, once each; the exit status is the script's.
run_exit_steps() {
    local status=$? index
    for ((index = ${#EXIT_STEPS[@]} - 1; index >= 0; index--)); do
        eval "${EXIT_STEPS[index]}" || true
    done
    EXIT_STEPS=()
    return "$status"
}
trap run_exit_steps EXIT
