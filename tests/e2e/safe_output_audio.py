"""Reads a recording of a steady level through a protected output and prints what the test
checks, one "name value" a line:
  first       the level, in dB against the reference, where sound first begins
  fastest     the fastest rise, in dB a second, between 100 ms windows' peaks 100 ms apart
  loudest     the loudest sample, in dB against the reference
  slowest_fall the longest fall, in ms, from a steady level to 1 dB above the next one
  end         the level of the last 200 ms, in dB against the reference
  dip         after the hand-back, the longest stretch quieter than the end by 1 dB, silence
              too, in ms
Usage: safe_output_audio.py RECORDING REFERENCE_LEVEL [HAND_BACK_MS]
The falls are read before the hand-back, HAND_BACK_MS into the recording, where the real sink
takes the level over: that is a moment quieter, never louder.
A window's peak is its loudest sample, so a buffer the recorder lost inside it costs nothing
but at its end, where the peak would read early: a window that ends in a loss (samples that
are exactly 0 where sound plays) is not compared with the one after it.
A recording that jumps where it should rise fails: --jump FILE REFERENCE writes one."""
import math
import sys

from float_wav import RATE, read_float_wav, write_float_wav

WINDOW = RATE // 10
HOP = RATE // 100


def db(value, reference):
    return 20 * math.log10(value / reference) if value > 0 else -200.0


def main():
    if sys.argv[1] == "--jump":
        level = float(sys.argv[3]) * 10 ** (-6 / 20)
        write_float_wav(sys.argv[2], [level * 0.01] * RATE + [level] * RATE)
        return
    samples = read_float_wav(sys.argv[1])
    reference = float(sys.argv[2])
    hand_back = int(sys.argv[3]) * RATE // 1000 if len(sys.argv) > 3 else len(samples)
    magnitudes = [abs(s) for s in samples]

    peaks = [max(magnitudes[at:at + WINDOW]) for at in range(0, len(magnitudes) - WINDOW, HOP)]
    levels = [db(p, reference) for p in peaks]
    fastest = 0.0
    for i in range(len(levels) - WINDOW // HOP):
        end_of_window = magnitudes[i * HOP + WINDOW - RATE // 50:i * HOP + WINDOW]
        if levels[i] > -100 and min(end_of_window) == 0:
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
    print(f"first {first:.2f}\nfastest {fastest:.2f}\nloudest {loudest:.2f}\n"
          f"slowest_fall {slowest_fall:.0f}\nend {end:.2f}\ndip {dip}")


main()
