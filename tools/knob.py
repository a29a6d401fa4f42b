#!/usr/bin/python3
"""Turns and presses the display's knob through a fake input device.

The display reads Linux input event records from the devices in /dev/input;
in a fake device tree a FIFO named event0 stands in for the knob.

    tools/knob.py FIFO turn 3      # three steps forward (-3 back)
    tools/knob.py FIFO press       # one press of the button
"""

import argparse
import struct
import sys

# struct input_event: a timeval of two C longs, type, code and value.
RECORD = struct.Struct("@llHHi")
EV_SYN = 0
EV_KEY = 1
EV_REL = 2
SYN_REPORT = 0
REL_Y = 1
KEY_ENTER = 28
# The knob driver reports this many REL_Y units per detent.
UNITS_PER_STEP = 20


def record(kind, code, value, seconds=0.0):
    """One record, stamped with a time in seconds."""
    return RECORD.pack(int(seconds), int((seconds % 1) * 1_000_000), kind, code, value)


def turn(steps):
    """The records of a knob turned by steps."""
    return record(EV_REL, REL_Y, steps * UNITS_PER_STEP)


def press():
    """The records of one press and release of the button."""
    return record(EV_KEY, KEY_ENTER, 1) + record(EV_KEY, KEY_ENTER, 0)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("device", help="the FIFO or device to write to")
    commands = parser.add_subparsers(dest="command", required=True)
    turning = commands.add_parser("turn", help="turn the knob")
    turning.add_argument("steps", type=int)
    commands.add_parser("press", help="press the button")
    options = parser.parse_args(arguments)
    data = turn(options.steps) if options.command == "turn" else press()
    # Opened for reading too, so writing to a FIFO does not wait for a reader.
    with open(options.device, "r+b", buffering=0) as device:
        device.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
