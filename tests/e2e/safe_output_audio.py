"""Reads a recording of a steady level through a protected output and prints what the test
checks, one "name value" a line:
  first       the level, in dB against the reference, where sound first begins
  fastest     the fastest rise, in dB a second, between 100 ms windows' peaks 100 ms apart
  losses      how many cycles the machine lost, as below
  loudest     the loudest sample, in dB against the reference
  slowest_fall the longest fall, in ms, from a steady level to 1 dB above the next one
  end         the level of the last 200 ms, in dB against the reference
  dip         after the hand-back, the longest stretch quieter than the end by 1 dB, silence
              too, in ms
Usage: safe_output_audio.py RECORDING REFERENCE_LEVEL [HAND_BACK_MS]
The falls are read before the hand-back, HAND_BACK_MS into the recording, where the real sink
takes the level over: that is a moment quieter, never louder.
A busy machine loses a cycle now and then, in the graph or in the recorder: a stretch of exact
zeros where sound plays, or a cycle of the ramp left out, which the recording shows as a step up
by the ramp's rise in that cycle (0.05 dB at 10 dB a second and 256 frames). A loss of under
20 ms holds the sample before it; two windows are not compared across a loss or such a step,
which brings the later one closer. A larger step is a jump, which the windows measure; a ramp
made of small steps shows as many losses.
A recording that jumps where it should rise fails, and so does one that rises too fast:
--jump FILE REFERENCE and --fast FILE REFERENCE write them."""
import bisect
import math
import sys

from float_wav import RATE, read_float_wav, write_float_wav

WINDOW = RATE // 10
HOP = RATE // 100
LOSS = RATE // 50
# A sample louder than the one before by more than the ramp's rise (0.0002 dB a sample at
# 10 dB a second) and by no more than a few lost cycles of it.
LOST_STEP_DB = (0.02, 0.25)


def db(value, reference):
    return 20 * math.log10(value / reference) if value > 0 else -200.0


def held_over_losses(magnitudes):
    """The magnitudes with each run of zeros under LOSS long, between sound, holding the sample
    before it; and where each such run was."""
    held, losses = list(magnitudes), []
    at = 1
    while at < len(held):
        if held[at] == 0 and held[at - 1] > 0:
            end = at
            while end < len(held) and held[end] == 0:
                end += 1
            if end < len(held) and end - at < LOSS:
                held[at:end] = [held[at - 1]] * (end - at)
                losses.append(at)
            at = end
        else:
            at += 1
    return held, losses


def write_test_recordings():
    level = float(sys.argv[3]) * 10 ** (-6 / 20)
    if sys.argv[1] == "--jump":
        samples = [level * 0.01] * RATE + [level] * RATE
    else:  # 12 dB a second from -40 dB, smoothly
        samples = [level * 10 ** ((min(12 * at / RATE, 40) - 40) / 20) for at in range(4 * RATE)]
    write_float_wav(sys.argv[2], samples)


def main():
    if sys.argv[1] in ("--jump", "--fast"):
        write_test_recordings()
        return
    samples = read_float_wav(sys.argv[1])
    reference = float(sys.argv[2])
    hand_back = int(sys.argv[3]) * RATE // 1000 if len(sys.argv) > 3 else len(samples)
    magnitudes, losses = held_over_losses([abs(s) for s in samples])

    breaks = sorted(losses + [at for at in range(1, len(magnitudes))
                              if magnitudes[at - 1] > 0 and magnitudes[at] > magnitudes[at - 1]
                              and LOST_STEP_DB[0] < db(magnitudes[at], magnitudes[at - 1])
                              <= LOST_STEP_DB[1]])

    peaks = [max(magnitudes[at:at + WINDOW]) for at in range(0, len(magnitudes) - WINDOW, HOP)]
    levels = [db(p, reference) for p in peaks]
    fastest = 0.0
    for i in range(len(levels) - WINDOW // HOP):
        end_of_window = magnitudes[i * HOP + WINDOW - LOSS:i * HOP + WINDOW]
        if levels[i] > -100 and min(end_of_window) == 0:
            continue
        span_from, span_to = i * HOP + WINDOW - LOSS, i * HOP + 2 * WINDOW
        broken = bisect.bisect_left(breaks, span_from)
        if broken < len(breaks) and breaks[broken] < span_to:
            continue
        later = levels[i + WINDOW // HOP]
        if levels[i] > -60 or later > -60:
            fastest = max(fastest, (later - max(levels[i], -60)) * RATE / WINDOW)

    sounding = next((i for i, m in enumerate(magnitudes) if m > reference * 1e-4), None)
    first = db(max(magnitudes[sounding:sounding + 48]), reference) if sounding is not None else 0

    # Falls: from a steady stretch, how long until within 1 dB of where it settles.
    slowest_fall = 0.0
    ms = [db(max(magnitudes[at:at + 48]), reference) for at in range(0, len(magnitudes) - 48, 48)]
    for i in range(10, min(len(ms) - 200, hand_back // 48)):
        if ms[i] < ms[i - 1] - 1 and abs(ms[i - 1] - ms[i - 10]) < 0.2:
            settled = min(ms[i + 20:i + 200])
            took = next((j for j in range(i, i + 200) if ms[j] <= settled + 1), i + 200) - i
            slowest_fall = max(slowest_fall, took)

    end = db(max(magnitudes[-RATE // 5:]), reference)
    dip = run = 0
    for level in ms[hand_back // 48:]:
        run = run + 1 if level < end - 1 else 0
        dip = max(dip, run)
    loudest = db(max(magnitudes), reference)
    print(f"first {first:.2f}\nfastest {fastest:.2f}\nlosses {len(breaks)}\nloudest {loudest:.2f}\n"
          f"slowest_fall {slowest_fall:.0f}\nend {end:.2f}\ndip {dip}")


main()
