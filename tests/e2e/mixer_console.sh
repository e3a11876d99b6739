#!/usr/bin/env bash
# tarvello-mixer against a console of the template scheme: a small OSC console on loopback that
# keeps fader positions by its own law, answers questions and pushes changes to subscribers
# for three seconds. The strips open at the console's levels, asked, and write nothing; the
# subscription is renewed; a change pushed moves an untouched fader; a press sets positions by
# the console's law in exactly OSC's bytes; bad levels from the console change nothing; the
# console gone shows its strips offline, and back, its levels. oscdump, liblo's own receiver,
# reads what is asked of a console that never answers, byte for byte. With its on switches as
# the mutes (0 meaning muted), a mute pushed shows, the toggle mutes a channel, and an un-mute
# sets the fader to the bottom before it turns the channel on.
# Usage: tests/e2e/mixer_console.sh MIXER CLOSE_REQUEST PEER CONSOLE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xsession.sh
source "$here/../../scripts/xsession.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/e2e/mixer_window.sh
source "$here/mixer_window.sh"
mixer=$1 close_request=$2 peer=$3 console=$4
console_pid="" dump_pid=""
at_exit 'end_daemon "$console_pid"; end_daemon "$dump_pid"'

start_x_server || exit 1
free_port() { python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# Two channels at 0.5 of the travel: -10 dB by the console's law below.
start_console() {
    "$console" "$1" 2 0.5 3 >>"$SESSION_DIR/console.log" &
    console_pid=$!
    wait_for 5 grep -q "^port $1\$" "$SESSION_DIR/console.log"
}
console_port=$(free_port)
start_console "$console_port" || { fail "the console starts"; finish; }
position_of() {  # what the console keeps for a channel, asked as the mixer asks
    python3 - "$console_port" "$1" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); s.settimeout(1)
path = b"/ch/%02d/mix/fader" % int(sys.argv[2])
s.sendto(path + b"\0" * (4 - len(path) % 4) + b",\0\0\0", ("127.0.0.1", int(sys.argv[1])))
print("%.4f" % struct.unpack(">f", s.recv(100)[-4:])[0])
PY
}

cat >"$SESSION_DIR/mixer.toml" <<TOML
[[device]]
name = "console"
osc = "127.0.0.1:$console_port"
scheme = "template"
path = "/ch/%02d/mix/fader"
law = [[0, -inf], [0.25, -30], [0.5, -10], [0.75, 0], [1, 10]]
subscribe = "/xremote"
renew = 1

[[channel]]
label = "Vocal"
device = "console"
strip = 1

[[channel]]
label = "Keys"
device = "console"
strip = 2
ceiling = -5
TOML
start_mixer "$SESSION_DIR/program.log" --config "$SESSION_DIR/mixer.toml" || { fail "the window appears"; finish; }
two_strips() { screenshot "$SESSION_DIR/start.png"; [[ $(handles "$SESSION_DIR/start.png") == 2 ]]; }
check_that "the console's two strips, once it answers" wait_for 10 two_strips

# The window shows the console's levels, by its law; the console was asked and subscribed to
# and nothing else.
# Strip 2 stays at -10 dB throughout: where strip 1 stands is told from it, whatever the
# status line above them says.
screenshot "$SESSION_DIR/start.png"
check_equal "both strips at the console's -10 dB" "$(handle_top "$SESSION_DIR/start.png" 1)" \
    "$(handle_top "$SESSION_DIR/start.png" 2)"
below_two() { echo $(($(handle_top "$1" 1) - $(handle_top "$1" 2))); }
sent_paths() { awk '/^got/ { print $3 }' "$SESSION_DIR/console.log" | sort -u | tr '\n' ' '; }
# Subscription and questions only: each packet a path and an empty type tag, nothing else.
check_equal "the console is asked and subscribed to, and set nothing" \
    "2f63682f30312f6d69782f6661646572000000002c000000 2f63682f30322f6d69782f6661646572000000002c000000 2f7872656d6f7465000000002c000000 " \
    "$(sent_paths)"

# The subscription outlives the console's three seconds, renewed: a change pushed still
# moves an untouched fader.
sleep 4
"$peer" send "$console_port" /ch/01/mix/fader f:0.25
pushed() { screenshot "$SESSION_DIR/pushed.png"; [[ $(below_two "$SESSION_DIR/pushed.png") == $(($(depth_of -30) - $(depth_of -10))) ]]; }
check_that "a change pushed after 4 s moves the untouched fader to -30 dB" wait_for 5 pushed

# A press below the handle sets lower positions, by the console's law, in OSC's bytes.
marker=$(wc -l <"$SESSION_DIR/console.log")
xdotool mousemove "$(column 1)" "$((Y + $(handle_top "$SESSION_DIR/pushed.png" 1) + 60))" mousedown 1
lower() { awk -v p="$(position_of 1)" 'BEGIN { exit !(p < 0.25) }'; }
check_that "a press below the handle lowers the console's fader" wait_for 5 lower
xdotool mouseup 1
sleep 0.3
set_packet=$(tail -n +"$((marker + 1))" "$SESSION_DIR/console.log" | awk '/^got/ && $3 ~ /^2f63682f30312f6d69782f6661646572000000002c660000/ { print $3; exit }')
check_that "a set is the path, the type tag f and a 32-bit float: $set_packet" \
    awk -v p="$set_packet" 'BEGIN { exit !(length(p) == 56) }'
shown=$(position_of 1)
check_that "the console holds what the fader shows: $shown" awk -v p="$shown" 'BEGIN { exit !(p < 0.25 && p >= 0) }'

# Bad levels from the console itself change nothing and crash nothing; each is one line.
screenshot "$SESSION_DIR/before_bad.png"
"$peer" send "$console_port" /test/bad
sleep 0.5
screenshot "$SESSION_DIR/after_bad.png"
check_equal "bad levels from the console move nothing" "$(handle_top "$SESSION_DIR/before_bad.png" 1)" \
    "$(handle_top "$SESSION_DIR/after_bad.png" 1)"
check_equal "each is dropped with a line" 5 "$(grep -c '^tarvello-mixer: console: dropped' "$SESSION_DIR/program.log")"
check_that "and the mixer runs on" kill -0 "$PROGRAM_PID"

# The console gone: its strips offline; back with other levels: they show, and meanwhile it
# was only asked.
kill "$console_pid"; wait "$console_pid" 2>/dev/null
offline() { screenshot "$SESSION_DIR/away.png"; shows_status "$SESSION_DIR/away.png" && [[ $(handles "$SESSION_DIR/away.png") == 0 ]]; }
check_that "the window says the console does not answer, its strips disabled" wait_for 5 offline
# A console that had kept none of the last levels and is back at its start.
: >"$SESSION_DIR/console.log"
start_console "$console_port" || { fail "the console starts again"; finish; }
back() { screenshot "$SESSION_DIR/back.png"; [[ $(handles "$SESSION_DIR/back.png") == 2 ]]; }
check_that "when it is back, so are its strips" wait_for 10 back
check_equal "at its levels" 0 "$(below_two "$SESSION_DIR/back.png")"
check_equal "which nobody wrote" "0.5000 0.5000" "$(position_of 1) $(position_of 2)"
check_equal "it was asked and subscribed to, and set nothing" \
    "2f63682f30312f6d69782f6661646572000000002c000000 2f63682f30322f6d69782f6661646572000000002c000000 2f7872656d6f7465000000002c000000 " \
    "$(sent_paths)"

close_program "$close_request"
[[ $CLOSED_STATUS == 0 ]] || cat "$SESSION_DIR/program.log"
check_equal "the mixer ends well when its window is closed" 0 "$CLOSED_STATUS"

# What a device that never answers is sent, as liblo's own receiver dumps it: the subscription
# and the question, again and again, byte for byte.
dump_port=$(free_port)
oscdump -r "$dump_port" >"$SESSION_DIR/dump.bin" &
dump_pid=$!
cat >"$SESSION_DIR/silent.toml" <<TOML
[[device]]
name = "silent"
osc = "127.0.0.1:$dump_port"
scheme = "template"
path = "/ch/%02d/mix/fader"
law = [[0, -90], [1, 10]]
subscribe = "/xremote"
renew = 0.5

[[channel]]
device = "silent"
strip = 5
TOML
start_mixer "$SESSION_DIR/silent.log" --config "$SESSION_DIR/silent.toml" ||
    fail "the window of a device that never answers appears"
sleep 1.2
close_program "$close_request"
check_equal "the mixer of a device that never answers ends well too" 0 "$CLOSED_STATUS"
kill "$dump_pid"; wait "$dump_pid" 2>/dev/null; dump_pid=""
question=2f7872656d6f7465000000002c0000002f63682f30352f6d69782f6661646572000000002c000000
dumped=$(xxd -p "$SESSION_DIR/dump.bin" | tr -d '\n')
check_that "it was sent the subscription and the question, renewed" \
    test "${#dumped}" -ge $((2 * ${#question}))
check_equal "byte for byte, and nothing else" "" "${dumped//$question/}"

# The console's on switches as mutes: 1 sounding, so mute_value = 0.
end_daemon "$console_pid"
: >"$SESSION_DIR/console.log"
console_port=$(free_port)
start_console "$console_port" || { fail "the console starts for its mutes"; finish; }
on_of() {  # a channel's on switch, asked as the mixer asks
    python3 - "$console_port" "$1" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); s.settimeout(1)
path = b"/ch/%02d/mix/on" % int(sys.argv[2])
s.sendto(path + b"\0" * (4 - len(path) % 4) + b",\0\0\0", ("127.0.0.1", int(sys.argv[1])))
print(struct.unpack(">i", s.recv(100)[-4:])[0])
PY
}
sed -e "s/127.0.0.1:[0-9]*/127.0.0.1:$console_port/" -e 's|^renew = 1$|renew = 1\nmute = "/ch/%02d/mix/on"\nmute_value = 0|' \
    "$SESSION_DIR/mixer.toml" >"$SESSION_DIR/mutes.toml"
start_mixer "$SESSION_DIR/mutes.log" --config "$SESSION_DIR/mutes.toml" ||
    fail "the window of a console with mutes appears"
wait_for 10 two_strips
toggle_y=$((Y + 480 - 12 - 17))
red() { [[ $(convert "$1" -crop "20x10+$(($(column "$2") - 10))+$((toggle_y - 5))" +repage txt:- | grep -ci '#C03030') -gt 50 ]]; }
"$peer" send "$console_port" /ch/01/mix/on i:0
one_muted() { screenshot "$SESSION_DIR/mutes.png"; red "$SESSION_DIR/mutes.png" 1 && ! red "$SESSION_DIR/mutes.png" 2; }
check_that "a channel switched off on the console shows muted, alone" wait_for 5 one_muted
xdotool mousemove "$(column 2)" "$toggle_y" click 1
two_off() { [[ $(on_of 2) == 0 ]]; }
check_that "the toggle of the other switches it off" wait_for 5 two_off
marker=$(wc -l <"$SESSION_DIR/console.log")
xdotool mousemove "$(column 1)" "$toggle_y" click 1
one_on() { [[ $(on_of 1) == 1 ]]; }
check_that "the first's toggle switches it back on" wait_for 5 one_on
# In order on the wire: the fader to the bottom (0.0), then the switch on, then the rise.
after=$(tail -n +"$((marker + 1))" "$SESSION_DIR/console.log" | awk '/^got/ { print $3 }')
bottom_at=$(grep -n '^2f63682f30312f6d69782f6661646572000000002c66000000000000$' <<<"$after" | head -n 1 | cut -d: -f1)
on_at=$(grep -n '^2f63682f30312f6d69782f6f6e0000002c69000000000001$' <<<"$after" | head -n 1 | cut -d: -f1)
check_that "the fader went to the bottom (packet ${bottom_at:-none}) before the switch (${on_at:-none})" \
    test "${bottom_at:-99999}" -lt "${on_at:-0}"
rose() { awk -v p="$(position_of 1)" 'BEGIN { exit !(p > 0.49) }'; }
check_that "and rose back to where it was" wait_for 10 rose
close_program "$close_request"
finish
