"""The printer service over a real bus, called the way the display calls it."""

import pytest
from dbus_fast import Variant

from busclient import BusError
from harness import wait_until

PRINTER = ("nl.orvane.printer", "/nl/orvane/printer")
SLOT0 = ("nl.orvane.printer", "/nl/orvane/printer/head/0/slot/0")
CUBE = "file:///media/usb0/calibration_cube.gcode"


def texts(**values):
    return {key: Variant("s", value) for key, value in values.items()}


def printer_call(printer, member, signature="", body=()):
    return printer.bus.call(*PRINTER, member, signature, body)


@pytest.mark.parametrize("path, name, signature", [
    ("/nl/orvane/printer", "state", "s"),
    ("/nl/orvane/printer", "job_state", "s"),
    ("/nl/orvane/printer", "hotend_count", "i"),
    ("/nl/orvane/printer", "movement_speed_modifier", "d"),
    ("/nl/orvane/printer", "feature_filament_flow_sensor", "i"),
    ("/nl/orvane/printer/bed", "current_temperature", "d"),
    ("/nl/orvane/printer/bed", "buildplate_types", "as"),
    ("/nl/orvane/printer/head/0", "cooling_fan_speed", "d"),
    ("/nl/orvane/printer/head/0/slot/0", "is_present", "i"),
    ("/nl/orvane/printer/head/0/slot/1", "material_guid", "s"),
    ("/nl/orvane/printer/head/0/slot/1", "ignore_flow_errors_until", "d"),
])
def test_properties_travel_with_their_wire_types(printer, path, name, signature):
    reply = printer.bus.reply("nl.orvane.printer", path, "getProperties")
    assert reply.signature == "a{sv}"
    assert reply.body[0][name].signature == signature


@pytest.mark.parametrize("member, signature, body, reply_signature", [
    ("startProcedure", "sa{sv}", ["HOME_HEAD", {}], "b"),
    ("messageProcedure", "ss", ["PRINT", "ABORT"], "b"),
    ("getProcedureMetaData", "s", ["PRINT"], "a{sv}"),
    ("getActiveProcedures", "", [], "a(ss)"),
    ("getXyOffsetIndexes", "", [], "a{sv}"),
    ("getHotendCartridgeProperty", "us", [0, "hotend_cartridge_id"], "v"),
    ("getHotendCartridgeSerial", "u", [1], "s"),
    ("hasBuildPlateLevelData", "", [], "b"),
    ("getSupportedFileTypes", "", [], "as"),
    ("ignoreNewFirmwareVersion", "", [], ""),
    ("getError", "", [], "iisa{sv}"),
    ("clearError", "uu", [255, 0], ""),
])
def test_printer_methods_answer_with_their_wire_types(printer, member, signature, body, reply_signature):
    assert printer.bus.reply(*PRINTER, member, signature, body).signature == reply_signature


@pytest.mark.parametrize("member, signature, body", [
    ("clearError", "ii", [4, 39]),
    ("clearError", "ss", ["4", "39"]),
    ("startProcedure", "s", ["PRINT"]),
    ("startProcedure", "sa{ss}", ["PRINT", {"url": CUBE}]),
    ("messageProcedure", "s", ["PRINT"]),
    ("getHotendCartridgeSerial", "i", [0]),
])
def test_wrong_argument_types_are_refused_and_logged(printer, member, signature, body):
    with pytest.raises(BusError) as refused:
        printer_call(printer, member, signature, body)
    assert refused.value.name == "org.freedesktop.DBus.Error.InvalidArgs"
    call, = printer.calls(member=member)
    assert call["status"] == "refused"
    assert call["signature"] == signature
    assert f"got ({signature})" in call["reason"]


def test_procedure_parameters_must_be_texts(printer):
    started = printer_call(printer, "startProcedure", "sa{sv}", ["PRINT", {"url": Variant("i", 3)}])
    assert started is False
    assert "must hold a text" in printer.calls(member="startProcedure")[0]["reason"]
    assert printer_call(printer, "getActiveProcedures") == []


def test_an_unknown_procedure_is_refused_and_logged(printer):
    assert printer_call(printer, "startProcedure", "sa{sv}", ["MAKE_COFFEE", {}]) is False
    call, = printer.calls(member="startProcedure")
    assert (call["status"], call["reason"]) == ("refused", "unknown procedure MAKE_COFFEE")
    assert printer_call(printer, "getProcedureMetaData", "s", ["MAKE_COFFEE"]) == {}


def test_an_unknown_method_and_a_wrong_service_are_errors(printer):
    with pytest.raises(BusError) as unknown:
        printer_call(printer, "selfDestruct")
    assert unknown.value.name == "org.freedesktop.DBus.Error.UnknownMethod"
    with pytest.raises(BusError) as misaddressed:
        printer.bus.call("nl.orvane.system", "/nl/orvane/printer", "getError")
    assert misaddressed.value.name == "org.freedesktop.DBus.Error.UnknownObject"
    assert [call["status"] for call in printer.calls()] == ["refused", "refused"]


@pytest.mark.parametrize("path, name, value, accepted", [
    ("/nl/orvane/printer", "movement_speed_modifier", Variant("d", 150.0), True),
    ("/nl/orvane/printer", "movement_speed_modifier", Variant("i", 80), True),
    ("/nl/orvane/printer", "movement_speed_modifier", Variant("s", "fast"), False),
    ("/nl/orvane/printer", "state", Variant("s", "printing"), False),
    ("/nl/orvane/printer", "no_such_setting", Variant("i", 1), False),
    ("/nl/orvane/printer/head/0/slot/0", "pre_tune_target_temperature", Variant("i", 180), True),
    ("/nl/orvane/printer/head/0/slot/0", "current_temperature", Variant("d", 300.0), False),
    ("/nl/orvane/printer/head/0", "cooling_fan_speed", Variant("d", 40.0), True),
    ("/nl/orvane/printer/head/0", "cooling_fan_speed", Variant("i", 101), False),
    ("/nl/orvane/printer/head/0/slot/1", "pre_tune_target_temperature", Variant("i", 301), False),
    ("/nl/orvane/printer/bed", "pre_tune_target_temperature", Variant("d", 120.0), True),
    ("/nl/orvane/printer/bed", "pre_tune_target_temperature", Variant("d", -1.0), False),
    ("/nl/orvane/printer/bed", "buildplate_type", Variant("s", "aluminum"), True),
])
def test_set_property_accepts_writable_settings_of_the_right_kind(printer, path, name, value, accepted):
    mark = printer.bus.mark()
    assert printer.bus.call("nl.orvane.printer", path, "setProperty", "sv", [name, value]) is accepted
    if accepted:
        signal = printer.bus.wait_for_signal("propertyChanged", mark, path, where=lambda body: body[0] == name)
        assert signal[4][1] == value.value
    else:
        assert printer.calls(member="setProperty")[0]["status"] == "refused"


def test_temperatures_move_towards_their_targets(printer):
    printer.bus.call(*SLOT0, "setProperty", "sv", ["pre_tune_target_temperature", Variant("i", 120)])

    def temperatures():
        properties = printer.bus.call(*SLOT0, "getProperties")
        return properties["current_temperature"], properties["target_temperature"]

    assert temperatures()[1] == 120.0
    samples = [temperatures()[0]]
    samples.append(wait_until(lambda: temperatures()[0] > samples[0] + 10 and temperatures()[0], 10, "heating"))
    wait_until(lambda: temperatures()[0] == 120.0, 10, "reaching the target")
    printer.bus.call(*SLOT0, "setProperty", "sv", ["pre_tune_target_temperature", Variant("i", 0)])
    wait_until(lambda: temperatures()[0] < 100.0, 10, "cooling down")


def test_parse_header_reports_time_and_material_use(printer):
    mark = printer.bus.mark()
    assert printer_call(printer, "startProcedure", "sa{sv}", ["PARSE_HEADER", texts(url=CUBE)]) is True
    assert printer_call(printer, "startProcedure", "sa{sv}",
                        ["PARSE_HEADER", texts(url="file:///media/usb0/vase.gcode.gz")]) is False
    printer.bus.wait_for_signal("onProcedureFinished", mark, where=lambda body: body == ["PARSE_HEADER"])
    metadata = printer_call(printer, "getProcedureMetaData", "s", ["PARSE_HEADER"])
    assert metadata == {"url": CUBE, "time": 1500.0, "material_0": 1850.0, "gcode_material_type_0": "PLA"}
    assert printer.bus.signals_since(mark, "onProcedureStart")[0][4] == ["PARSE_HEADER", "PARSING"]


@pytest.mark.parametrize("url", ["file:///media/usb0/missing.gcode", "file:///media/usb0/../../etc/passwd",
                                 "http://elsewhere/x.gcode"])
def test_parse_header_of_a_file_it_cannot_read_reports_an_error(printer, url):
    mark = printer.bus.mark()
    assert printer_call(printer, "startProcedure", "sa{sv}", ["PARSE_HEADER", texts(url=url)]) is True
    printer.bus.wait_for_signal("onProcedureFinished", mark, where=lambda body: body == ["PARSE_HEADER"])
    metadata = printer_call(printer, "getProcedureMetaData", "s", ["PARSE_HEADER"])
    assert metadata["url"] == url and "error" in metadata


def steps_of(printer, mark, key):
    return [body[1] for _, _, member, _, body in printer.bus.signals_since(mark)
            if member in ("onProcedureStart", "onProcedureNextStep") and body[0] == key]


def start_print(printer, url=CUBE):
    """Starts a print with time running fast enough to heat up in a moment."""
    printer.control.set_time_scale(250)
    return printer_call(printer, "startProcedure", "sa{sv}", ["PRINT", texts(url=url, origin="USB")])


def wait_for_step(printer, key, step, timeout=10):
    return wait_until(lambda: [key, step] in printer_call(printer, "getActiveProcedures"), timeout,
                      f"{key} reaching {step}")


def test_a_print_runs_through_preparation_printing_and_clean_up(printer):
    mark = printer.bus.mark()
    assert start_print(printer) is True
    assert printer_call(printer, "startProcedure", "sa{sv}", ["PRINT", texts(url=CUBE)]) is False
    wait_for_step(printer, "PRINT", "PRINTING", timeout=15)
    metadata = printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])
    assert (metadata["jobname"], metadata["origin"], metadata["aborted"]) == ("calibration cube", "USB", 0)
    printer.control.set_time_scale(1000)
    wait_for_step(printer, "PRINT", "WAIT_FOR_CLEANUP", timeout=15)
    assert printer_call(printer, "messageProcedure", "ss", ["PRINT", "ABORT"]) is False
    assert printer_call(printer, "messageProcedure", "ss", ["PRINT", "PRINTER_CLEANED"]) is True
    printer.bus.wait_for_signal("propertyChanged", mark, PRINTER[1], where=lambda body: body == ["state", "idle"])

    assert steps_of(printer, mark, "PRINT") == ["RUN_PRE_PRINT_SETUP", "PRINTING", "RUN_POST_PRINT",
                                                "WAIT_FOR_CLEANUP"]
    assert steps_of(printer, mark, "PRE_PRINT_SETUP") == ["CHECK", "ALIGN_Z_AXIS", "HEATUP_HOTEND_WAIT_0"]
    assert steps_of(printer, mark, "ALIGN_Z_AXIS") == ["HOME_HEAD", "WAIT_BED_TEMPERATURE",
                                                       "HEATUP_HOTEND_WAIT_0", "PROBE_Z_AXIS"]
    assert steps_of(printer, mark, "DEPRIME") == ["RETRACT_MATERIAL", "COOLDOWN_HOTENDS_WAIT"]
    states = [body[1] for *_, member, _, body in printer.bus.signals_since(mark, "propertyChanged",
                                                                            "/nl/orvane/printer")
              if body[0] == "state"]
    assert states == ["printing", "idle"]
    after = printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])
    assert (after["progress"], after["result"], after["has_previous_job"]) == (1.0, "Finished", 1)
    assert after["previous_job_name"] == "calibration cube"


def test_print_progress_advances_and_time_remaining_falls(printer):
    start_print(printer)
    wait_for_step(printer, "PRINT", "PRINTING", timeout=15)
    printer.control.set_time_scale(50)
    first = printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])
    later = wait_until(lambda: (lambda data: data["progress"] > first["progress"] + 0.01 and data)(
        printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])), 10, "progress")
    assert later["time_remaining"] < first["time_remaining"]
    printer.bus.call(*PRINTER, "setProperty", "sv", ["movement_speed_modifier", Variant("d", 200.0)])
    faster = printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])
    assert faster["time_remaining"] == pytest.approx((1 - faster["progress"]) * 1500 / 2, rel=0.05)


def test_pause_and_resume_follow_the_job_state(printer):
    start_print(printer)
    wait_for_step(printer, "PRINT", "PRINTING", timeout=15)
    mark = printer.bus.mark()
    assert printer_call(printer, "startProcedure", "sa{sv}", ["RESUME_PRINT", {}]) is False
    assert printer_call(printer, "startProcedure", "sa{sv}", ["PAUSE_PRINT", {}]) is True
    assert printer_call(printer, "startProcedure", "sa{sv}", ["PAUSE_PRINT", {}]) is False
    printer.bus.wait_for_signal("onProcedureFinished", mark, where=lambda body: body == ["PAUSE_PRINT"])
    paused = printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])["progress"]
    assert printer_call(printer, "startProcedure", "sa{sv}", ["PAUSE_PRINT", {}]) is False
    assert printer_call(printer, "startProcedure", "sa{sv}", ["RESUME_PRINT", {}]) is True
    printer.bus.wait_for_signal("propertyChanged", mark, PRINTER[1],
                                where=lambda body: body == ["job_state", "printing"], timeout=15)
    job_states = [body[1] for *_, body in printer.bus.signals_since(mark, "propertyChanged", "/nl/orvane/printer")
                  if body[0] == "job_state"]
    assert job_states == ["pausing", "paused", "resuming", "printing"]
    assert printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])["progress"] >= paused


def test_an_aborted_print_cleans_up_and_offers_a_reprint(printer):
    start_print(printer)
    wait_for_step(printer, "PRINT", "PRINTING", timeout=15)
    mark = printer.bus.mark()
    assert printer_call(printer, "messageProcedure", "ss", ["PRINT", "PRINTER_CLEANED"]) is False
    assert printer_call(printer, "messageProcedure", "ss", ["PRINT", "ABORT"]) is True
    wait_for_step(printer, "PRINT", "WAIT_FOR_CLEANUP", timeout=15)
    assert printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])["aborted"] == 1
    printer_call(printer, "messageProcedure", "ss", ["PRINT", "PRINTER_CLEANED"])
    wait_for_step(printer, "REPRINT_AFTER_ABORT", "WAIT_FOR_ANSWER")
    assert ["PRINT", "OFFER_REPRINT"] in printer_call(printer, "getActiveProcedures")
    assert printer.control.properties()["printer"]["state"] == "printing"
    assert printer_call(printer, "getProcedureMetaData", "s", ["REPRINT_AFTER_ABORT"]) == \
        {"jobname": "calibration cube"}
    assert printer_call(printer, "messageProcedure", "ss", ["REPRINT_AFTER_ABORT", "REPRINT"]) is True
    printer.bus.wait_for_signal("onProcedureFinished", mark, where=lambda body: body == ["PRINT"])
    wait_for_step(printer, "PRINT", "RUN_PRE_PRINT_SETUP")
    assert printer_call(printer, "getProcedureMetaData", "s", ["PRINT"])["jobname"] == "calibration cube"
    assert steps_of(printer, mark, "DEPRIME")[0] == "RETRACT_MATERIAL"
    states = [body[1] for *_, body in printer.bus.signals_since(mark, "propertyChanged", PRINTER[1])
              if body[0] == "state"]
    assert states == ["idle", "printing"]


def test_aborting_during_preparation_skips_the_clean_up_wait(printer):
    mark = printer.bus.mark()
    start_print(printer)
    wait_for_step(printer, "ALIGN_Z_AXIS", "WAIT_BED_TEMPERATURE")
    printer_call(printer, "messageProcedure", "ss", ["PRINT", "ABORT"])
    wait_for_step(printer, "REPRINT_AFTER_ABORT", "WAIT_FOR_ANSWER", timeout=15)
    printer_call(printer, "messageProcedure", "ss", ["REPRINT_AFTER_ABORT", "ABORT"])
    printer.bus.wait_for_signal("onProcedureFinished", mark, where=lambda body: body == ["PRINT"], timeout=15)
    finished = [body[0] for *_, body in printer.bus.signals_since(mark, "onProcedureFinished")]
    assert finished[:3] == ["SET_BED_TEMPERATURE_WAIT", "ALIGN_Z_AXIS", "PRE_PRINT_SETUP"] and finished[-2:] == ["REPRINT_AFTER_ABORT", "PRINT"]
    assert steps_of(printer, mark, "PRINT") == ["RUN_PRE_PRINT_SETUP", "RUN_POST_PRINT_WITHOUT_WAIT_FOR_CLEANUP",
                                                "OFFER_REPRINT"]
    assert printer_call(printer, "getActiveProcedures") == []


def test_unknown_build_plate_level_raises_a_fault_that_ignoring_passes(printer):
    printer.control.set_level_data_known(False)
    mark = printer.bus.mark()
    printer_call(printer, "startProcedure", "sa{sv}", ["PRINT", texts(url=CUBE, origin="USB")])
    error = printer.bus.wait_for_signal("onError", mark)
    assert error[3] == "iisa{sv}" and error[4][:2] == [4, 15]
    assert printer_call(printer, "getActiveProcedures") == [["PRINT", "RUN_PRE_PRINT_SETUP"],
                                                            ["PRE_PRINT_SETUP", "CHECK"]]
    metadata = printer_call(printer, "getProcedureMetaData", "s", ["PRE_PRINT_SETUP"])
    assert metadata["wait_reason"] == "MANUAL_BED_LEVEL_UNKNOWN"
    printer_call(printer, "clearError", "uu", [4, 15])
    wait_for_step(printer, "PRE_PRINT_SETUP", "ALIGN_Z_AXIS")
    assert "wait_reason" not in printer_call(printer, "getProcedureMetaData", "s", ["PRE_PRINT_SETUP"])


def test_faults_are_reported_read_and_cleared(printer):
    assert printer_call(printer, "getError") == [255, 0, "", {}]
    mark = printer.bus.mark()
    printer.raise_fault(4, 28, "line 120", {"file_line_nr": 120})
    signal = printer.bus.wait_for_signal("onError", mark)
    assert signal[4] == [4, 28, "line 120", {"file_line_nr": 120}]
    assert printer_call(printer, "getError") == [4, 28, "line 120", {"file_line_nr": 120}]
    printer_call(printer, "clearError", "uu", [4, 27])
    assert printer.calls(member="clearError")[-1]["status"] == "refused"
    assert printer_call(printer, "getError")[:2] == [4, 28]
    printer_call(printer, "clearError", "uu", [4, 28])
    assert printer.bus.wait_for_signal("onError", mark, where=lambda body: body[0] == 255)[4] == [255, 0, "", {}]
    assert printer_call(printer, "getError") == [255, 0, "", {}]


def test_a_new_fault_replaces_the_current_one(printer):
    printer.raise_fault(2, 40)
    printer.raise_fault(5, 0, "motion controller stopped")
    assert printer_call(printer, "getError") == [5, 0, "motion controller stopped", {}]


def test_odd_calls_get_an_answer_and_the_printer_keeps_running(printer):
    odd = [
        (PRINTER, "setProperty", "sv", ["movement_speed_modifier", Variant("as", ["fast"])]),
        (PRINTER, "setProperty", "sv", ["movement_speed_modifier", Variant("a{sv}", {"x": Variant("i", 1)})]),
        (PRINTER, "setProperty", "sv", ["", Variant("d", float("nan"))]),
        (PRINTER, "startProcedure", "sa{sv}", ["", {}]),
        (PRINTER, "startProcedure", "sa{sv}", ["PRINT", {"url": Variant("as", ["a", "b"])}]),
        (PRINTER, "startProcedure", "sa{sv}", ["MOVE_MATERIAL_0", texts(target="1e999", speed="0")]),
        (PRINTER, "startProcedure", "sa{sv}", ["CHANGE_MATERIAL_WIZARD", texts(hotend_nr="-1")]),
        (PRINTER, "messageProcedure", "ss", ["PRINT", "ABORT"]),
        (PRINTER, "messageProcedure", "ss", ["", ""]),
        (PRINTER, "getProcedureMetaData", "s", [""]),
        (PRINTER, "getHotendCartridgeProperty", "us", [99, "identifier"]),
        (PRINTER, "getHotendCartridgeProperty", "us", [0, "no_such_property"]),
        (PRINTER, "getHotendCartridgeSerial", "u", [4294967295]),
        (PRINTER, "clearError", "uu", [4294967295, 4294967295]),
        (("nl.orvane.nfc", "/nl/orvane/nfc"), "getMaterialAmount", "u", [7]),
        (("nl.orvane.system", "/nl/orvane/system"), "startLocalUpdate", "s", ["../../etc/passwd"]),
        (("nl.orvane.system", "/nl/orvane/system"), "dumpLogs", "s", [""]),
    ]
    for service, member, signature, body in odd:
        try:
            printer.bus.call(*service, member, signature, body)
        except BusError:
            pass
    assert all(call["status"] in ("ok", "refused") for call in printer.calls())
    assert printer_call(printer, "getError") == [255, 0, "", {}]
    assert printer_call(printer, "getActiveProcedures") == []
    assert printer.control.properties()["printer"]["movement_speed_modifier"] == 100.0
