"""What the display shows and sends, driven through the knob and the
simulated printer. These need the main menu and the fault screen."""

import pytest

from harness import E2EStack

pytestmark = pytest.mark.needs_screens


def test_start_up_shows_the_main_menu(stack):
    stack.wait_for_text("PRINT", inverted=False)
    stack.wait_for_text("MATERIAL/HOTCART", inverted=False)
    stack.wait_for_text("SYSTEM", inverted=False)
    # No button has the focus before the knob is first turned.
    assert not stack.find_text("PRINT", inverted=True)
    assert stack.calls(member="getLanguage")
    assert stack.calls(member="getError")
    assert stack.calls(member="getActiveProcedures")
    assert stack.calls(status="refused") == []


def test_turning_the_knob_moves_the_focus_and_a_press_beeps(stack):
    stack.wait_for_text("PRINT", inverted=False)
    # The first detent lands on the first button.
    stack.turn(1)
    stack.wait_for_text("PRINT", inverted=True)
    for _ in range(16):
        if stack.find_text("MATERIAL/HOTCART", inverted=True):
            break
        stack.turn(1)
    stack.wait_for_text("MATERIAL/HOTCART", inverted=True)
    assert not stack.find_text("PRINT", inverted=True)
    stack.press()
    beep = stack.wait_for_call("beep")[0]
    assert (beep["arguments"], beep["signature"]) == ([440, 25], "uu")


def test_a_raised_fault_shows_its_text_and_continue_clears_it(stack):
    stack.wait_for_text("PRINT")
    stack.raise_fault(4, 28, "", {"file_line_nr": 120})
    stack.wait_for_text("An error occurred")
    stack.wait_for_text("120")
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    clear = stack.wait_for_call("clearError")[0]
    assert (clear["signature"], clear["arguments"], clear["status"]) == ("uu", [4, 28], "ok")
    stack.wait_for_text("PRINT")
    assert not stack.find_text("CONTINUE")


def test_a_low_level_fault_has_no_buttons(stack):
    stack.wait_for_text("PRINT")
    stack.raise_fault(2, 40)
    stack.wait_for_text("The build plate is")
    assert not stack.find_text("CONTINUE")
    stack.clear_fault()
    stack.wait_for_text("PRINT")


def test_calibrate_on_an_uncalibrated_set_clears_the_fault_and_starts_the_calibration(stack):
    stack.wait_for_text("PRINT")
    stack.raise_fault(4, 39)
    stack.wait_for_text("IGNORE")
    stack.wait_for_text("CALIBRATE", inverted=True)
    stack.press()
    clear = stack.wait_for_call("clearError")[0]
    start = stack.wait_for_call("startProcedure")[0]
    assert clear["arguments"] == [4, 39]
    assert start["arguments"] == ["CALIBRATE_XY_AXIS_WIZARD", {}] and start["seq"] > clear["seq"]


def test_a_fault_present_at_start_up_is_shown_at_once(tmp_path, display_program):
    stack = E2EStack(tmp_path, boot=False).start()
    try:
        stack.raise_fault(4, 14)
        stack.stack.display = display_program
        stack.stack.start_display()
        stack.wait_for_text("Material has ran out.")
        stack.wait_for_text("CONTINUE", inverted=True)
    finally:
        stack.stop()
