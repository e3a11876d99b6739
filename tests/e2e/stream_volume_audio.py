"""Reads a recording of a steady level through a protected output while a stream's own volume
is set low, then far above 0 dB, and prints what the test checks, one "name value" a line, the
levels in dB against 200 ms of the recording from 300 ms in, where the recorder has started:
  low      the level while the stream was set low
  burst    how long, in ms, the new setting was heard before it was set back: the 1 ms windows
           more than 20 dB above the low level in the 100 ms from the first that rose 3 dB
           above it; a setting heard for good is all 100
  peak     the loudest of those
  fastest  after those 100 ms, the fastest rise in dB a second between 200 ms windows' peaks
           200 ms apart
  loudest  after them, the loudest 1 ms window
  end      the level of the last 200 ms
Usage: stream_volume_audio.py RECORDING
With --louder, of a recording in which a setting was made louder with nothing else changing,
as the real sink's own volume set above 0 dB, the levels against the same 200 ms:
  burst    the 1 ms windows more than 1 dB louder, in the 100 ms from the first of them
  peak     the loudest of those
  end      the level of the last 200 ms
Usage: stream_volume_audio.py --louder RECORDING"""
import math
import sys

from float_wav import RATE, read_float_wav

MS = RATE // 1000
# 200 ms: the stream is raised in steps 10 ms apart, which a shorter window reads as faster.
WINDOW = RATE // 5
HOP = RATE // 100


def levels_of(path):
    """The recording's magnitudes, a function from them to dB against its reference, the 1 ms
    windows' levels, and where the reference begins, in ms."""
    samples = [abs(s) for s in read_float_wav(path)]
    start = 300
    reference = max(samples[start * MS:start * MS + RATE // 5])

    def db(value):
        return 20 * math.log10(value / reference) if value > 0 else -200.0

    return samples, db, [db(max(samples[at:at + MS])) for at in range(0, len(samples) - MS, MS)], start


def louder(path):
    samples, db, ms, start = levels_of(path)
    change = next((i for i in range(start, len(ms)) if ms[i] > 1), len(ms))
    first = ms[change:change + 100]
    burst = sum(1 for level in first if level > 1)
    peak = max(first, default=0.0)
    end = db(max(samples[-RATE // 5:]))
    print(f"burst {burst}\npeak {peak:.2f}\nend {end:.2f}")


def main():
    if sys.argv[1] == "--louder":
        louder(sys.argv[2])
        return
    samples, db, ms, start = levels_of(sys.argv[1])
    # The low stretch: from the first fall of 30 dB, until something rises out of it.
    fall = next(i for i in range(start, len(ms)) if ms[i] < -30)
    low = ms[fall + 200]
    change = next(i for i in range(fall + 200, len(ms)) if ms[i] > low + 3)
    first = ms[change:change + 100]
    burst = sum(1 for level in first if level > low + 20)
    peak = max(first)
    after = samples[(change + 100) * MS:]
    peaks = [max(after[at:at + WINDOW]) for at in range(0, len(after) - WINDOW, HOP)]
    levels = [db(p) for p in peaks]
    step = WINDOW // HOP
    fastest = max(((levels[i + step] - max(levels[i], -60)) * RATE / WINDOW
                   for i in range(len(levels) - step)), default=0.0)
    loudest = max(ms[change + 100:], default=-200.0)
    end = db(max(samples[-RATE // 5:]))
    print(f"low {low:.2f}\nburst {burst}\npeak {peak:.2f}\nfastest {fastest:.2f}\n"
          f"loudest {loudest:.2f}\nend {end:.2f}")


main()
