#!/usr/bin/python3
"""Turns and presses the display's knob through a fake input device.

The display reads Linux input event records from the devices in /dev/input;
in a fake device tree a FIFO named event0 stands in for the knob.

    tools/knob.py FIFO turn 3      # three steps forward (-3 back)
    tools/knob.py FIFO press       # one press of the button
    tools/knob.py --word-size 4 FIFO press    # to the board's 32-bit program
"""

import argparse
import struct
import sys

# Bytes of a C long in programs built for this machine.
NATIVE_WORD_SIZE = struct.calcsize("@l")
EV_SYN = 0
EV_KEY = 1
EV_REL = 2
SYN_REPORT = 0
REL_Y = 1
KEY_ENTER = 28
# The knob driver reports this many REL_Y units per detent.
UNITS_PER_STEP = 20


def record_layout(word_size=NATIVE_WORD_SIZE):
    """struct input_event as the kernel writes it for a program whose C long
    has word_size bytes: the time as two longs, then type, code and value.
    16 bytes for the board's 32-bit program, 24 for a 64-bit one."""
    word = {4: "i", 8: "q"}[word_size]
    return struct.Struct("=" + 2 * word + "HHi")


# The layout for a program built for this machine.
RECORD = record_layout()


def record(kind, code, value, seconds=0.0, layout=RECORD):
    """One record, stamped with a time in seconds."""
    return layout.pack(int(seconds), int((seconds % 1) * 1_000_000), kind, code, value)


def turn(steps, layout=RECORD):
    """The records of a knob turned by steps."""
    return record(EV_REL, REL_Y, steps * UNITS_PER_STEP, layout=layout)


def press(layout=RECORD):
    """The records of one press and release of the button."""
    return record(EV_KEY, KEY_ENTER, 1, layout=layout) + record(EV_KEY, KEY_ENTER, 0, layout=layout)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("device", help="the FIFO or device to write to")
    parser.add_argument("--word-size", type=int, choices=(4, 8), default=NATIVE_WORD_SIZE,
                        help="bytes of a C long in the display program: 4 for the board's armhf build"
                             " (default: this machine's)")
    commands = parser.add_subparsers(dest="command", required=True)
    turning = commands.add_parser("turn", help="turn the knob")
    turning.add_argument("steps", type=int)
    commands.add_parser("press", help="press the button")
    options = parser.parse_args(arguments)
    layout = record_layout(options.word_size)
    data = turn(options.steps, layout) if options.command == "turn" else press(layout)
    # Opened for reading too, so writing to a FIFO does not wait for a reader.
    with open(options.device, "r+b", buffering=0) as device:
        device.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
