"""The picture tool: pixel-art text to the PNG files the display loads."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import pixelart  # noqa: E402


def decode_png(data):
    """(width, height, colour type, bit depth, rows of bytes) of a PNG without filters."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    position = 8
    header = None
    compressed = b""
    while position < len(data):
        (length,) = struct.unpack(">I", data[position : position + 4])
        kind = data[position + 4 : position + 8]
        body = data[position + 8 : position + 8 + length]
        (crc,) = struct.unpack(">I", data[position + 8 + length : position + 12 + length])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, kind
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour_type = header[0], header[1], header[2], header[3]
    raw = zlib.decompress(compressed)
    stride = 1 + width * 2
    rows = [raw[y * stride + 1 : (y + 1) * stride] for y in range(height)]
    assert all(raw[y * stride] == 0 for y in range(height))
    return width, height, colour_type, depth, rows


class PixelArtTest(unittest.TestCase):
    def test_pixels_become_grey_and_alpha(self):
        rows = pixelart.parse("; a comment\n.#-\n#..\n")
        width, height, colour_type, depth, data = decode_png(pixelart.to_png(rows))
        self.assertEqual((width, height, colour_type, depth), (3, 2, 4, 8))
        self.assertEqual(data[0], bytes([0, 0, 255, 255, 32, 255]))
        self.assertEqual(data[1], bytes([255, 255, 0, 0, 0, 0]))
        # The display's rule: 0 transparent, 1..128 dark, 129..255 lit.
        self.assertTrue(0 < data[0][4] <= 128)

    def test_bad_sources_are_refused_with_their_place(self):
        cases = [
            ("unknown character", "..\n.x\n", "art:2:2"),
            ("ragged rows", "...\n..\n", "art:2"),
            ("no pixels", "; only a comment\n", "no pixels"),
            ("empty rows", "\n\n", "no pixels"),
        ]
        for name, text, place in cases:
            with self.subTest(name):
                with self.assertRaises(pixelart.ArtError) as caught:
                    pixelart.parse(text, "art")
                self.assertIn(place, str(caught.exception))

    def test_command_writes_the_png_and_fails_cleanly(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "picture.txt")
            output = os.path.join(folder, "deeper", "picture.png")
            with open(source, "w", encoding="utf-8") as file:
                file.write("#.\n.#\n")
            tool = os.path.join(TOOLS, "pixelart.py")
            subprocess.run([sys.executable, tool, source, output], check=True)
            self.assertEqual(decode_png(open(output, "rb").read())[:2], (2, 2))

            with open(source, "w", encoding="utf-8") as file:
                file.write("#?\n")
            broken = os.path.join(folder, "broken.png")
            result = subprocess.run([sys.executable, tool, source, broken], capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("unknown pixel", result.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["deeper", "picture.txt"])


if __name__ == "__main__":
    unittest.main()
