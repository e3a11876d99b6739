# shellcheck shell=bash
# What the mixer's tests read off its window in a screenshot, the fader law it draws by, and
# how far its default profile lets a press travel. Source this file after xsession.sh; X and
# Y are the window's corner on the screen.

# The window's strips: 12 pixels in, 12 apart, each a scale 30 wide, a fader 60 wide and a
# meter 11 wide; under
# a section's header and two lines of name, each fader's top is 74 below the window's, and it
# is 320 high with a 24-pixel handle, so 296 of travel, by the mixing-desk law (-inf at the
# bottom, 0 dB at three quarters), over the readout and the mute toggle, in a window 480 high
# with every strip in it.
# shellcheck disable=SC2034 # the sourcing script's, where it presses
PITCH=113 FADER_TOP=74 TRAVEL=296
fader_left() { echo "$((X + 12 + PITCH * ($1 - 1) + 30))"; }
column() { echo "$(($(fader_left "$1") + 30))"; }
handle_top() {
    convert "$1" -crop "1x480+$(column "$2")+$Y" +repage txt:- |
        awk -F'[,: ]+' '/#FFD9A0/ { print $2; exit }'
}
handles() {
    local n count=0
    for n in 1 2 3 4 5; do [[ -n $(handle_top "$1" "$n") ]] && count=$((count + 1)); done
    echo "$count"
}
# Strips drawn at all, bright or dimmed: columns with anything but the window's colour, or the
# screen's beyond it.
strips_drawn() {
    local n count=0
    for n in 1 2 3 4 5; do
        [[ $(convert "$1" -crop "1x300+$(column "$n")+$((Y + 60))" +repage txt:- |
            grep -v '^#' | grep -civE '#1B1D22|#000000') -gt 0 ]] && count=$((count + 1))
    done
    echo "$count"
}
# The top and bottom rows of strip N's fader in a screenshot, as "TOP BOTTOM", where the window
# may lay its strips out shorter than above (a bar under them, a screen of its own density).
fader_rows() {
    convert "$1" -crop "1x480+$(($(fader_left "$2") + 10))+$Y" +repage txt:- |
        awk -F'[,: ]+' '/#2A2D34|#FFD9A0|#FF8C00/ { if (top == "") top = $2; bottom = $2 }
            END { print top, bottom }'
}
shows_status() {
    [[ $(convert "$1" -crop "300x30+$X+$Y" +repage txt:- | grep -ci '#FFB070') -gt 0 ]]
}
# The mixing-desk law: the level in dB at a position of the travel, and back.
law() {
    awk -v "$1=$2" 'BEGIN {
        n = split("0.05 0.15 0.3 0.45 0.6 0.75 0.875 1", p, " "); split("-60 -40 -25 -15 -7.5 0 5 10", l, " ")
        if (position != "") {
            if (position <= 0.05) { printf "%.3f\n", 20 * log(position / 0.05 * 0.001) / log(10); exit }
            for (i = 2; i <= n; i++) if (position <= p[i]) {
                printf "%.3f\n", l[i-1] + (position - p[i-1]) / (p[i] - p[i-1]) * (l[i] - l[i-1]); exit }
            print 10; exit
        }
        for (i = 2; i <= n; i++) if (level <= l[i]) {
            printf "%.5f\n", p[i-1] + (level - l[i-1]) / (l[i] - l[i-1]) * (p[i] - p[i-1]); exit }
        print 1 }'
}
# How far the default profile lets a held press travel in MS milliseconds, at the most. Each
# tick of the motion, TICK ms apart (the mixer's faders' 5 unless given), carries the travel up
# to the next, so the level may stand one tick ahead of the time.
most_travel() {
    awk -v ms="$1" -v tick="${2:-5}" 'BEGIN { t = ms - 120; if (t < 0) t = 0; else t += tick
        slow = t < 580 ? t : 580
        printf "%.5f\n", (slow * 1000 / 3510 + (t - slow) * 2000 / 3510) / 1000 }'
}
now_ms() { date +%s%3N; }
# How far below the top of its travel a level's handle stands, in pixels.
depth_of() { awk -v p="$(law level "$1")" -v travel="$TRAVEL" 'BEGIN { printf "%d", (1 - p) * travel + 0.5 }'; }

# Starts the mixer, MIXER, with the arguments given, its output in LOG, in the environment
# that mixer_environment changes (the software renderer unless set), and waits for its window:
# PROGRAM_PID, WINDOW, and its corner, X and Y.
start_mixer() {
    local log=$1
    shift
    # shellcheck disable=SC2154 # the sourcing script's program
    env "${mixer_environment[@]:-QT_QUICK_BACKEND=software}" "$mixer" "$@" >"$log" 2>&1 &
    # shellcheck disable=SC2034 # the session's, which ends it
    PROGRAM_PID=$!
    wait_for_window '^Tarvello mixer$' 20 || { cat "$log"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
}
