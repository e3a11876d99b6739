"""32-bit float WAV files at 48 kHz, as the audio tests record them with pw-record and write
their own for the negative controls: mono unless said, the samples of several channels
interleaved."""
import array
import struct
import sys

RATE = 48000


def read_float_wav(path, channels=1):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at = 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            form, count = struct.unpack("<HH", data[at + 8:at + 12])
            if form != 3 or count != channels:
                sys.exit(f"{path}: not {channels}-channel 32-bit float")
        if kind == b"data":
            samples = array.array("f")
            # A recording cut short says a size it never reached.
            body = data[at + 8:at + 8 + size]
            samples.frombytes(body[:len(body) - len(body) % 4])
            return samples
        at += 8 + size + (size & 1)
    sys.exit(f"{path}: no data")


def write_float_wav(path, samples):
    body = array.array("f", samples).tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 3, 1, RATE, RATE * 4, 4, 32))
        f.write(b"data" + struct.pack("<I", len(body)) + body)
