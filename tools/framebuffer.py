#!/usr/bin/python3
"""Turns the display's framebuffer into a picture for people or text for tests.

The panel's framebuffer holds 64 rows of 16 bytes; bit b of byte k of a row is
pixel 8k + b of that row (least significant bit leftmost), 1 for lit.

    tools/framebuffer.py FRAME --text             # text art, '#' lit and '.' dark
    tools/framebuffer.py FRAME --png out.png      # a PNG, scaled up 4 times
"""

import argparse
import sys

import pngfile

WIDTH = 128
HEIGHT = 64
ROW_BYTES = WIDTH // 8
FRAME_SIZE = ROW_BYTES * HEIGHT
LIT = "#"
DARK = "."


def read_frame(path):
    """The first FRAME_SIZE bytes of a framebuffer file."""
    with open(path, "rb") as file:
        frame = file.read(FRAME_SIZE)
    if len(frame) < FRAME_SIZE:
        raise ValueError(f"{path}: {len(frame)} bytes, a frame needs {FRAME_SIZE}")
    return frame


def pixels(frame):
    """The frame as HEIGHT rows of WIDTH booleans, True for lit."""
    return [
        [bool(frame[y * ROW_BYTES + x // 8] >> (x % 8) & 1) for x in range(WIDTH)]
        for y in range(HEIGHT)
    ]


def to_text(frame):
    """One line per row, one character per pixel."""
    return "\n".join("".join(LIT if lit else DARK for lit in row) for row in pixels(frame)) + "\n"


def from_text(text):
    """The frame that to_text() would print as text."""
    rows = text.splitlines()
    if len(rows) != HEIGHT or any(len(row) != WIDTH for row in rows):
        raise ValueError(f"text art must be {HEIGHT} lines of {WIDTH} characters")
    frame = bytearray(FRAME_SIZE)
    for y, row in enumerate(rows):
        for x, character in enumerate(row):
            if character == LIT:
                frame[y * ROW_BYTES + x // 8] |= 1 << (x % 8)
    return bytes(frame)


def to_png(frame, scale=4, lit=(255, 255, 255), dark=(0, 0, 0)):
    """A PNG of the frame, each pixel a scale x scale square."""
    rows = []
    for row in pixels(frame):
        line = b"".join(bytes(lit if is_lit else dark) * scale for is_lit in row)
        rows += [line] * scale
    return pngfile.encode(WIDTH * scale, HEIGHT * scale, pngfile.RGB, rows)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("frame", help="framebuffer file (FRAME_BUFFER_DEVICE), or text art with --from-text")
    parser.add_argument("--text", action="store_true", help="print the frame as text art")
    parser.add_argument("--png", metavar="FILE", help="write the frame as a PNG")
    parser.add_argument("--scale", type=int, default=4, help="PNG pixels per display pixel (default 4)")
    parser.add_argument("--from-text", action="store_true", help="read text art instead of a framebuffer")
    options = parser.parse_args(arguments)
    if options.scale < 1:
        parser.error("--scale must be at least 1")

    try:
        if options.from_text:
            with open(options.frame, encoding="ascii") as file:
                frame = from_text(file.read())
        else:
            frame = read_frame(options.frame)
    except (OSError, ValueError) as error:
        print(f"framebuffer: {error}", file=sys.stderr)
        return 1

    if options.png:
        with open(options.png, "wb") as file:
            file.write(to_png(frame, options.scale))
    if options.text or not options.png:
        sys.stdout.write(to_text(frame))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
