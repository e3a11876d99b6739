"""How fast a recorded signal's level rose, read from its RMS envelope.

Usage: envelope_rise.py RECORDING START_DB FROM_DB TO_DB
       envelope_rise.py --ramp DB_PER_S OUT [STEP_DB]
           (writes a test recording of a ramp, smooth or in steps of STEP_DB)

RECORDING is a mono 32-bit float WAV of a steady tone whose gain was START_DB at the start and
then rose. The envelope is the RMS over 10 ms blocks, in dB, less what the tone itself gives
(read from the first 200 ms, where the gain was START_DB), so that it reads as the gain. Over
every window of 200 ms with both ends between FROM_DB and TO_DB the rise in dB per second is
taken; and the rise from one 10 ms block to the next that nine in ten stay within, which holds
one step of the server's at the most (two of the fader's steps may fall into one block when its
timer fires late and then on time, as on a loaded machine: the rate over time still holds, and
the windows of 200 ms would show a jump); prints "windows N median RATE highest RATE step DB
lost BLOCKS", the last the blocks left out for samples lost.
"""
import array
import math
import sys

from float_wav import RATE, read_float_wav, write_float_wav

BLOCK = RATE // 100  # 10 ms
WINDOW = 20  # blocks: 200 ms


def envelope(samples):
    levels = []
    for start in range(0, len(samples) - BLOCK + 1, BLOCK):
        block = samples[start:start + BLOCK]
        power = sum(x * x for x in block) / BLOCK
        levels.append(10 * math.log10(power) if power > 0 else -200.0)
    return levels


def rise(levels, start_db, low, high):
    offset = sorted(levels[:WINDOW])[WINDOW // 2] - start_db
    gain = [level - offset for level in levels]
    # The gain only rises: a block below the highest before it lost samples, as a loaded
    # machine's audio does now and then. Windows that end on one are left out, and so is the
    # step back up from one.
    lost, highest = [], -400.0
    for level in gain:
        lost.append(level < highest - 0.1)
        highest = max(highest, level)
    rates, steps = [], []
    for first in range(len(gain) - WINDOW):
        a, b = gain[first], gain[first + WINDOW]
        if low <= a <= high and low <= b <= high and not lost[first] and not lost[first + WINDOW]:
            rates.append((b - a) / (WINDOW * BLOCK / RATE))
        if low <= a <= high and not lost[first] and not lost[first + 1]:
            steps.append(gain[first + 1] - a)
    return rates, steps, sum(lost)


def write_ramp(rate_db, path, step_db=0.0):
    # A tone at -30 dB for 0.5 s, then rising at rate_db per second, in the WAV layout above.
    samples = array.array("f")
    for n in range(RATE * 3):
        t = n / RATE
        raised = max(0.0, t - 0.5) * rate_db
        if step_db:
            raised = math.floor(raised / step_db) * step_db
        gain_db = -30 + raised
        samples.append(0.5 * 10 ** (min(gain_db, 0) / 20) * math.sin(2 * math.pi * 1000 * t))
    write_float_wav(path, samples)


def main():
    if sys.argv[1] == "--ramp":
        write_ramp(float(sys.argv[2]), sys.argv[3], float(sys.argv[4]) if len(sys.argv) > 4 else 0.0)
        return
    levels = envelope(read_float_wav(sys.argv[1]))
    rates, steps, lost = rise(levels, float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]))
    if not rates:
        sys.exit("no window of 200 ms lies within the range")
    rates.sort()
    print(f"windows {len(rates)} median {rates[len(rates) // 2]:.3f} highest {rates[-1]:.3f} "
          f"step {sorted(steps)[len(steps) * 9 // 10]:.3f} lost {lost}")


main()
