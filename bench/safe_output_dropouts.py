"""Counts the safe output's dropouts in a stereo recording of its real sink, where a steady
level came twice: on the left straight from the source, on the right through the safe sink.
A stretch of half a cycle or more silent on the right alone is a dropout of the safe output's;
silent on both, it is the recorder's own loss, left out. Prints
"loaded dropouts COUNT seconds SECONDS".
Usage: safe_output_dropouts.py RECORDING QUANTUM"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from float_wav import read_float_wav  # noqa: E402


def main():
    frames = read_float_wav(sys.argv[1], channels=2)
    quantum = int(sys.argv[2])
    left, right = frames[0::2], frames[1::2]
    dropouts = run = 0
    for l, r in zip(left, right):
        run = run + 1 if r == 0 and l != 0 else 0
        if run == quantum // 2:
            dropouts += 1
    print(f"loaded dropouts {dropouts} seconds {len(left) / 48000:.1f}")


main()
