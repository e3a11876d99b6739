# shellcheck shell=bash
# The sliders' capture rules with real pointer events, read back from screenshots of the whole
# screen: a press held, a tap, a drag far below the window, a right press released over
# another slider, a press on the banner swept onto a slider. Source it with the window showing
# and shots naming a folder for the screenshots.
# shellcheck disable=SC2154 # shots is the sourcing script's

screenshot "$shots/start.png"
read -r left top < <(first_slider_corner "$shots/start.png")
[[ -n ${top:-} ]] || { echo "FAIL no slider handle on the screen"; exit 1; }
tops() {
    screenshot "$shots/now.png"
    handle_tops "$shots/now.png" "$left" "$top"
}
check_equal "handles at start" "0 0 0 0 0 0" "$(tops)"

# A point on slider N (1 to 6) at Y within it, on the screen: its x and its y.
at_x() { echo "$((left + 75 * ($1 - 1) + 25))"; }
at_y() { echo "$((top + $1))"; }

# Holds are long enough for a machine under load; the travels take a third of a second.
xdotool mousemove "$(at_x 3)" "$(at_y 200)" mousedown 1 sleep 3 mouseup 1
sleep 0.3
check_equal "press held on slider 3 at 200" "0 0 193 0 0 0" "$(tops)"

xdotool mousemove "$(at_x 3)" "$(at_y 100)" click 1
sleep 0.5
check_equal "short tap above it" "0 0 192 0 0 0" "$(tops)"

xdotool mousemove "$(at_x 4)" "$(at_y 100)" mousedown 1 mousemove "$((left + 100))" 760 sleep 3 mouseup 1
sleep 0.3
check_equal "left press on slider 4 dragged far below the window" "0 0 192 234 0 0" "$(tops)"

xdotool mousemove "$(at_x 5)" "$(at_y 200)" mousedown 3 mousemove "$(at_x 6)" "$(at_y 100)" mouseup 3
sleep 3
check_equal "right press on slider 5 released over slider 6" "0 0 192 234 193 0" "$(tops)"

# The banner's own white between the contact block and the logo: 178 pixels right of the first
# slider and 320 below the sliders' tops.
xdotool mousemove "$((left + 178))" "$((top + 320))" mousedown 1 mousemove "$(at_x 1)" "$(at_y 200)" sleep 1 \
    mouseup 1
sleep 0.3
check_equal "left press on the banner swept onto slider 1" "0 0 192 234 193 0" "$(tops)"
