"""The simulated printer's side of printing, over a real bus: print files
with any name, damaged files, the tune settings' ranges, the flow sensors
and drives of many files."""

import os
import time

import pytest
from dbus_fast import Variant

from harness import wait_until

PRINTER = ("nl.orvane.printer", "/nl/orvane/printer")
SLOT0 = ("nl.orvane.printer", "/nl/orvane/printer/head/0/slot/0")
HEAD = ("nl.orvane.printer", "/nl/orvane/printer/head/0")
CUBE = "file:///media/usb0/calibration_cube.gcode"


def texts(**values):
    return {key: Variant("s", value) for key, value in values.items()}


def call(printer, member, signature="", body=(), target=PRINTER):
    return printer.bus.call(*target, member, signature, body)


def parse(printer, url):
    mark = printer.bus.mark()
    assert call(printer, "startProcedure", "sa{sv}", ["PARSE_HEADER", texts(url=url)]) is True
    printer.bus.wait_for_signal("onProcedureFinished", mark, where=lambda body: body == ["PARSE_HEADER"])
    return call(printer, "getProcedureMetaData", "s", ["PARSE_HEADER"])


def test_the_sample_drive_holds_print_files_a_subdirectory_a_hidden_an_unsupported_and_a_damaged_file(printer):
    drive = os.path.join(printer.stack.sysroot, "media", "usb0")
    names = set(os.listdir(drive))
    assert {"calibration_cube.gcode", "SPOOL_HOLDER.GCODE", "vase.gcode.gz", "Brackets", "Tests",
            ".hidden_job.gcode", "README.txt"} <= names
    assert "damaged.gcode.gz" in os.listdir(os.path.join(drive, "Tests"))
    assert call(printer, "getSupportedFileTypes") == [".gcode", ".gcode.gz"]


def test_a_damaged_file_reports_a_parse_error_and_cannot_be_printed(printer):
    url = "file:///media/usb0/Tests/damaged.gcode.gz"
    metadata = parse(printer, url)
    assert metadata["url"] == url and "error" in metadata
    assert call(printer, "startProcedure", "sa{sv}", ["PRINT", texts(url=url, origin="USB")]) is False
    assert "job_available" in printer.calls(member="startProcedure")[-1]["reason"]


@pytest.mark.parametrize("name, url_path", [
    ("100% {jobname} #1.gcode", "100%25%20%7Bjobname%7D%20%231.gcode"),
    ("caf\u00e9 stand.gcode", "caf%C3%A9%20stand.gcode"),
    (os.fsdecode(b"latin\xe9.gcode"), "latin%E9.gcode"),
    ("%41.gcode", "%2541.gcode"),
])
def test_a_percent_encoded_address_reaches_exactly_that_file(printer, name, url_path):
    folder = os.path.join(printer.stack.sysroot, "media", "usb0")
    with open(os.path.join(folder, name), "w") as file:
        file.write(";TAVIR.PRINT.TIME:777\n")
    # A decoy that a careless decoding would reach instead.
    with open(os.path.join(folder, "A.gcode"), "w") as file:
        file.write(";TAVIR.PRINT.TIME:1\n")
    url = "file:///media/usb0/" + url_path
    assert parse(printer, url) == {"url": url, "time": 777.0}


@pytest.mark.parametrize("target, name, value, accepted", [
    (PRINTER, "movement_speed_modifier", 5.0, True),
    (PRINTER, "movement_speed_modifier", 500.0, True),
    (PRINTER, "movement_speed_modifier", 4.0, False),
    (PRINTER, "movement_speed_modifier", 501.0, False),
    (PRINTER, "extrusion_amount_modifier", 1000.0, True),
    (PRINTER, "extrusion_amount_modifier", 0.0, False),
    (HEAD, "cooling_fan_speed", 100.0, True),
    (HEAD, "cooling_fan_speed", 101.0, False),
    (HEAD, "cooling_fan_speed", -1.0, False),
    (SLOT0, "tune_offset_temperature", -50.0, True),
    (SLOT0, "tune_offset_temperature", 51.0, False),
    (PRINTER, "movement_speed_modifier", float("nan"), False),
])
def test_tune_settings_are_refused_outside_their_ranges(printer, target, name, value, accepted):
    assert call(printer, "setProperty", "sv", [name, Variant("d", value)], target) is accepted
    if not accepted:
        assert "must lie between" in printer.calls(member="setProperty")[-1]["reason"]


def printing(printer):
    printer.control.set_time_scale(250)
    assert call(printer, "startProcedure", "sa{sv}", ["PRINT", texts(url=CUBE, origin="USB")]) is True
    wait_until(lambda: ["PRINT", "PRINTING"] in call(printer, "getActiveProcedures"), 15, "printing")
    printer.control.set_time_scale(5)


def test_a_stopped_flow_pauses_the_print_with_the_material_fault_unless_switched_off_or_ignored(printer):
    assert printer.control.flow_stopped(0)["result"] == "no running print uses this feeder"
    printing(printer)
    assert printer.control.flow_stopped(1)["result"] == "no running print uses this feeder"

    call(printer, "setProperty", "sv", ["enable_flow_errors", Variant("i", 0)], SLOT0)
    assert printer.control.flow_stopped(0)["result"] == "flow errors are off"
    call(printer, "setProperty", "sv", ["enable_flow_errors", Variant("i", 1)], SLOT0)
    call(printer, "setProperty", "sv", ["ignore_flow_errors_until", Variant("d", time.time() + 300.0)], SLOT0)
    assert printer.control.flow_stopped(0)["result"] == "flow errors are ignored for now"
    call(printer, "setProperty", "sv", ["ignore_flow_errors_until", Variant("d", time.time() - 1.0)], SLOT0)

    mark = printer.bus.mark()
    assert printer.control.flow_stopped(0)["result"] == "paused"
    assert printer.bus.wait_for_signal("onError", mark)[4][:2] == [4, 14]
    printer.bus.wait_for_signal("propertyChanged", mark, PRINTER[1],
                                where=lambda body: body == ["job_state", "paused"], timeout=15)


def test_a_drive_of_ten_thousand_files(printer):
    started = time.monotonic()
    printer.control.insert_drive("usb1", files=10000)
    names = os.listdir(os.path.join(printer.stack.sysroot, "media", "usb1"))
    assert len(names) == 10000 and "job_10000.gcode" in names
    assert time.monotonic() - started < 30
    metadata = parse(printer, "file:///media/usb1/job_00042.gcode")
    assert metadata["time"] == 60.0 * 43 and metadata["material_0"] == 4200.0
