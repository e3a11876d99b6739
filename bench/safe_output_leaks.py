"""Reads a recording of a steady level through a protected output whose sink was set low and
then far above 0 dB again and again, and prints "leaks COUNT highest DB": how many times the
sound server's own converter let a new setting be heard for a cycle before the program set it
back, each a jump of 1 ms windows more than 3 dB over the level around it (the median of the
50 ms before), and the highest such jump, in dB over that level.
Usage: safe_output_leaks.py RECORDING"""
import math
import statistics
import sys

sys.path.insert(0, sys.path[0] + "/../tests/e2e")
from float_wav import RATE, read_float_wav  # noqa: E402

MS = RATE // 1000


def main():
    samples = [abs(s) for s in read_float_wav(sys.argv[1])]
    ms = [max(samples[at:at + MS]) for at in range(0, len(samples) - MS, MS)]
    db = [20 * math.log10(m) if m > 0 else -200.0 for m in ms]
    leaks, highest, at = 0, 0.0, 50
    while at < len(db):
        around = statistics.median(db[at - 50:at])
        if around > -150 and db[at] > around + 3:
            leaks += 1
            top = max(db[at:at + 20]) - around
            highest = max(highest, top)
            at += 20
        else:
            at += 1
    print(f"leaks count {leaks} highest {highest:.2f}")


main()
