"""The material and Hotcart menus behind MATERIAL/HOTCART and the Hotcart
programming screen, driven with the knob against the simulated printer: what
the person sees and what reaches the printer."""

import pytest

pytestmark = pytest.mark.needs_screens

# Knob detents from one main-menu button to the next, and from one list entry to the next.
BUTTON = 8
ENTRY = 4
# Simulated seconds per real second while a test looks at a page that only waits.
SLOW = 1.0
FAST = 50.0


def open_material_menu(stack):
    stack.wait_for_text("MATERIAL/HOTCART", inverted=False)
    # The first detent lands on PRINT.
    stack.turn(1 + BUTTON)
    stack.wait_for_text("MATERIAL/HOTCART", inverted=True)
    stack.press()
    stack.wait_for_text("Material 1", inverted=True)


def choose(stack, entries, shown, opens=None):
    """Moves down a number of entries, waits for the entry to be selected and
    presses it; then waits for the text of the screen it opens, if given."""
    stack.turn(entries * ENTRY)
    stack.wait_for_text(shown, inverted=True)
    stack.press()
    if opens:
        stack.wait_for_text(opens)


def started(stack, key):
    return [call["arguments"][1] for call in stack.calls(member="startProcedure") if call["arguments"][0] == key]


def answers(stack, key):
    return [(call["arguments"][1], call["status"]) for call in stack.calls(member="messageProcedure")
            if call["arguments"][0] == key]


def step_of(stack, key):
    return next((procedure["step"] for procedure in stack.control.procedures()["active"]
                 if procedure["key"] == key), None)


def test_loading_material_on_feeder_2_from_the_material_menu(stack):
    key = "LOAD_MATERIAL_WIZARD"
    stack.control.take_spool(1)
    open_material_menu(stack)
    # The status line of the selected entry: the material on feeder 1.
    stack.wait_for_text("PLA")
    choose(stack, 1, "Material 2", opens="MATERIAL 2")
    stack.wait_for_text("Change", inverted=True)
    stack.control.set_time_scale(SLOW)
    try:
        choose(stack, 1, "Load", opens="Moving print head.")
    finally:
        stack.control.set_time_scale(FAST)
    assert started(stack, key) == [{"hotend_nr": "1"}]
    stack.wait_for_text("Place the new spool", timeout=20)
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    stack.wait_for_text("Material not")
    stack.control.message_procedure(key, "ABORT")
    # Back in the menu the load was started from.
    stack.wait_for_text("MATERIAL 2", timeout=20)
    assert answers(stack, key) == [("DONE", "ok")]
    assert stack.calls(status="refused") == []


def test_moving_material_by_hand_heats_moves_every_detent_and_switches_off(stack):
    open_material_menu(stack)
    choose(stack, 0, "Material 1", opens="MATERIAL 1")
    choose(stack, 4, "Move", opens="Move material 1.")
    stack.wait_for_text("Hotcart temperature")
    stack.wait_for_text("Rotate to move")
    assert started(stack, "SET_HOTEND_TEMPERATURE") == [{"hotend_nr": "0", "target": "printing_temperature"}]
    stack.wait_until(lambda: stack.control.properties()["slot0"]["target_temperature"] > 0, 10,
                     "the Hotcart heating")

    def moved():
        return [float(parameters["target"]) for parameters in started(stack, "MOVE_MATERIAL_0")]

    stack.wait_until(lambda: moved() == [0.0], 10, "the opening move")
    for detents in (3, 4, -2, 2):
        stack.turn(detents)
    # However the detents were gathered into moves, all of them went, once.
    stack.wait_until(lambda: abs(sum(moved()) - 0.7) < 1e-4, 10, "0.7 mm moved")
    assert all(call["status"] == "ok" for call in stack.calls(member="startProcedure"))
    assert all(parameters["speed"] == "10.000000" for parameters in started(stack, "MOVE_MATERIAL_0"))

    stack.press()
    stack.wait_for_text("Move", inverted=True)
    stack.wait_until(lambda: stack.control.properties()["slot0"]["target_temperature"] == 0, 10,
                     "the Hotcart switched off")
    writes = [call["arguments"] for call in stack.calls(member="setProperty")]
    assert writes[-2:] == [["pre_tune_target_temperature", 0], ["is_primed", 1]]
    assert stack.calls(status="refused") == []


def test_swapping_a_hotcart_through_the_hotcart_menu(stack):
    key = "CHANGE_HOTEND_WIZARD"
    open_material_menu(stack)
    choose(stack, 2, "Hotcart 1", opens="Type: AA 0.4")
    stack.wait_for_text("Change", inverted=True)
    stack.press()
    stack.wait_until(lambda: step_of(stack, key) == "WAIT_FOR_FAN_BRACKET_OPEN", 30, "the bracket question")
    assert started(stack, key) == [{"hotend_nr": "0"}]
    stack.wait_for_text("Carefully open")
    stack.wait_for_text("CONFIRM", inverted=True)
    stack.press()
    stack.wait_until(lambda: step_of(stack, key) == "WAIT_FOR_REMOVAL", 10, "the removal")
    stack.control.set_property("slot0", "is_present", 0)
    stack.wait_until(lambda: step_of(stack, key) == "WAIT_FOR_INSERTION", 10, "a Hotcart asked for")
    stack.control.set_property("slot0", "is_present", 1)
    stack.wait_until(lambda: step_of(stack, key) == "WAIT_FOR_FAN_CLOSE", 30, "the bracket to close")
    stack.wait_for_text("Carefully close")
    stack.wait_for_text("CONFIRM", inverted=True)
    stack.press()
    stack.wait_until(lambda: step_of(stack, key) == "CONTINUOUS_MOVE", 60, "the purge")
    stack.wait_for_text("Click CONFIRM when", timeout=20)
    stack.wait_for_text("CONFIRM", inverted=True)
    stack.press()
    stack.wait_until(lambda: step_of(stack, key) is None, 60, "the end of the swap")
    # Back in the Hotcart menu, on the entry that started the swap.
    stack.wait_for_text("Change", inverted=True, timeout=20)
    stack.wait_for_text("Type: AA 0.4")
    assert answers(stack, key) == [("CONTINUE", "ok"), ("CLOSED", "ok"), ("DONE", "ok")]
    assert stack.calls(status="refused") == []


def test_programming_hotcarts_with_a_profile_chosen_on_the_panel(stack):
    key = "PROGRAM_HOTCARTS_PROCEDURE"
    stack.wait_for_text("PRINT")
    stack.control.start_procedure(key)
    stack.wait_for_text("AA 0.4", inverted=True)
    stack.wait_for_text("Type AA Size 0.4")
    choose(stack, 1, "AA 0.8", opens="RETURN")
    stack.wait_until(lambda: stack.control.metadata(key).get("hotend_cartridge_id") == "AA 0.8", 10,
                     "the profile written")
    # Back to the list, which tells the procedure that nothing is chosen.
    stack.press()
    stack.wait_for_text("AA 0.8", inverted=True)
    # A damaged profile: its name does not read as type and size, and the printer refuses it.
    choose(stack, 2, "CC 0.6 draft")
    stack.wait_for_text("to parse")
    stack.wait_until(lambda: len(answers(stack, key)) == 4, 10, "the refusal")
    stack.wait_for_text("CC 0.6 draft", inverted=True)
    assert answers(stack, key) == [("", "ok"), ("AA 0.8.JSON", "ok"), ("", "ok"), ("CC 0.6 draft.JSON", "refused")]
    assert stack.bus.call("nl.orvane.printer", "/nl/orvane/printer", "getHotendCartridgeProperty", "us",
                          (0, "hotend_cartridge_id")) == "AA 0.8"
    stack.control.message_procedure(key, "DONE")
    stack.wait_for_text("PRINT")
