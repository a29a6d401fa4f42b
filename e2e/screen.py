"""Finds text on the display's frame by rendering it with the same X11 bitmap
fonts (through Pillow and FreeType) and searching the 1-bit frame for it,
lit on dark or dark on lit (a selected row)."""

import os

from PIL import Image, ImageDraw, ImageFont

import framebuffer

FONT_FOLDER = "/usr/share/fonts/X11/misc"
FONT_FILES = {6: "4x6.pcf.gz", 7: "5x7.pcf.gz", 8: "5x8.pcf.gz", 9: "6x9.pcf.gz", 10: "6x10.pcf.gz",
              12: "6x12.pcf.gz", 13: "7x13.pcf.gz", 14: "7x14.pcf.gz", 15: "9x15.pcf.gz", 16: "8x16.pcf.gz",
              18: "9x18.pcf.gz", 20: "10x20.pcf.gz", 24: "12x24.pcf.gz"}
# The display draws Chinese and Japanese in WenQuanYi: the file and its
# pixel size that stand in for each size up to 10.
WENQUANYI_LANGUAGES = ("zh-cn", "ja")
WENQUANYI_SMALL = ("wenquanyi_9pt.pcf", 12)
FULL_ROW = (1 << framebuffer.WIDTH) - 1
_fonts = {}


def font(size, language=None):
    if language in WENQUANYI_LANGUAGES:
        if size > 10:
            raise ValueError("only the WenQuanYi font of the sizes up to 10 is known here")
        name, pixels = WENQUANYI_SMALL
    else:
        name, pixels = FONT_FILES[size], size
    if (name, pixels) not in _fonts:
        _fonts[name, pixels] = ImageFont.truetype(os.path.join(FONT_FOLDER, name), pixels)
    return _fonts[name, pixels]


class Pattern:
    """A text's inked pixels: rows of bits (bit x is column x), cropped to the ink."""

    def __init__(self, text, size=10, language=None):
        if "\n" in text:
            raise ValueError("find one line at a time")
        face = font(size, language)
        width = int(face.getlength(text)) + size
        image = Image.new("1", (width, size * 2), 0)
        ImageDraw.Draw(image).text((0, 0), text, font=face, fill=1)
        box = image.getbbox()
        if box is None:
            raise ValueError(f"{text!r} has no visible pixels")
        image = image.crop(box)
        self.text = text
        self.width, self.height = image.size
        self.rows = [sum(1 << x for x in range(self.width) if image.getpixel((x, y)))
                     for y in range(self.height)]


def frame_rows(frame):
    """The frame as HEIGHT integers whose bit x is pixel x (lit = 1)."""
    size = framebuffer.ROW_BYTES
    return [int.from_bytes(frame[y * size:(y + 1) * size], "little") for y in range(framebuffer.HEIGHT)]


def find_text(frame, text, size=10, inverted=None, language=None):
    """Every place (x, y, inverted) where the text appears in the frame.

    With `inverted` None both renderings count; True finds only dark text on a
    lit background, False only lit text on a dark one. The language chooses
    the fonts as the display does.
    """
    pattern = Pattern(text, size, language)
    rows = frame_rows(frame)
    mask = (1 << pattern.width) - 1
    kinds = (False, True) if inverted is None else (inverted,)
    found = []
    for y in range(framebuffer.HEIGHT - pattern.height + 1):
        for kind in kinds:
            window = [(row ^ FULL_ROW) if kind else row for row in rows[y:y + pattern.height]]
            for x in range(framebuffer.WIDTH - pattern.width + 1):
                if all((line >> x) & mask == wanted for line, wanted in zip(window, pattern.rows)):
                    found.append((x, y, kind))
    return found


def compose(lines, size=10):
    """A frame for tests: each (x, y, text, inverted) drawn with the display's
    fonts; an inverted line is dark text on a lit bar as wide as the screen."""
    image = Image.new("1", (framebuffer.WIDTH, framebuffer.HEIGHT), 0)
    draw = ImageDraw.Draw(image)
    for x, y, text, inverted in lines:
        if inverted:
            draw.rectangle((0, y, framebuffer.WIDTH - 1, y + size + 1), fill=1)
        draw.text((x, y), text, font=font(size), fill=0 if inverted else 1)
    return frame_from_image(image)


def frame_from_image(image):
    frame = bytearray(framebuffer.FRAME_SIZE)
    for y in range(framebuffer.HEIGHT):
        for x in range(framebuffer.WIDTH):
            if image.getpixel((x, y)):
                frame[y * framebuffer.ROW_BYTES + x // 8] |= 1 << (x % 8)
    return bytes(frame)
