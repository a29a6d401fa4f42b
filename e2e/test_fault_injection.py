"""Faults injected from outside while the display runs: the printer's
services killed and started again in the middle of a wizard, started after
the display, stopped (SIGSTOP) and resumed, and the bus daemon killed. The
panel must never stay dead, frozen or on a step that nobody follows."""

import os
import signal

import pytest

from harness import E2EStack, wait_until
from printersim.client import Control
from printersim.devices import Knob

pytestmark = pytest.mark.needs_screens

# How long a blocking call waits before the display takes its service as hung.
CALL_TIMEOUT = 3.0
# Detents that move a list's focus by one entry.
ENTRY_DETENTS = 4


def display_log(stack):
    with open(os.path.join(stack.stack.logs, "display.log"), errors="replace") as file:
        return file.read()


def start_wizard(stack):
    stack.control.start_procedure("CHANGE_MATERIAL_WIZARD", {"hotend_nr": 0})
    stack.wait_for_text("Remove the material", timeout=20)


def assert_the_knob_moves_the_focus(stack):
    """The main menu is up, and the knob still reaches it."""
    stack.wait_for_text("MATERIAL/HOTCART")
    for _ in range(16):
        if stack.find_text("PRINT", inverted=True):
            break
        stack.turn(1)
        wait_until(lambda: stack.find_text("PRINT", inverted=True) or stack.find_text("SYSTEM", inverted=True)
                   or stack.find_text("MATERIAL/HOTCART", inverted=True), 5, "a focused button")
    stack.wait_for_text("PRINT", inverted=True)


def test_a_printer_killed_in_a_wizard_takes_the_wizard_down_and_the_one_started_again_is_followed(stack):
    stack.wait_for_text("PRINT")
    start_wizard(stack)
    display = stack.stack.display_process

    stack.stack.kill_simulator()
    # The wizard's procedure ended with its service: the main menu comes back.
    stack.wait_for_text("MATERIAL/HOTCART", timeout=10)
    assert not stack.find_text("Remove the material")

    stack.stack.start_simulator()
    stack.control = Control(stack.stack.url)
    # The display asks the new service what the old one told it.
    for member in ("getProperties", "getActiveProcedures", "getError"):
        stack.wait_for_call(member)
    assert_the_knob_moves_the_focus(stack)
    # The new service's procedures reach the screens.
    start_wizard(stack)
    assert display.poll() is None and stack.stack.display_starts == 1


def test_a_printer_killed_while_printing_leaves_no_print_screen_and_a_fault_of_the_new_one_shows(stack):
    stack.wait_for_text("PRINT")
    stack.control.start_procedure("PRINT", {"url": "file:///media/usb0/calibration_cube.gcode", "origin": "USB"})
    wait_until(lambda: [p for p in stack.control.procedures()["active"] if p["key"] == "PRINT"], 10,
               "the print running")
    # The printing screens cover the main menu.
    wait_until(lambda: not stack.find_text("MATERIAL/HOTCART"), 20, "the printing screens")

    stack.stack.kill_simulator()
    stack.stack.start_simulator()
    stack.control = Control(stack.stack.url)
    stack.wait_for_call("getActiveProcedures")
    assert stack.control.procedures()["active"] == []
    # The new service does not print: the main menu comes back.
    stack.wait_for_text("MATERIAL/HOTCART", timeout=10)
    # A fault that the new service raises reaches the panel, and clears.
    stack.raise_fault(4, 14)
    stack.wait_for_text("Material has ran out.")
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    stack.wait_for_call("clearError")
    stack.wait_for_text("MATERIAL/HOTCART")
    assert stack.stack.display_process.poll() is None


def test_a_printer_that_starts_after_the_display_is_followed_as_if_it_had_been_first(tmp_path, display_program):
    stack = E2EStack(tmp_path, display=display_program, boot=False)
    try:
        stack.stack.create_tree()
        stack.stack.start_bus()
        stack.stack.start_display()
        stack.wait_for_text("MATERIAL/HOTCART", timeout=20)

        stack.stack.start_simulator()
        stack.control = Control(stack.stack.url)
        for member in ("getProperties", "getActiveProcedures", "getError"):
            stack.wait_for_call(member)
        assert_the_knob_moves_the_focus(stack)
        start_wizard(stack)
        assert stack.stack.display_process.poll() is None
    finally:
        stack.stop()


def test_a_stopped_printer_costs_one_time_out_and_the_panel_goes_on_until_it_answers_again(stack):
    stack.wait_for_text("PRINT")
    assert_the_knob_moves_the_focus(stack)
    knob = Knob(stack.stack.sysroot)
    simulator = stack.stack.simulator.pid
    os.kill(simulator, signal.SIGSTOP)
    try:
        # The press beeps and opens the file browser: each service that does
        # not answer holds the panel once, for one time-out.
        knob.press()
        wait_until(lambda: not stack.find_text("MATERIAL/HOTCART"), 6 * CALL_TIMEOUT, "the file browser")
        wait_until(lambda: "nl.orvane.printer does not answer" in display_log(stack), 6 * CALL_TIMEOUT,
                   "the printer service taken as hung")
        # The panel keeps drawing and the knob keeps working meanwhile.
        before = stack.screen_frame()
        knob.turn(ENTRY_DETENTS)
        wait_until(lambda: stack.screen_frame() != before, 2 * CALL_TIMEOUT, "the knob moving the focus")
        assert stack.stack.display_process.poll() is None
    finally:
        os.kill(simulator, signal.SIGCONT)

    for service in ("nl.orvane.printer", "nl.orvane.beep"):
        wait_until(lambda: f"{service} answers again" in display_log(stack), 10, f"{service} answering again")
    # Calls go out again: a press beeps.
    mark = stack.calls()[-1]["seq"]
    knob.press()
    stack.wait_for_call("beep", since=mark)
    assert stack.stack.display_process.poll() is None


def test_the_display_ends_with_status_69_when_the_bus_daemon_is_killed(stack):
    stack.wait_for_text("PRINT")
    stack.stack.bus.kill()
    wait_until(lambda: stack.stack.display_exit is not None, 10, "the display ending")
    assert stack.stack.display_exit == 69
    assert "Lost the connection to the system bus: ending with status 69 to be started again" in display_log(stack)
