#!/usr/bin/env bash
# slider-trace from the command line: a good gesture prints CSV and exits 0; --help exits 0;
# a mistake prints one line on standard error, nothing on standard output, and exits 2.
set -uo pipefail
# shellcheck source=tests/support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
# Usage: slider_trace_command.sh TOOL [RUNNER...], RUNNER the emulator of a cross build
tool=("${@:2}" "$1")
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
expect() {
    local what=$1 status=$2 out_lines=$3 err_lines=$4
    shift 4
    local out err code
    out=$("$@" 2>"$errors")
    code=$?
    err=$(cat "$errors")
    local got_out got_err
    got_out=$(printf '%s' "$out" | grep -c .)
    got_err=$(printf '%s' "$err" | grep -c .)
    if [[ $code -ne $status || ($out_lines != any && $got_out -ne $out_lines) || $got_err -ne $err_lines ]]; then
        fail "$what: exit $code, $got_out lines out, $got_err lines err: $err"
    else
        pass "$what"
    fi
}
expect "a gesture" 0 22 0 "${tool[@]}" press 200 @0
expect "help" 0 any 0 "${tool[@]}" --help
expect "a step that does not parse" 2 0 1 "${tool[@]}" press 200 @0 drag 4x @5
expect "a time that goes backwards" 2 0 1 "${tool[@]}" press 200 @9 release @3
expect "short help" 0 any 0 "${tool[@]}" -h
expect "a trace too long to write" 2 0 1 "${tool[@]}" press 200 @0 release @4294967295
expect "a trace that may be long when asked for" 0 22 0 "${tool[@]}" --max-rows=4002 press 200 @0
expect "a trace that fits no longer" 2 0 1 "${tool[@]}" --max-rows=4001 press 200 @0
command_line=$(printf '%q ' "${tool[@]}")
expect "standard output full" 1 0 1 sh -c "${command_line}press 200 @0 >/dev/full"
expect "standard output closed" 1 0 1 sh -c "${command_line}press 200 @0 >&-"
finish
