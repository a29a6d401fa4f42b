"""The tune menu of a running print, driven with the knob against the
simulated printer: what the person sees and what reaches the printer."""

import pytest
from dbus_fast import Variant

pytestmark = pytest.mark.needs_screens

PRINTER = ("nl.orvane.printer", "/nl/orvane/printer")
CUBE = "file:///media/usb0/calibration_cube.gcode"
# Knob detents from one button to the next, and from one list entry to the next.
BUTTON = 8
ENTRY = 4


def start_print(stack):
    """Starts a print from the drive over the bus and lets it reach its printing
    step quickly; then slows the clock so that it keeps printing."""
    stack.control.set_time_scale(250)
    arguments = {"url": Variant("s", CUBE), "origin": Variant("s", "USB")}
    assert stack.bus.call(*PRINTER, "startProcedure", "sa{sv}", ["PRINT", arguments]) is True
    stack.wait_until(lambda: ["PRINT", "PRINTING"] in stack.bus.call(*PRINTER, "getActiveProcedures", "", []),
                     timeout=15, message="printing")
    stack.control.set_time_scale(5)
    stack.wait_for_text("Printing:")


def printer_property(stack, name):
    return stack.control.properties()["printer"][name]


def test_change_the_speed_in_the_tune_menu(stack):
    start_print(stack)
    # The first detent lands on PAUSE, the next button's worth on TUNE.
    stack.turn(1 + BUTTON)
    stack.wait_for_text("TUNE", inverted=True)
    stack.press()
    stack.wait_for_text("Tune print")
    stack.wait_for_text("Abort this print", inverted=True)
    # The print speed is the second entry.
    stack.turn(ENTRY)
    stack.wait_for_text("Print speed", inverted=True)
    stack.wait_for_text("100%")
    stack.press()
    stack.wait_for_text("Set print speed")
    stack.turn(10)
    stack.wait_for_text("110%")
    stack.wait_until(lambda: printer_property(stack, "movement_speed_modifier") == 110.0, message="speed 110 %")
    # Past the top: the printer gets 500 %, never more.
    stack.turn(600)
    stack.wait_for_text("500%")
    stack.wait_until(lambda: printer_property(stack, "movement_speed_modifier") == 500.0, message="speed 500 %")
    writes = [call["arguments"][1] for call in stack.calls(member="setProperty")
              if call["arguments"][0] == "movement_speed_modifier"]
    assert writes and all(5 <= value <= 500 for value in writes)
    assert stack.calls(member="setProperty", status="refused") == []
    # Back in the tune menu the status line tells the new speed.
    stack.press()
    stack.wait_for_text("Print speed", inverted=True)
    stack.wait_for_text("500%")
