"""Counts the dropouts in a stereo recording of the real sink, where a steady level came twice:
on the left straight from the source, on the right through the sink of the program measured,
LATENCY frames later. A silence is a stretch of half a cycle or more.

- heard: the silences on the right, whatever their cause;
- straight: the silences on the left, which the machine's own scheduling makes on a path
  the program is not on;
- own: the silences on the right while the left carried the level both then and LATENCY
  frames before, when the right's level reached the program: the program's own dropouts. A
  cycle the real sink lost for every path, the recorder's losses among them, is not one.

Prints "loaded own OWN heard HEARD straight STRAIGHT seconds SECONDS".
Usage: safe_output_dropouts.py RECORDING QUANTUM LATENCY"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from float_wav import read_float_wav  # noqa: E402


def silences(samples, length):
    """The first frame of each silence at least LENGTH frames long."""
    starts, run = [], 0
    for at, sample in enumerate(samples):
        run = run + 1 if sample == 0 else 0
        if run == length:
            starts.append(at - length + 1)
    return starts


def main():
    frames = read_float_wav(sys.argv[1], channels=2)
    length = int(sys.argv[2]) // 2
    latency = int(sys.argv[3])
    left, right = frames[0::2], frames[1::2]

    def left_silent(start):
        return all(0 <= at < len(left) and left[at] == 0 for at in range(start, start + length))

    heard = silences(right, length)
    own = sum(1 for at in heard if not left_silent(at) and not left_silent(at - latency))
    straight = len(silences(left, length))
    print(f"loaded own {own} heard {len(heard)} straight {straight} "
          f"seconds {len(left) / 48000:.1f}")


main()
