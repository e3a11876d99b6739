"""Where the mixer's slider named NAME stands on the screen, over AT-SPI: "X Y WIDTH HEIGHT"
and "focused" if it has the focus, or "none" while the mixer has no such slider (a strip
out of view need not have one).

Usage: mixer_slider.py NAME
"""
import sys

import pyatspi


def main():
    name = sys.argv[1]
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "tarvello-mixer":
            continue
        slider = pyatspi.findDescendant(
            app, lambda n: n.getRoleName() == "slider" and n.name == name)
        if slider is not None:
            box = slider.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            focused = slider.getState().contains(pyatspi.STATE_FOCUSED)
            print(box.x, box.y, box.width, box.height, "focused" if focused else "")
            return
    print("none")


main()
