"""The mixer's strips as assistive technology finds them over AT-SPI: a slider named by its
channel at the server's level, whose value set travels there under the fader's rules; the
words a strip shows in place of a level its device cannot give, WORDS; and its mute button,
checked once pressed.

Usage: mixer_accessibility.py NAME LEVEL TARGET WORDS
Prints one line per check, "ok ..." or "FAIL ...".
"""
import sys
import time

import pyatspi


def find_in_mixer(matches):
    """The first of the mixer's accessible objects that Matches, waiting up to 10 s for one."""
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in desktop:
            if app is not None and app.name == "tarvello-mixer":
                found = pyatspi.findDescendant(app, matches)
                if found is not None:
                    return found
        time.sleep(0.1)
    return None


def slider_named(name):
    return find_in_mixer(lambda n: n.getRoleName() == "slider" and n.name == name)


def text_reading(words):
    return find_in_mixer(lambda n: n.name == words and n.getRoleName() != "slider") is not None


def main():
    name, level, target, words = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    print(("ok  " if text_reading(words) else "FAIL") + f" a strip reads {words!r}")
    slider = slider_named(name)
    if slider is None:
        print(f"FAIL a slider named {name!r}")
        return
    print(f"ok   a slider named {name!r}")
    value = slider.queryValue()
    seen = value.currentValue
    print(("ok  " if abs(seen - level) < 0.05 else "FAIL") + f" at the server's level: {seen:.2f}")
    value.currentValue = target
    soon = value.currentValue
    print(("ok  " if abs(soon - level) < 0.05 else "FAIL") +
          f" a level set through it does not jump there: {soon:.2f} at once")
    for _ in range(100):
        if abs(value.currentValue - target) < 0.05:
            break
        time.sleep(0.1)
    reached = value.currentValue
    print(("ok  " if abs(reached - target) < 0.05 else "FAIL") +
          f" but travels there under the rules: {reached:.2f}")
    mute_toggle(name)


def mute_toggle(name):
    """The strip's mute: a button named for it, checked once its press action has muted."""
    toggle = find_in_mixer(lambda n: n.name == "Mute " + name and n.getRoleName() != "slider")
    if toggle is None:
        print(f"FAIL a mute button named 'Mute {name}'")
        return
    checked = toggle.getState().contains(pyatspi.STATE_CHECKED)
    print(("FAIL" if checked else "ok  ") + f" a mute button named 'Mute {name}', not checked")
    toggle.queryAction().doAction(0)
    for _ in range(50):
        if toggle.getState().contains(pyatspi.STATE_CHECKED):
            break
        time.sleep(0.1)
    checked = toggle.getState().contains(pyatspi.STATE_CHECKED)
    print(("ok  " if checked else "FAIL") + " pressed, it is checked")


main()
