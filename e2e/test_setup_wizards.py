"""The welcome setup of a printer fresh out of the box, from its first page
to the end, with the knob against the simulated printer."""

import pytest

from harness import E2EStack

pytestmark = pytest.mark.needs_screens

KEY = "WELCOME_SETUP_WIZARD"


@pytest.fixture
def fresh(tmp_path, request, display_program):
    """A printer out of the box: no language, Hotcarts or materials; the
    welcome setup runs from the start."""
    stack = E2EStack(tmp_path, display=display_program, time_scale=request.config.getoption("--time-scale"),
                     boot=False, fresh="welcome").start()
    yield stack
    stack.stop()


def answers(stack):
    return [(call["arguments"][1], call["status"]) for call in stack.calls(member="messageProcedure")
            if call["arguments"][0] == KEY]


def right_button(stack, text):
    """Two buttons, none focused: the first detent reaches the right one."""
    stack.turn(1)
    stack.wait_for_text(text, inverted=True)
    stack.press()


def left_button(stack, text):
    stack.turn(-1)
    stack.wait_for_text(text, inverted=True)
    stack.press()


def button(stack, text):
    stack.wait_for_text(text, inverted=True)
    stack.press()


def choose_a_language_first(stack):
    """A printer without a language asks for one; the display starts again in
    it, and the setup, still running, is back at its first page."""
    stack.wait_for_text("Language selection")
    starts = stack.stack.display_starts
    button(stack, "English")
    stack.wait_until(lambda: stack.stack.display_starts == starts + 1, message="the display starting again")
    assert stack.control.state()["system"]["language"] == "en"
    stack.wait_for_text("Welcome! In just a")


def load_material(stack, slot, material, feeder):
    """The load-material wizard inside the setup, with a tagged spool."""
    stack.wait_for_text("Place the new spool", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("Material not")
    stack.control.place_spool(slot, material=material)
    stack.wait_for_text(f"Insert in feeder {feeder}")
    right_button(stack, "CONFIRM")
    stack.wait_for_text("Click CONFIRM when", timeout=20)
    button(stack, "CONFIRM")


def test_a_new_printer_is_set_up_from_the_language_to_the_first_print(fresh):
    stack = fresh
    choose_a_language_first(stack)
    right_button(stack, "CONTINUE")
    stack.wait_for_text("Let us start by")
    right_button(stack, "CONTINUE")
    stack.wait_for_text("Carefully open the")
    button(stack, "CONFIRM")
    # The simulated person puts Hotcart 1 in.
    stack.wait_for_text("MX 0.4 Hotcart", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("For the first run")
    right_button(stack, "CONTINUE")
    stack.wait_for_text("SX 0.4 Hotcart", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("Carefully close the")
    button(stack, "CONFIRM")
    stack.wait_for_text("The next step is to")
    button(stack, "CONTINUE")
    stack.wait_for_text("We will start with", timeout=20)
    button(stack, "CONTINUE")
    load_material(stack, 1, "PVA", 2)
    stack.wait_for_text("Now we will insert", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("Take the material")
    button(stack, "CONTINUE")
    load_material(stack, 0, "PLA", 1)
    stack.wait_for_text("Now we connect to a", timeout=20)
    left_button(stack, "SKIP")
    # The printer's firmware is the latest.
    stack.wait_for_text("You are running the", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("Setup finished!")
    button(stack, "LET'S PRINT!")
    stack.wait_for_text("PRINT", inverted=False)
    stack.wait_until(lambda: not stack.control.procedures()["active"], 10, "the end of the setup")

    assert [message for message, _ in answers(stack)] == [
        "CONTINUE", "LOAD_HOTCARTS", "CONTINUE", "CONTINUE", "SX 0.4", "CONTINUE", "CONTINUE", "CONTINUE",
        "CONTINUE", "CONTINUE", "CONTINUE", "CONTINUE", "CONTINUE"]
    properties = stack.control.properties()
    assert properties["slot0"]["material_guid"] and properties["slot1"]["material_guid"]
    assert stack.calls(status="refused") == []


def test_without_hotcarts_the_setup_goes_on_to_the_wifi_setup_and_an_update(fresh):
    stack = fresh
    stack.control.firmware(check="new")
    choose_a_language_first(stack)
    right_button(stack, "CONTINUE")
    stack.wait_for_text("Let us start by")
    left_button(stack, "SKIP")
    stack.wait_for_text("When there are no")
    right_button(stack, "CONFIRM")
    stack.wait_for_text("Now we connect to a")
    right_button(stack, "CONTINUE")
    stack.wait_for_call("setModeWifiSetup", where=lambda call: call["arguments"] == ["KX-3d4e5f"])
    stack.wait_for_text("WiFi hotspot created.", timeout=20)
    button(stack, "CONTINUE")
    stack.wait_for_text("KX-3d4e5f")
    stack.control.wifi_setup("CONNECTED")
    stack.wait_for_text("Orvane Dual")
    # The setup went on behind it, to the firmware, which offers an update.
    assert stack.control.procedures()["active"][0]["step"] == "WAIT_FOR_FIRMWARE_UPDATE"
    button(stack, "CONTINUE")
    stack.wait_for_text("New firmware found.", timeout=20)
    left_button(stack, "SKIP")
    stack.wait_for_text("Setup finished!")
    button(stack, "LET'S PRINT!")
    stack.wait_for_text("PRINT", inverted=False)

    assert [message for message, _ in answers(stack)] == ["CONTINUE", "WIFI_SETUP", "CONTINUE", "CONTINUE",
                                                          "CONTINUE"]
    assert stack.control.state()["network"]["mode"] == "WIRELESS"
    assert stack.calls(member="startUpdate") == [] and stack.calls(status="refused") == []
