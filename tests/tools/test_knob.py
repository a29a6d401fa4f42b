"""The knob tool: input event records into a fake device."""

import os
import struct
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import knob  # noqa: E402


class KnobTest(unittest.TestCase):
    def test_records_have_the_kernels_layout(self):
        # Two C longs of time, then type, code and value.
        long_size = struct.calcsize("@l")
        self.assertEqual(knob.RECORD.size, 2 * long_size + 8)
        turned = knob.turn(-2)
        self.assertEqual(struct.unpack("@HHi", turned[2 * long_size :]), (2, 1, -40))
        pressed = knob.press()
        self.assertEqual(len(pressed), 2 * knob.RECORD.size)
        self.assertEqual(struct.unpack("@HHi", pressed[2 * long_size : knob.RECORD.size]), (1, 28, 1))

    def test_records_for_the_boards_32_bit_program_have_16_bytes(self):
        layout = knob.record_layout(4)
        self.assertEqual(layout.size, 16)
        self.assertEqual(struct.unpack("@HHi", knob.turn(1, layout)[8:]), (2, 1, 20))
        self.assertEqual(len(knob.press(layout)), 32)
        self.assertEqual(knob.record_layout(8).size, 24)

    def test_writes_the_records_into_a_fifo(self):
        with tempfile.TemporaryDirectory() as folder:
            fifo = os.path.join(folder, "event0")
            os.mkfifo(fifo)
            reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
            try:
                self.assertEqual(knob.main([fifo, "turn", "1"]), 0)
                self.assertEqual(os.read(reader, 1024), knob.turn(1))
                self.assertEqual(knob.main(["--word-size", "4", fifo, "press"]), 0)
                self.assertEqual(os.read(reader, 1024), knob.press(knob.record_layout(4)))
            finally:
                os.close(reader)


if __name__ == "__main__":
    unittest.main()
