#!/usr/bin/env python3
"""Draws the maker's wordmark as the 240 x 70 BMP the banner shows: 8 bits per pixel with a
32-colour palette. Run it from this folder; it writes ../KelveshLogo.bmp."""

import struct

WIDTH, HEIGHT = 240, 70

GLYPHS = {
    "K": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "V": ["X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."],
    "S": [".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."],
    "H": ["X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "U": ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "D": ["XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."],
    "I": ["XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"],
    "O": [".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    " ": ["....."] * 7,
}

# Index 0 is the white of the banner; 1-15 run from deep to light blue for the letters, 16-31
# from red to yellow for the level bars.
PALETTE = [(255, 255, 255)]
PALETTE += [(20 + 8 * i, 40 + 9 * i, 120 + 8 * i) for i in range(15)]
PALETTE += [(230, 40 + 13 * i, 20) for i in range(16)]


def draw_text(pixels, text, left, top, scale, colour_of_row):
    for index, letter in enumerate(text):
        for row, line in enumerate(GLYPHS[letter]):
            for column, mark in enumerate(line):
                if mark != "X":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = left + (index * 6 + column) * scale + dx
                        y = top + row * scale + dy
                        pixels[y][x] = colour_of_row(row * scale + dy)


def main():
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    draw_text(pixels, "KELVESH", 8, 6, 5, lambda y: 1 + min(14, y * 14 // 34))
    draw_text(pixels, "AUDIO", 8, 50, 2, lambda y: 4)
    # A row of level bars, rising to the right, beside the smaller word.
    for bar in range(12):
        height = 3 + bar
        left = 80 + bar * 13
        for y in range(64 - height, 64):
            for x in range(left, left + 9):
                pixels[y][x] = 16 + bar
    write_bmp("../KelveshLogo.bmp", pixels)


def write_bmp(path, pixels):
    row_size = (WIDTH + 3) // 4 * 4
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    image = b"".join(bytes(row) + b"\0" * (row_size - WIDTH) for row in reversed(pixels))
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(image), 3780, 3780,
                       len(PALETTE), len(PALETTE))
    with open(path, "wb") as out:
        out.write(header + info + palette + image)


if __name__ == "__main__":
    main()
