"""The peak a strip's meter shows, over AT-SPI: the value of the mixer's level indicator named
NAME and " level", in dBFS, or "none" while it has none.

Usage: mixer_meter.py NAME
"""
import sys

import pyatspi


def main():
    name = sys.argv[1] + " level"
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "tarvello-mixer":
            continue
        meter = pyatspi.findDescendant(
            app, lambda n: n.name == name and n.getRoleName() == "progress bar")
        if meter is not None:
            print("%.1f" % meter.queryValue().currentValue)
            return
    print("none")


main()
