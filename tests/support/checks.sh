# shellcheck shell=bash
# Pass/fail bookkeeping for the script tests. Source it; each check prints one line, "ok" or
# "FAIL", and finish prints the count and exits 1 if anything failed.

passes=0
failures=0

pass() {
    echo "ok   $*"
    passes=$((passes + 1))
}

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# check_equal WHAT EXPECTED ACTUAL
check_equal() {
    if [[ $3 == "$2" ]]; then pass "$1: $3"; else fail "$1: expected $2, saw $3"; fi
}

# check_that WHAT COMMAND...: passes when the command succeeds.
check_that() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# check_none WHAT FOUND: passes when nothing was found; otherwise shows the first of it.
check_none() {
    if [[ -z $2 ]]; then
        pass "$1"
    else
        fail "$1:"
        echo "$2" | head -20
    fi
}

# value KEY FIGURES: the value after KEY on its line of FIGURES, "name value" lines.
value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$2"; }

# below A B: whether the number A is there and no more than B.
below() { [[ -n $1 ]] && awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

# wait_for N COMMAND...: until the command succeeds, asked up to N * 10 times 0.1 s apart, so
# N seconds for a quick command and longer, as a loaded machine needs, for a slow one.
wait_for() {
    local tries=$(($1 * 10))
    shift
    while ((tries-- > 0)); do "$@" && return 0; sleep 0.1; done
    return 1
}

finish() {
    echo "$passes passed, $failures failed"
    exit $((failures > 0))
}
