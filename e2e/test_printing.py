"""A print from the panel, driven with the knob against the simulated
printer: the file browser, the screens before, during and after printing,
and a print that the web side starts."""

import pytest

from harness import E2EStack

pytestmark = pytest.mark.needs_screens

# Knob detents from one main-menu button to the next, and from one list entry to the next.
BUTTON = 8
ENTRY = 4


@pytest.fixture
def stack_without_drive(tmp_path, request, display_program):
    stack = E2EStack(tmp_path, display=display_program, time_scale=request.config.getoption("--time-scale"),
                     boot=False, drive=False).start()
    yield stack
    stack.stop()


def open_print(stack):
    stack.wait_for_text("PRINT", inverted=False)
    # The first detent lands on PRINT.
    stack.turn(1)
    stack.wait_for_text("PRINT", inverted=True)
    stack.press()


def choose(stack, entries, shown, opens=None):
    stack.turn(entries * ENTRY)
    stack.wait_for_text(shown, inverted=True)
    stack.press()
    if opens:
        stack.wait_for_text(opens)


def refused_calls(stack):
    """Calls the printer refused, but for header parses: the printer parses one
    header at a time, so a file selected while another's parse runs is refused
    and asked for again, which the browser expects."""
    return [(call["member"], call["arguments"], call.get("reason")) for call in stack.calls(status="refused")
            if not (call["member"] == "startProcedure" and call["arguments"][0] == "PARSE_HEADER")]


def answer(stack, button, turn):
    """Turns to a button of a dialog and presses it."""
    stack.turn(turn)
    stack.wait_for_text(button, inverted=True)
    stack.press()


def focus_button(stack, button, tries=3):
    """Turns forward, a button at a time, until the button has the focus."""
    stack.turn(1)
    for _ in range(tries):
        try:
            stack.wait_until(lambda: stack.find_text(button, inverted=True), 1.0, f"{button} focused")
            return
        except AssertionError:
            stack.turn(BUTTON)
    stack.wait_for_text(button, inverted=True)


def started(stack, since):
    return [call["arguments"] for call in stack.calls(member="startProcedure", since=since)
            if call["arguments"][0] == "PRINT"]


def messages(stack, since):
    return [call["arguments"] for call in stack.calls(member="messageProcedure", since=since)]


def test_a_file_in_a_subdirectory_printed_aborted_reprinted_paused_and_resumed(stack_without_drive):
    stack = stack_without_drive
    open_print(stack)
    stack.wait_for_text("Insert a USB drive.")
    stack.control.insert_drive("usb0")
    # The drive's listing: the latest file, then the directories.
    stack.wait_for_text("Latest: vase", inverted=True)
    choose(stack, 1, "Brackets", opens="Large")
    # In the subdirectory: the latest file, the deeper directory, then the files.
    choose(stack, 2, "left_bracket")
    # The estimate of the selected file came from its header.
    assert any(call["arguments"][0] == "PARSE_HEADER"
               and call["arguments"][1]["url"] == "file:///media/usb0/Brackets/left_bracket.gcode"
               for call in stack.calls(member="startProcedure"))
    stack.wait_until(lambda: started(stack, 0), message="the print's start")
    assert started(stack, 0)[0][1] == {"url": "file:///media/usb0/Brackets/left_bracket.gcode", "origin": "USB"}

    # Before the first layer: abort, confirmed.
    stack.wait_for_text("Preparing to print:")
    stack.wait_for_text("left bracket")
    mark = len(stack.calls())
    answer(stack, "ABORT", 1)
    stack.wait_for_text("YES")
    assert messages(stack, mark) == []
    answer(stack, "YES", 1)
    stack.wait_until(lambda: ["PRINT", "ABORT"] in messages(stack, mark), message="the abort")

    # Once the Hotcarts are cleared, asked to retry: yes starts the same job again.
    stack.wait_for_text("Print aborted!", timeout=30)
    mark = len(stack.calls())
    answer(stack, "YES", 1)
    stack.wait_until(lambda: ["REPRINT_AFTER_ABORT", "REPRINT"] in messages(stack, mark), message="the answer")
    stack.wait_for_text("Preparing to print:")
    stack.control.set_time_scale(250)

    # Printing: pause and resume from the knob.
    stack.wait_for_text("Printing:", timeout=30)
    stack.control.set_time_scale(20)
    stack.wait_for_text("left bracket")
    focus_button(stack, "PAUSE")
    stack.press()
    stack.wait_for_text("Print paused.", timeout=15)
    stack.wait_for_text("RESUME", inverted=True)
    stack.press()
    stack.wait_for_text("Resuming:", timeout=15)
    stack.wait_for_text("PAUSE", inverted=True, timeout=30)
    stack.wait_for_text("Printing:")
    starts = [call["arguments"][0] for call in stack.calls(member="startProcedure")]
    assert "PAUSE_PRINT" in starts and "RESUME_PRINT" in starts
    assert refused_calls(stack) == []


def test_a_print_runs_to_its_end_waits_for_the_clean_up_and_the_most_recent_print_starts_again(stack):
    open_print(stack)
    stack.wait_for_text("Latest: vase", inverted=True)
    # The files, in byte order, follow the latest file and the two directories.
    choose(stack, 5, "calibration_cube")
    stack.wait_for_text("Preparing to print:")
    stack.control.set_time_scale(1000)
    stack.wait_for_text("PRINT REMOVED", timeout=60)
    # Once the build plate has cooled, the screen asks to take the print off.
    stack.wait_for_text("Carefully remove the", timeout=30)
    stack.control.set_time_scale(50)
    mark = len(stack.calls())
    stack.press()
    stack.wait_until(lambda: ["PRINT", "PRINTER_CLEANED"] in messages(stack, mark), message="the plate cleared")
    stack.wait_for_text("MATERIAL/HOTCART", timeout=15)

    # The most recent print, from the browser's first page.
    mark = len(stack.calls())
    stack.wait_for_text("PRINT", inverted=True)
    stack.press()
    stack.wait_for_text("USB drive", inverted=True)
    choose(stack, 1, "Most recent print")
    stack.wait_until(lambda: started(stack, mark), message="the reprint")
    assert started(stack, mark)[0][1] == {"reprint": "True"}
    stack.wait_for_text("Preparing to print:")
    stack.wait_for_text("calibration cube")


def test_a_print_started_from_the_web_side_takes_over_the_panel(stack):
    open_print(stack)
    stack.wait_for_text("Latest: vase", inverted=True)
    result = stack.control.start_procedure(
        "PRINT", {"url": "file:///media/usb0/Phone%20stand.gcode", "origin": "WEB_API", "origin_user": "Ann"})
    assert result["started"] is True
    stack.wait_for_text("Preparing to print:")
    stack.wait_for_text("Phone stand")
    stack.control.set_time_scale(250)
    stack.wait_for_text("Printing:", timeout=30)
    stack.wait_for_text("PAUSE")


def test_a_print_without_a_build_plate_offset_offers_the_calibration_and_goes_on_after_it(stack):
    stack.control.set_level_data_known(False)
    stack.control.set_level_check_fault(False)
    open_print(stack)
    stack.wait_for_text("Latest: vase", inverted=True)
    choose(stack, 5, "calibration_cube")
    stack.wait_for_text("Build plate offset")
    mark = len(stack.calls())
    answer(stack, "CALIBRATE", 1)
    stack.wait_until(lambda: [call for call in stack.calls(member="startProcedure", since=mark)
                              if call["arguments"][0] == "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD"],
                     message="the levelling's start")
    # The levelling's own pages lead it; here the web side answers them.
    answers = [("MANUAL_LEVEL_BED_WIZARD", "WAIT_FOR_START", "START")]
    answers += [("MANUAL_LEVEL_BED_WIZARD", f"WAIT_MOVE_NEXT_POS_{position}", "MOVE_NEXT_POS")
                for position in range(1, 6)]
    answers += [("MANUAL_LEVEL_BED_WIZARD", "WAIT_DONE", "DONE"),
                ("MANUAL_NOZZLE_OFFSET_WIZARD", "WAIT_FOR_CARD", "CONTINUE")]
    for key, step, message in answers:
        stack.wait_until(lambda: {"key": key, "step": step} in stack.control.procedures()["active"], 15,
                         f"the step {step}")
        assert stack.control.message_procedure(key, message)["accepted"] is True
    stack.wait_for_text("Preparing to print:", timeout=15)
    stack.wait_until(lambda: stack.control.state()["level_data_known"] is True, message="the level stored")
    stack.control.set_time_scale(250)
    stack.wait_for_text("Printing:", timeout=30)
    assert refused_calls(stack) == []
