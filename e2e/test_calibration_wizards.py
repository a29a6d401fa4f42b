"""A manual levelling and a nozzle cleaning started from the web side: the
wizards take over the panel and are driven to the end with the knob."""

import pytest

pytestmark = pytest.mark.needs_screens


def answers(stack, key):
    return [call["arguments"][1] for call in stack.calls(member="messageProcedure") if call["arguments"][0] == key]


def button(stack, text, timeout=20):
    stack.wait_for_text(text, inverted=True, timeout=timeout)
    stack.press()


def right_button(stack, text):
    stack.turn(1)
    button(stack, text)


def test_a_manual_levelling_moves_the_plate_by_knob_and_ends_on_the_main_menu(stack):
    stack.wait_for_text("PRINT")
    stack.control.start_procedure("MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD")
    stack.wait_for_text("Let us go through")
    right_button(stack, "CONTINUE")
    stack.wait_for_text("Rotate the button to", timeout=20)
    stack.turn(3)
    stack.wait_for_call("startProcedure", where=lambda call: call["arguments"][0] == "MOVE_BED")
    stack.press()
    stack.wait_for_text("Turn the right build")
    button(stack, "CONTINUE")
    stack.wait_for_text("Turn the left build")
    button(stack, "CONTINUE")
    stack.wait_for_text("Next we will")
    button(stack, "CONTINUE")
    stack.wait_for_text("Move card under the")
    stack.press()
    stack.wait_for_text("right corner.")
    button(stack, "CONFIRM")
    stack.wait_for_text("left corner.")
    button(stack, "CONFIRM")
    # Then the nozzle's Z offset, with the card.
    stack.wait_for_text("We will calibrate", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("Move card under the")
    stack.press()
    stack.wait_for_text("PRINT", inverted=False, timeout=20)
    stack.wait_until(lambda: not stack.control.procedures()["active"], 10, "the end of the levelling")

    assert answers(stack, "MANUAL_LEVEL_BED_WIZARD") == ["START", "MOVE_NEXT_POS", "MOVE_NEXT_POS", "MOVE_NEXT_POS",
                                                         "MOVE_NEXT_POS", "MOVE_NEXT_POS", "DONE"]
    assert answers(stack, "MANUAL_NOZZLE_OFFSET_WIZARD") == ["CONTINUE"]
    assert stack.calls(status="refused") == []


def test_a_nozzle_cleaning_with_one_hot_and_one_cold_pull(stack):
    key = "NOZZLE_CLEANING_WIZARD"
    stack.wait_for_text("PRINT")
    stack.control.start_procedure(key)
    stack.wait_for_text("Select Hotcart", timeout=20)
    button(stack, "Hotcart 1")
    stack.wait_for_text("Carefully read")
    button(stack, "CONFIRM")
    stack.wait_for_text("Select material")
    button(stack, "Cleaning filament")
    stack.wait_for_text("Remove the bowden")
    button(stack, "CONFIRM")
    stack.wait_for_text("HOT PULL:", timeout=30)
    button(stack, "CONFIRM")
    stack.wait_for_text("COLD PULL:")
    button(stack, "CONFIRM")
    stack.wait_for_text("Using pliers", timeout=30)
    button(stack, "CONFIRM")
    stack.wait_for_text("Is the pulled out")
    right_button(stack, "YES")
    stack.wait_for_text("Reinsert the bowden")
    button(stack, "CONFIRM")
    stack.wait_for_text("PRINT", inverted=False, timeout=20)
    stack.wait_until(lambda: not stack.control.procedures()["active"], 10, "the end of the cleaning")

    assert answers(stack, key) == ["hotcart_0", "CONTINUE", "MATERIAL_PC", "CONTINUE", "CONTINUE", "CONTINUE",
                                   "CONTINUE", "CONTINUE", "CONTINUE"]
    assert stack.calls(status="refused") == []
