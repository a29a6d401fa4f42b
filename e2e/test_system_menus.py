"""The system menu and the menus below it, driven with the knob against the
simulated printer: what the person sees and what reaches the services."""

import pytest

pytestmark = pytest.mark.needs_screens

# Knob detents from one main-menu button to the next, and from one list entry to the next.
BUTTON = 8
ENTRY = 4


def open_system_menu(stack, system="SYSTEM", network="Network", language=None):
    """From the main menu into the system menu; the texts as the language
    shows them."""
    stack.wait_for_text(system, inverted=False, language=language)
    # The first detent lands on PRINT.
    stack.turn(1 + 2 * BUTTON)
    stack.wait_for_text(system, inverted=True, language=language)
    stack.press()
    stack.wait_for_text(network, inverted=True, language=language)


def choose(stack, entries, shown, opens=None, language=None):
    """Moves down a number of entries, waits for the entry to be selected and
    presses it; then waits for the text of the screen it opens, if given, so
    that the knob turns on that screen."""
    stack.turn(entries * ENTRY)
    stack.wait_for_text(shown, inverted=True, language=language)
    stack.press()
    if opens:
        stack.wait_for_text(opens, language=language)


def state(stack):
    return stack.control.state()


def test_the_network_menu_switches_to_wifi_and_off_again(stack):
    open_system_menu(stack)
    choose(stack, 0, "Network", opens="Connection status")
    stack.wait_for_text("Connection status", inverted=True)
    stack.wait_for_text("192.0.2.17")
    # WiFi is the fourth entry; the service's mode is AUTO, so this switches to WiFi alone.
    choose(stack, 3, "WiFi")
    stack.wait_for_call("setModeWireless")
    stack.wait_until(lambda: state(stack)["network"]["mode"] == "WIRELESS", message="the wireless mode")
    stack.wait_for_text("Workshop")
    # Pressed again while the printer is on WiFi: off.
    stack.press()
    stack.wait_for_call("setModeOffline")
    stack.wait_until(lambda: state(stack)["network"]["mode"] == "OFFLINE", message="the network off")
    stack.wait_for_text("Not connected")
    # The connection status screen tells the same.
    stack.turn(-3 * ENTRY)
    stack.wait_for_text("Connection status", inverted=True)
    stack.press()
    stack.wait_for_text("Connected: Unknown")
    # The knob scrolls the text down to the MAC address.
    stack.turn(60)
    stack.wait_for_text("--:--:--:--:--:--")
    assert stack.calls(status="refused") == []


def test_the_wifi_setup_opens_a_hotspot_and_joins_the_chosen_network(stack):
    open_system_menu(stack)
    choose(stack, 0, "Network", opens="Connection status")
    choose(stack, 1, "Run WiFi setup", opens="Printer is creating")
    stack.wait_for_call("setModeWifiSetup", where=lambda call: call["arguments"] == ["KX-3d4e5f"])
    # The printer's hotspot comes up on its own.
    stack.wait_for_text("WiFi hotspot created.")
    stack.press()
    stack.wait_for_text("KX-3d4e5f")
    # The person chose a network that the printer cannot join, and retries.
    stack.control.wifi_setup("TRY TO CONNECT")
    stack.wait_for_text("Attempting to connect")
    stack.control.wifi_setup("FAILED")
    stack.wait_for_text("RETRY", inverted=True)
    stack.press()
    stack.wait_for_text("Printer is creating")
    stack.wait_until(lambda: len(stack.calls(member="setModeWifiSetup")) == 2, message="the setup again")
    stack.wait_for_text("WiFi hotspot created.")
    stack.press()
    stack.control.wifi_setup("CONNECTED")
    stack.wait_for_text("Orvane Dual")
    stack.wait_for_text("CONTINUE", inverted=True)
    stack.press()
    stack.wait_for_text("Run WiFi setup", inverted=True)
    assert state(stack)["network"]["mode"] == "WIRELESS"
    assert stack.calls(member="setModeCable") == [] and stack.calls(status="refused") == []


def test_a_cancelled_wifi_setup_gives_the_network_its_mode_back(stack):
    open_system_menu(stack)
    choose(stack, 0, "Network", opens="Connection status")
    choose(stack, 1, "Run WiFi setup", opens="Printer is creating")
    stack.wait_until(lambda: state(stack)["network"]["mode"] == "WIFI SETUP", message="the setup mode")
    stack.wait_for_text("CANCEL", inverted=True)
    stack.press()
    stack.wait_for_call("setModeAutoConnect")
    stack.wait_until(lambda: state(stack)["network"]["mode"] == "AUTO", message="automatic again")
    stack.wait_for_text("Run WiFi setup", inverted=True)


def test_fan_speed_and_frame_light_change_from_the_knob(stack):
    open_system_menu(stack)
    choose(stack, 2, "Print head", opens="Home")
    choose(stack, 0, "Fan speed", opens="Set fan speed")
    stack.turn(5)
    stack.wait_for_text("5%")
    stack.wait_until(lambda: state(stack)["properties"]["head"]["cooling_fan_speed"] == 5.0, message="fan at 5 %")
    # Turned far past the end: one write of 100 %, none beyond.
    stack.turn(200)
    stack.wait_for_text("100%")
    writes = [call["arguments"][1] for call in stack.calls(member="setProperty")]
    assert max(writes) == 100 and all(0 <= value <= 100 for value in writes)
    stack.press()
    stack.wait_for_text("Fan speed", inverted=True)
    stack.wait_for_text("100%")

    # Back to the system menu, where "Print head" is still selected, and into the frame light.
    stack.turn(-ENTRY)
    stack.wait_for_text("Return", inverted=True)
    stack.press()
    stack.wait_for_text("SYSTEM", inverted=True)
    choose(stack, 1, "Frame light", opens="FRAME LIGHT")
    choose(stack, 1, "On while printing")
    stack.wait_until(lambda: not state(stack)["led"]["flags"]["on_when_printing"], message="the flag off")
    choose(stack, -1, "Brightness", opens="80%")
    stack.turn(-3)
    stack.wait_for_text("77%")
    stack.wait_until(lambda: state(stack)["led"]["userbrightness"] == 77.0, message="the brightness at 77")
    assert stack.calls(status="refused") == []


def test_choosing_a_language_restarts_the_display_in_it(stack):
    open_system_menu(stack)
    choose(stack, 5, "Language", opens="Language selection")
    stack.wait_for_text("English", inverted=True)
    stack.wait_for_text("Hello!")
    choose(stack, 5, "Netherlands")
    call = stack.wait_for_call("setLanguage")[0]
    assert call["arguments"] == ["nl"]
    # The display ends with status 0 and, as on the printer, is started again.
    stack.wait_until(lambda: stack.stack.display_starts == 2, message="the display starting again")
    assert stack.stack.display_exit is None
    stack.wait_for_text("SYSTEM", inverted=False)
    assert len(stack.calls(member="getLanguage")) >= 3
    assert state(stack)["system"]["language"] == "nl"
