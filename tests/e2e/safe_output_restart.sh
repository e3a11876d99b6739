#!/usr/bin/env bash
# The safe output through the sound server's restarts, on the real server: the server restarted,
# its sink comes back under the same name, at the level the session manager saved for it, not at
# 100 %; a real sink gone, the safe sink stays and waits, and once the real sink is back the
# output plays into it again. SIGTERM still ends it cleanly.
# Usage: tests/e2e/safe_output_restart.sh SAFE_OUTPUT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/soundserver.sh
source "$here/../../scripts/soundserver.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
program=$1
SESSION_DIR=$(mktemp -d)
at_exit 'rm -rf "$SESSION_DIR"'
has_sink() { pactl get-sink-volume "$1" >/dev/null 2>&1; }
# Whether the output stream of the safe sink NAME plays into the sink INTO.
plays_into() { pw-link -l | grep -A2 "^$1.output:output_FL" | grep -q -- "-> $2:playback_FL"; }

prepare_sound_server
null_sinks stage
start_sound_server || { fail "the sound server starts"; finish; }
pactl load-module module-null-sink sink_name=hall >/dev/null
cat >"$SESSION_DIR/mixer.toml" <<'TOML'
[[safe_output]]
sink = "stage"

[[safe_output]]
sink = "hall"
default = false
TOML
"$program" --config "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/program.log" 2>&1 &
safe=$!
at_exit 'end_daemon "$safe"'
check_that "both safe sinks appear" wait_for 5 has_sink stage.safe
wait_for 5 has_sink hall.safe
check_that "each playing into its real sink" wait_for 5 plays_into stage.safe stage
check_that "and the other" wait_for 5 plays_into hall.safe hall

# The real sink gone and back.
hall_module=$(pactl list short modules | awk '$2 == "module-null-sink" && /sink_name=hall/ { print $1 }')
pactl unload-module "$hall_module"
gone() { ! has_sink hall; }
wait_for 5 gone
sleep 0.5
check_that "a real sink gone, its safe sink stays" has_sink hall.safe
pactl load-module module-null-sink sink_name=hall >/dev/null
check_that "and plays into it again once it is back" wait_for 5 plays_into hall.safe hall

# The server restarted, with the level the session manager saved.
pactl set-sink-volume stage.safe 0.25  # -12 dB
sleep 2.5  # the session manager saves a level about a second after it changes
restart_sound_server || { fail "the sound server starts again"; finish; }
check_that "the server restarted, the safe sink comes back" wait_for 10 has_sink stage.safe
check_equal "at the level saved for it, not at 100 %" "-12.04" "$(sink_db stage.safe)"
check_that "playing into its real sink" wait_for 5 plays_into stage.safe stage
check_that "it said what happened" grep -q "the sound server is back" "$SESSION_DIR/program.log"

kill -TERM "$safe"
wait "$safe"
check_equal "SIGTERM ends it cleanly" 0 "$?"
finish
