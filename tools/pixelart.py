#!/usr/bin/python3
"""Turns a pixel-art text file into one of the display's PNG pictures.

The text holds one line per pixel row and one character per pixel:

    .   transparent: the screen below stays as it is
    #   lit: drawn in the colour the picture is drawn with
    -   dark: always painted dark

Lines starting with ';' are comments. Every row must be equally long.
The PNG is 8-bit greyscale with alpha; the display reads the grey value
(0 transparent, 1..128 dark, 129..255 lit).

    tools/pixelart.py SOURCE.txt OUTPUT.png
"""

import os
import sys

import pngfile

COMMENT = ";"
# Character: (grey, alpha).
PIXELS = {
    ".": (0, 0),
    "#": (255, 255),
    "-": (32, 255),
}


class ArtError(ValueError):
    """A source that is not a valid picture; the text names file and line."""


def parse(text, name="<text>"):
    """The rows of the picture as lists of characters."""
    rows = []
    width = None
    for number, line in enumerate(text.splitlines(), start=1):
        if line.startswith(COMMENT):
            continue
        for column, character in enumerate(line, start=1):
            if character not in PIXELS:
                raise ArtError(f"{name}:{number}:{column}: unknown pixel {character!r}")
        if width is None:
            width = len(line)
        elif len(line) != width:
            raise ArtError(f"{name}:{number}: row of {len(line)} pixels, the first row has {width}")
        rows.append(line)
    if not rows or width == 0:
        raise ArtError(f"{name}: no pixels")
    return rows


def to_png(rows):
    """PNG bytes of the picture, 8-bit greyscale with alpha."""
    samples = [b"".join(bytes(PIXELS[character]) for character in row) for row in rows]
    return pngfile.encode(len(rows[0]), len(rows), pngfile.GREY_ALPHA, samples)


def convert(source, output):
    with open(source, encoding="utf-8") as file:
        rows = parse(file.read(), source)
    folder = os.path.dirname(output)
    if folder:
        os.makedirs(folder, exist_ok=True)
    # Written under another name first, so a failed run leaves no half file.
    partial = output + ".partial"
    with open(partial, "wb") as file:
        file.write(to_png(rows))
    os.replace(partial, output)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        convert(arguments[0], arguments[1])
    except (ArtError, OSError) as error:
        print(f"pixelart: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
