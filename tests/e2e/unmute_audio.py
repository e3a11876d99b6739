"""How a mute and an un-mute were heard, read from a recording of a steady level through the sink.

Usage: unmute_audio.py RECORDING OLD_DB
       unmute_audio.py --jump OUT OLD_DB   (writes a test recording: the old level, silence, then
                                            the old level at once)

RECORDING is a mono 32-bit float WAV of a steady level through a sink at OLD_DB, then muted,
then un-muted from the panel. The level of each 10 ms block is read in dB against the first
200 ms heard, which stand at OLD_DB, and as a place on the mixing-desk law's travel; the last
100 ms, where the recorder was stopped, are left out, and silence within the rise is taken for
samples the recorder lost. Prints
"silent BLOCKS first DB fastest TRAVEL end DB": how many blocks the mute was silent; the level
of the first block heard after it; the most the level travels from one block to the next from
the silence on; and how far the last 200 ms stand from the old level.
"""
import math
import sys

from float_wav import RATE, read_float_wav, write_float_wav

BLOCK = RATE // 100  # 10 ms
SILENT_DB = -90
# The mixing-desk law, as the window draws its faders: places on the travel and their levels.
LAW = [(0.05, -60), (0.15, -40), (0.3, -25), (0.45, -15), (0.6, -7.5), (0.75, 0), (0.875, 5),
       (1.0, 10)]


def position(db):
    if db <= SILENT_DB:
        return 0.0
    if db <= -60:
        return 0.05 * 10 ** ((db + 60) / 20)
    for (p0, l0), (p1, l1) in zip(LAW, LAW[1:]):
        if db <= l1:
            return p0 + (db - l0) / (l1 - l0) * (p1 - p0)
    return 1.0


def magnitude(block):
    """The mean magnitude of a block's samples that are not exactly 0: silence is all 0, as a
    buffer the recorder lost leaves it, and the level is steady between the server's cycles."""
    heard = [abs(v) for v in block if v != 0]
    return sum(heard) / len(heard) if heard else 0.0


def main():
    if sys.argv[1] == "--jump":
        old_db = float(sys.argv[3])
        level = 0.5 * 10 ** (old_db / 20)
        write_float_wav(sys.argv[2], [level] * RATE + [0.0] * RATE + [level] * RATE)
        return
    samples = read_float_wav(sys.argv[1])
    old_db = float(sys.argv[2])
    blocks = [magnitude(samples[i:i + BLOCK]) for i in range(0, len(samples) - BLOCK + 1, BLOCK)]
    # The recorder's last 100 ms are what it was stopped in, and its first blocks what it
    # started in.
    blocks = blocks[:-10]
    start = next((i for i, b in enumerate(blocks) if b > 0), len(blocks)) + 2
    reference = sum(blocks[start:start + 20]) / 20
    if len(blocks) < start + 60 or not reference > 0:
        sys.exit("nothing heard before the mute")
    levels = [old_db + 20 * math.log10(b / reference) if b > 0 else SILENT_DB - 1 for b in blocks]
    silent = [db <= SILENT_DB for db in levels]
    # The mute: the first 50 ms of silence; a block the recorder lost now and then is shorter.
    muted = next((i for i in range(start + 20, len(levels) - 5) if all(silent[i:i + 5])), None)
    if muted is None:
        sys.exit("the mute was never heard")
    heard = next((i for i in range(muted, len(levels)) if not silent[i]), None)
    if heard is None:
        sys.exit("the level never came back")
    # From block to block of the rise, from the silence on, across a block the recorder lost.
    rising = [heard - 1] + [i for i in range(heard, len(levels)) if not silent[i]]
    fastest = max((position(levels[b]) - position(levels[a])) / (b - a)
                  for a, b in zip(rising, rising[1:]))
    end = sum(blocks[-20:]) / 20
    print(f"silent {heard - muted} first {levels[heard]:.2f} fastest {fastest:.4f} "
          f"end {abs(20 * math.log10(end / reference)):.3f}")


main()
