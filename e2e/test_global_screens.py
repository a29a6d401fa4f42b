"""The global screens and the maintenance and diagnostics menus, driven
through the knob against the simulated printer: the splash at boot, a
firmware update from the network to the screen after the restart, access
requests, a web message, a diagnostics test, the log export."""

import os

import pytest

import pixelart
from harness import E2EStack, wait_until
from printersim.stack import REPOSITORY, default_resources

pytestmark = pytest.mark.needs_screens

SPLASH_SOURCE = os.path.join(REPOSITORY, "resources", "splash.txt")
ENTRY_STEPS = 4  # knob detents from one list entry to the next
BUTTON_STEPS = 8  # from one main-menu button to the next


@pytest.fixture
def make_stack(tmp_path, request, display_program):
    """A stack of the whole printer with the display's pictures, restarting
    the display when the printer restarts, as the machine does."""
    stacks = []

    def make(**options):
        options.setdefault("boot", False)
        options.setdefault("time_scale", request.config.getoption("--time-scale"))
        stack = E2EStack(tmp_path / f"stack{len(stacks)}", display=display_program,
                         resources=default_resources(os.path.dirname(display_program)), follow_reboots=True,
                         **options)
        stacks.append(stack)
        return stack.start()

    yield make
    for stack in stacks:
        stack.stop()


def splash_text():
    """The splash picture as the panel shows it, in the framebuffer tool's text art."""
    with open(SPLASH_SOURCE) as file:
        rows = pixelart.parse(file.read(), SPLASH_SOURCE)
    return "".join("".join("#" if pixel == "#" else "." for pixel in row) + "\n" for row in rows)


def open_maintenance_menu(stack):
    """SYSTEM on the main menu (the first detent lands on PRINT), then its
    fifth entry, "Maintenance"."""
    stack.wait_for_text("SYSTEM", inverted=False)
    stack.turn(1 + 2 * BUTTON_STEPS)
    stack.wait_for_text("SYSTEM", inverted=True)
    stack.press()
    stack.wait_for_text("Network", inverted=True)
    choose(stack, "Maintenance", 4)
    # The maintenance menu has the knob once its first entry shows selected.
    stack.wait_for_text("Update firmware", inverted=True)


def choose(stack, entry, index):
    """Selects the entry at index of a menu just opened (the first entry is
    selected), checks that it is the one, and presses it."""
    stack.turn(index * ENTRY_STEPS)
    stack.wait_for_text(entry, inverted=True)
    stack.press()


def focus(stack, button, step=1, limit=40):
    """Turns until the button is drawn focused."""
    for _ in range(limit):
        if stack.find_text(button, inverted=True):
            return
        stack.turn(step)
    stack.wait_for_text(button, inverted=True, timeout=1)


def test_a_booting_printer_shows_the_splash_and_then_the_main_menu(make_stack):
    # Real time: the printer boots for a few seconds.
    stack = make_stack(boot=True, time_scale=1.0)
    expected = splash_text()
    wait_until(lambda: stack.screen_text() == expected, 10, "the splash")
    stack.wait_for_text("PRINT", timeout=20)
    assert stack.control.state()["properties"]["printer"]["state"] == "idle"


def test_a_network_update_from_the_maintenance_menu_ends_with_the_new_version_after_the_restart(make_stack):
    stack = make_stack()
    stack.control.firmware(check="new", version="2.4.0")
    open_maintenance_menu(stack)
    stack.wait_for_text("Maintenance")
    choose(stack, "Update firmware", 0)
    stack.wait_for_text("Select update")
    choose(stack, "Stable version", 0)
    stack.wait_for_call("checkForFirmwareUpdates", lambda call: call["arguments"] == ["stable"])
    stack.wait_for_text("New stable firmware")
    focus(stack, "INSTALL")
    stack.press()
    stack.wait_for_call("startUpdate", lambda call: call["arguments"] == ["stable"])
    stack.wait_for_text("Downloading new")
    # The printer restarts after the update, and the display with it.
    stack.wait_for_text("Successfully updated", timeout=30)
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    stack.wait_for_call("acknowledgeUpdateCompleted")
    stack.wait_for_text("PRINT")
    assert stack.control.state()["system"]["version"] == "2.4.0"
    assert stack.calls(status="refused") == []


def test_access_requests_are_allowed_and_denied_on_the_wire_and_a_stray_press_answers_nothing(make_stack):
    stack = make_stack()
    stack.wait_for_text("PRINT")
    first = stack.control.request_access("Slicer", "alice")
    stack.wait_for_text("alice - Slicer")
    stack.press()
    stack.wait_until(lambda: stack.calls(member="beep"), 5, "the press")
    assert stack.control.access_requests()[first]["answer"] is None
    focus(stack, "ALLOW")
    stack.press()
    wait_until(lambda: stack.control.access_requests()[first]["answer"] == "allowed", 5, "the allowed answer")

    second = stack.control.request_access("Phone app", "bob")
    stack.wait_for_text("bob - Phone app")
    focus(stack, "DENY", step=-1)
    stack.press()
    wait_until(lambda: stack.control.access_requests()[second]["answer"] == "denied", 5, "the denied answer")
    stack.wait_for_text("PRINT")


def test_a_web_message_is_shown_and_dismissed(make_stack):
    stack = make_stack()
    stack.wait_for_text("PRINT")
    stack.control.send_message("Please take the print out.", "DONE")
    stack.wait_for_text("Please take the")
    stack.wait_for_text("DONE", inverted=True)
    stack.press()
    stack.wait_for_call("dismissMessage")
    stack.wait_for_text("PRINT")
    assert stack.control.state()["web_message"] is None


def test_a_diagnostics_test_runs_and_is_aborted(make_stack):
    # Slow enough to abort the test while it runs.
    stack = make_stack(time_scale=2.0)
    open_maintenance_menu(stack)
    stack.wait_for_text("Maintenance")
    choose(stack, "Diagnostics", 8)
    stack.wait_for_text("Extrusion test", inverted=True)
    choose(stack, "XY Motion stresstest", 6)
    stack.wait_for_text("mm/s^2")
    stack.wait_for_text("PASS", timeout=20)
    # The table is taller than its place: the knob scrolls it before CANCEL.
    focus(stack, "< CANCEL")
    stack.press()
    stack.wait_for_call("messageProcedure", lambda call: call["arguments"] == ["TEST_XY_MOTION_SKIPS", "ABORT"])
    stack.wait_for_text("< RETURN", inverted=True)
    wait_until(lambda: "TEST_XY_MOTION_SKIPS" not in [p["key"] for p in stack.control.procedures()["active"]], 5,
               "the end of the test")
    stack.press()
    stack.wait_for_text("XY Motion stresstest", inverted=True)


def test_the_logs_are_copied_to_the_drive(make_stack):
    stack = make_stack()
    open_maintenance_menu(stack)
    stack.wait_for_text("Maintenance")
    choose(stack, "Diagnostics", 8)
    stack.wait_for_text("Extrusion test", inverted=True)
    choose(stack, "Dump logs to USB", 7)
    stack.wait_for_call("dumpLogs", lambda call: call["arguments"] == ["/media/usb0"])
    stack.wait_for_text("Dump logs to USB", inverted=True, timeout=10)
    logs = os.path.join(stack.stack.sysroot, "media", "usb0", "printer-logs.txt")
    assert os.path.isfile(logs)
