"""The material and hot-end wizards against the simulated printer: the pages
a person sees, the knob, and the answers that go over the wire."""

import os

import knob
import pytest

from harness import E2EStack
from printersim import devices

pytestmark = pytest.mark.needs_screens

# Simulated seconds per real second while a test looks at a page that only
# waits, so that it stays up long enough to be seen.
SLOW = 1.0
FAST = 50.0


def answers(stack, key):
    """The messages the display sent to the procedure, and how they went."""
    return [(call["arguments"][1], call["status"]) for call in stack.calls(member="messageProcedure")
            if call["arguments"][0] == key]


def manual_guid(stack, material):
    return next(record["guid"] for record in stack.bus.call("nl.orvane.material", "/nl/orvane/material",
                                                            "getMaterialsForManualSelection")
                if record["material"] == material)


def slowly_see(stack, *texts):
    """Slows the printer down until the texts are on the screen."""
    stack.control.set_time_scale(SLOW)
    try:
        for text in texts:
            stack.wait_for_text(text)
    finally:
        stack.control.set_time_scale(FAST)


def confirm_and_load(stack):
    """Confirms the selected material, and that it comes out of the nozzle."""
    stack.turn(1)
    stack.wait_for_text("CONFIRM", inverted=True)
    stack.press()
    stack.wait_for_text("Click CONFIRM when", timeout=20)
    stack.wait_for_text("CONFIRM", inverted=True)
    stack.press()
    stack.wait_for_text("PRINT", timeout=20)


def test_loading_material_by_hand_from_start_to_finish(stack):
    key = "LOAD_MATERIAL_WIZARD"
    stack.wait_for_text("PRINT")
    stack.control.take_spool(1)
    stack.control.set_time_scale(SLOW)
    stack.control.start_procedure(key, {"hotend_nr": 1})
    slowly_see(stack, "Moving print head.", "CANCEL")

    stack.wait_for_text("Place the new spool")
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    # No tag on the holder: the spool reader waits, and the person picks by hand.
    stack.wait_for_text("Material not")
    stack.wait_for_text("SELECT MATERIAL", inverted=True)
    stack.press()
    stack.wait_for_text("MATERIAL TYPE", inverted=True)
    stack.wait_for_text("ABS", inverted=True)
    # By material: ABS, Breakaway, CPE, Nylon, PC, PLA, ...; four detents an entry.
    stack.turn(5 * 4)
    stack.wait_for_text("PLA", inverted=True)
    stack.press()
    stack.wait_for_text("PLA material is")
    stack.wait_for_text("Insert in feeder 2")
    confirm_and_load(stack)
    stack.wait_until(lambda: not stack.control.procedures()["active"], 10, "the end of the load")

    guid = manual_guid(stack, "PLA")
    assert answers(stack, key) == [("DONE", "ok"), ("SELECT_MANUALLY", "ok"), (f"SELECT_MATERIAL:{guid}:USER", "ok"),
                                   ("CONFIRM", "ok"), ("DONE", "ok")]
    assert stack.control.properties()["slot1"]["material_guid"] == guid
    assert stack.calls(status="refused") == []


def change_until_the_spool_goes(stack):
    """Starts a change on feeder 1 and waits until it asks for the old spool."""
    stack.wait_for_text("PRINT")
    stack.control.start_procedure("CHANGE_MATERIAL_WIZARD", {"hotend_nr": 0})
    stack.wait_for_text("Remove the material", timeout=20)
    stack.wait_for_text("CONFIRM", inverted=True)


def test_changing_material_with_a_tagged_spool(stack):
    key = "CHANGE_MATERIAL_WIZARD"
    change_until_the_spool_goes(stack)
    stack.press()
    # Feeder 1 takes its spool through the material guide.
    stack.wait_for_text("Place the new spool")
    stack.wait_for_text("material guide")
    stack.press()
    stack.wait_for_text("Material not")
    placed = stack.control.place_spool(0, material="ABS")
    assert placed["procedure"] == key
    stack.wait_for_text("ABS (Black) material")
    stack.wait_for_text("Insert in feeder 1")
    confirm_and_load(stack)

    assert answers(stack, key) == [("DONE", "ok"), ("DONE", "ok"), ("CONFIRM", "ok"), ("DONE", "ok")]
    assert stack.control.properties()["slot0"]["material_guid"] == placed["guid"]


def test_a_double_press_does_not_answer_the_next_step_unseen(stack):
    key = "CHANGE_MATERIAL_WIZARD"
    change_until_the_spool_goes(stack)
    # Two presses in one write: the display reads both before the next step arrives.
    with open(os.path.join(stack.stack.sysroot, devices.KNOB), "r+b", buffering=0) as fifo:
        fifo.write(knob.press() + knob.press())
    stack.wait_for_text("material guide")
    assert answers(stack, key) == [("DONE", "ok")]
    stack.control.message_procedure(key, "ABORT")
    stack.wait_for_text("PRINT", timeout=20)


def test_cancelling_a_material_change(stack):
    key = "UNLOAD_MATERIAL_WIZARD"
    stack.wait_for_text("PRINT")
    stack.control.set_time_scale(SLOW)
    stack.control.start_procedure(key, {"hotend_nr": 1})
    stack.wait_for_text("Moving print head.")
    stack.wait_for_text("CANCEL", inverted=False)
    stack.press()
    # The first detent lands on the button; a press before it does nothing.
    stack.turn(1)
    stack.wait_for_text("CANCEL", inverted=True)
    stack.press()
    stack.wait_for_text("PRINT")
    stack.control.set_time_scale(FAST)
    assert answers(stack, key) == [("ABORT", "ok")]
    assert not stack.control.procedures()["active"]


def test_a_hotend_cartridge_swap_with_an_unsuitable_cartridge(stack):
    """A cartridge that does not take the feeder's material: the compatibility
    check comes forward and unloads it before the swap goes on."""
    stack.wait_for_text("PRINT")
    stack.control.start_procedure("CHANGE_HOTEND_WIZARD", {"hotend_nr": 1})
    stack.wait_until(lambda: stack.control.procedures()["active"][0]["step"] == "WAIT_FOR_FAN_BRACKET_OPEN", 20,
                     "the bracket question")
    # Slowly, so that the person is quicker than the simulated one.
    stack.control.set_time_scale(SLOW)
    stack.control.message_procedure("CHANGE_HOTEND_WIZARD", "CONTINUE")
    stack.control.set_property("slot1", "is_present", 0)
    stack.wait_until(lambda: stack.control.procedures()["active"][0]["step"] == "WAIT_FOR_INSERTION", 20,
                     "the new cartridge asked for")
    stack.control.set_property("slot1", "is_present", 1)  # the simulator's cartridge: AA 0.4, no PVA
    slowly_see(stack, "Checking")
    stack.wait_for_text("incompatible", timeout=20)
    stack.wait_for_text("CONFIRM", inverted=True)
    stack.press()
    stack.wait_until(lambda: [procedure["key"] for procedure in stack.control.procedures()["active"]]
                     == ["CHANGE_HOTEND_WIZARD"], 20, "the end of the check")
    assert answers(stack, "CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY") == [("UNLOAD", "ok")]
    assert stack.control.properties()["slot1"]["material_guid"] == ""


@pytest.fixture
def stack_before_display(tmp_path, request, display_program):
    """The bus and the simulated printer first; the display starts when the test says."""
    stack = E2EStack(tmp_path, display=display_program, time_scale=request.config.getoption("--time-scale"),
                     boot=False).start(display=False)
    yield stack
    stack.stop()


def test_a_procedure_started_elsewhere_takes_over_the_panel(stack_before_display):
    stack = stack_before_display
    # Already running when the display starts.
    stack.control.take_spool(0)
    stack.control.start_procedure("LOAD_MATERIAL_WIZARD", {"hotend_nr": 0})
    stack.wait_until(lambda: stack.control.procedures()["active"][0]["step"]
                     == "WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE", 20, "the load waiting for a spool")
    stack.start_display()
    stack.wait_for_text("material guide", timeout=20)
    assert stack.calls(member="getActiveProcedures")
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    stack.wait_for_text("Material not")
    stack.control.message_procedure("LOAD_MATERIAL_WIZARD", "ABORT")
    stack.wait_for_text("PRINT")

    # Started while a person uses the main menu: the wizard covers it and
    # leaves it as it was.
    stack.turn(1)
    stack.wait_for_text("PRINT", inverted=True)
    stack.control.start_procedure("UNLOAD_MATERIAL_WIZARD", {"hotend_nr": 1})
    stack.wait_for_text("Remove the material", timeout=20)
    stack.press()
    stack.wait_for_text("PRINT", inverted=True, timeout=20)
    assert answers(stack, "UNLOAD_MATERIAL_WIZARD") == [("DONE", "ok")]
