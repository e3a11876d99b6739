#!/usr/bin/env bash
# The README's two examples in one settings file, on the real sound server: a mixer channel
# with guard on a real sink, and a safe output for that sink. The mixer's channel sets the safe
# sink, and says so once; neither moves the other's level round after round, and a stream's
# level is kept where it stood.
# Usage: tests/e2e/mixer_safe_output.sh MIXER SAFE_OUTPUT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/e2e/mixer_window.sh
source "$here/mixer_window.sh"
mixer=$1 safe_output=$2

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
set_sink stage 0.1  # -20 dB
start_x_server || exit 1
cat >"$SESSION_DIR/mixer.toml" <<'TOML'
[[channel]]
label = "Stage left"
sink = "stage"
ceiling = -6.0
guard = true

[[safe_output]]
sink = "stage"
ceiling = -6.0
rise = 10.0
TOML
"$safe_output" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/safe.log" 2>&1 &
at_exit "end_daemon $!"
has_safe() { pactl get-sink-volume stage.safe >/dev/null 2>&1; }
real_at_unity() { [[ $(sink_db stage) == "0.00" ]]; }
check_that "the safe sink appears" wait_for 5 has_safe
check_that "and holds the real sink at 0 dB" wait_for 5 real_at_unity
both() { echo "$(sink_db stage) $(sink_db stage.safe)"; }
record_changes both >"$SESSION_DIR/levels" &
recorder=$!
at_exit 'end_daemon "$recorder"'
start_mixer "$SESSION_DIR/program.log" --config "$SESSION_DIR/mixer.toml" || {
    fail "the window appears"; finish; }
sleep 4
end_daemon "$recorder"
check_equal "the channel sets the safe sink, said once" 1 \
    "$(grep -c 'stage is protected by a \[\[safe_output\]\]: the strip sets its safe sink stage.safe' "$SESSION_DIR/program.log")"
check_that "no round of one moving the other's level: $(wc -l <"$SESSION_DIR/levels") changes in 4 s" \
    test "$(wc -l <"$SESSION_DIR/levels")" -le 3
check_equal "the levels stand where they stood: the real sink at 0 dB, the safe sink at -20 dB" \
    "0.00 -20.00" "$(both)"
finish
