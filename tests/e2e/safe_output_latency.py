"""The latency the safe output adds, from a stereo recording of its real sink where each click
of a train came twice: on the left straight from the source, on the right through the safe
sink. Prints the median delay of the right's clicks after the left's, in ms, over the first
half of the paired clicks and over the last half, and how many clicks were paired.
Usage: safe_output_latency.py RECORDING"""
import statistics
import sys

from float_wav import RATE, read_float_wav


def onsets(samples):
    """Where each click begins: the first sample above a tenth of the loudest, after quiet."""
    loudest = max(abs(s) for s in samples)
    found, last = [], -RATE
    for at, sample in enumerate(samples):
        if abs(sample) > loudest / 10 and at - last > RATE // 20:
            found.append(at)
            last = at
        elif abs(sample) > loudest / 10:
            last = at
    return found


def main():
    frames = read_float_wav(sys.argv[1], channels=2)
    left, right = onsets(frames[0::2]), onsets(frames[1::2])
    delays = []
    for at in left:
        later = [r - at for r in right if 0 <= r - at < RATE // 20]
        if later:
            delays.append(later[0] * 1000 / RATE)
    half = len(delays) // 2
    if not half:
        print(f"-1 -1 {len(delays)}")
        return
    first, last = statistics.median(delays[:half]), statistics.median(delays[half:])
    print(f"{first:.2f} {last:.2f} {len(delays)}")


main()
