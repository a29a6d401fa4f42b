"""The screen tool: framebuffer bytes to text art and PNG, and back."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import framebuffer  # noqa: E402


def frame_with(*lit):
    frame = bytearray(framebuffer.FRAME_SIZE)
    for x, y in lit:
        frame[y * 16 + x // 8] |= 1 << (x % 8)
    return bytes(frame)


def png_pixels(png):
    """(width, height, rows of RGB triples) of a PNG written by to_png."""
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    position, idat, size = 8, b"", None
    while position < len(png):
        (length,) = struct.unpack(">I", png[position:position + 4])
        kind = png[position + 4:position + 8]
        data = png[position + 8:position + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", data[:8])
        elif kind == b"IDAT":
            idat += data
        position += 12 + length
    width, height = size
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    rows = [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]
    return width, height, [[tuple(row[3 * x:3 * x + 3]) for x in range(width)] for row in rows]


class FramebufferToolTest(unittest.TestCase):
    def test_least_significant_bit_is_the_leftmost_pixel(self):
        text = framebuffer.to_text(frame_with((0, 0), (127, 0), (9, 63))).splitlines()
        self.assertEqual(len(text), 64)
        self.assertEqual(text[0], "#" + "." * 126 + "#")
        self.assertEqual(text[63], "." * 9 + "#" + "." * 118)

    def test_text_art_round_trip(self):
        frame = frame_with((3, 4), (64, 32), (127, 63))
        self.assertEqual(framebuffer.from_text(framebuffer.to_text(frame)), frame)
        with self.assertRaises(ValueError):
            framebuffer.from_text("#\n")

    def test_png_is_scaled_up(self):
        width, height, rows = png_pixels(framebuffer.to_png(frame_with((1, 0)), scale=2))
        self.assertEqual((width, height), (256, 128))
        self.assertEqual(rows[0][0], (0, 0, 0))
        self.assertEqual(rows[1][2], (255, 255, 255))
        self.assertEqual(rows[1][3], (255, 255, 255))
        self.assertEqual(rows[2][2], (0, 0, 0))

    def test_command_line(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "fb0")
            with open(path, "wb") as file:
                file.write(frame_with((5, 5)) + bytes(8192 - 1024))
            png = os.path.join(folder, "frame.png")
            result = subprocess.run([sys.executable, os.path.join(TOOLS, "framebuffer.py"), path, "--text", "--png", png],
                                    capture_output=True, text=True, check=True)
            self.assertEqual(result.stdout.splitlines()[5], "....." + "#" + "." * 122)
            self.assertTrue(os.path.getsize(png) > 0)

            short = os.path.join(folder, "short")
            with open(short, "wb") as file:
                file.write(b"\0" * 10)
            result = subprocess.run([sys.executable, os.path.join(TOOLS, "framebuffer.py"), short],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("a frame needs 1024", result.stderr)


if __name__ == "__main__":
    unittest.main()
