"""The control interface and its command-line client."""

import json
import os
import struct
import subprocess
import sys
import urllib.request

import pytest

from harness import wait_until
from printersim.client import ControlError

RECORD = struct.Struct("@llHHi")
EV_SYN, EV_KEY, EV_REL = 0, 1, 2
PRINTERCTL = os.path.join(os.path.dirname(__file__), "..", "simulator", "printerctl")
NFC = ("nl.orvane.nfc", "/nl/orvane/nfc")


@pytest.mark.parametrize("method, path, body, status, error", [
    ("POST", "/knob/turn", {}, 400, "missing field 'steps'"),
    ("POST", "/knob/turn", {"steps": "3"}, 400, "field 'steps' must be int"),
    ("POST", "/knob/turn", {"steps": True}, 400, "field 'steps' must be int"),
    ("POST", "/knob/turn", {"steps": 5000}, 400, "between -1000 and 1000"),
    ("POST", "/knob/turn", b"{not json", 400, "not valid JSON"),
    ("POST", "/knob/turn", b"[1, 2]", 400, "must be a JSON object"),
    ("POST", "/fault", {"level": 300, "code": 1}, 400, "level must lie between 0 and 255"),
    ("POST", "/fault", {"level": 4}, 400, "missing field 'code'"),
    ("POST", "/fault", {"level": 4, "code": 1, "parameters": {"a": [1]}}, 400, "parameter 'a'"),
    ("POST", "/drives", {"name": "../etc"}, 400, "letters and digits"),
    ("DELETE", "/drives/usb9", None, 404, "drive usb9 is not inserted"),
    ("POST", "/drives", {"name": "usb0"}, 409, "already inserted"),
    ("POST", "/procedures/BREW_TEA", {}, 404, "unknown procedure BREW_TEA"),
    ("POST", "/procedures/PRINT", {"parameters": "url"}, 400, "field 'parameters' must be dict"),
    ("POST", "/procedures/PRINT/message", {}, 400, "missing field 'message'"),
    ("PUT", "/properties/toaster/state", {"value": 1}, 404, "no object toaster"),
    ("PUT", "/properties/printer/state", {"value": {"a": 1}}, 400, "field 'value'"),
    ("POST", "/firmware", {"check": "maybe"}, 400, "check must be one of"),
    ("GET", "/calls?since=yesterday", None, 400, "since must be a call sequence number"),
    ("PUT", "/clock", {"scale": 0}, 400, "scale must lie above 0"),
    ("PUT", "/machine", {}, 400, "give level_data_known, level_check_fault or both"),
    ("PUT", "/machine", {"level_check_fault": "no"}, 400, "field 'level_check_fault' must be bool"),
    ("POST", "/spools", {"slot": 2, "material": "PLA"}, 400, "slot must lie between 0 and 1"),
    ("POST", "/spools", {"slot": 0}, 400, "give the spool's material or guid"),
    ("POST", "/spools", {"slot": 0, "guid": "no-such-guid"}, 404, "no material no-such-guid"),
    ("DELETE", "/spools/2", None, 404, "no feeder 2"),
    ("DELETE", "/spools/one", None, 404, "no feeder one"),
    ("GET", "/screen.png?scale=99", None, 400, "scale must be a whole number"),
    ("GET", "/no/such/thing", None, 404, "Not Found"),
    ("DELETE", "/knob/turn", None, 405, "Method Not Allowed"),
])
def test_malformed_requests_get_a_clear_json_error(printer, method, path, body, status, error):
    data = body if isinstance(body, bytes) else None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(printer.stack.url + path, data=data, method=method)
    with pytest.raises(urllib.error.HTTPError) as answer:
        urllib.request.urlopen(request, timeout=5)
    assert answer.value.code == status
    assert answer.value.headers["Content-Type"].startswith("application/json")
    assert error in json.loads(answer.value.read())["error"]


def test_the_knob_needs_a_reader(printer):
    with pytest.raises(ControlError) as refused:
        printer.turn(1)
    assert refused.value.status == 409 and "display is not running" in refused.value.message


def test_knob_events_arrive_in_the_fifo_as_native_records(printer):
    fifo = os.open(os.path.join(printer.stack.sysroot, "dev/input/event0"), os.O_RDONLY | os.O_NONBLOCK)
    try:
        printer.turn(2)
        printer.turn(-1)
        printer.press()
        data = os.read(fifo, 4096)
    finally:
        os.close(fifo)
    assert RECORD.size == struct.calcsize("@llHHi") and len(data) % RECORD.size == 0
    events = [record[2:] for record in RECORD.iter_unpack(data)]
    assert events == [(EV_REL, 1, 20), (EV_SYN, 0, 0), (EV_REL, 1, 20), (EV_SYN, 0, 0),
                      (EV_REL, 1, -20), (EV_SYN, 0, 0),
                      (EV_KEY, 28, 1), (EV_SYN, 0, 0), (EV_KEY, 28, 0), (EV_SYN, 0, 0)]
    seconds = RECORD.unpack(data[:RECORD.size])[0]
    assert abs(seconds - __import__("time").time()) < 60


def test_properties_set_through_the_control_interface_reach_the_bus(printer):
    mark = printer.bus.mark()
    printer.control.set_property("slot1", "is_present", 0)
    signal = printer.bus.wait_for_signal("propertyChanged", mark, "/nl/orvane/printer/head/0/slot/1")
    assert signal[4] == ["is_present", 0]
    printer.control.set_property("bed", "current_temperature", 75)
    assert printer.control.properties()["bed"]["current_temperature"] == 75.0


def test_procedures_started_and_answered_from_outside(printer):
    result = printer.control.start_procedure("UNLOAD_MATERIAL_WIZARD", {"hotend_nr": 1})
    assert result == {"started": True, "reason": ""}
    wait_until(lambda: printer.control.procedures()["active"], 5, "the procedure")
    assert printer.control.message_procedure("UNLOAD_MATERIAL_WIZARD", "NONSENSE")["accepted"] is False
    assert printer.control.message_procedure("UNLOAD_MATERIAL_WIZARD", "ABORT")["accepted"] is True
    assert printer.control.metadata("UNLOAD_MATERIAL_WIZARD")["display_hotend_nr"] == 2
    again = printer.control.start_procedure("PRINT", {"url": "file:///media/usb0/none.gcode"})
    assert again["started"] is False and "job_available" in again["reason"]


def test_the_call_list_filters_and_counts(printer):
    printer.bus.call("nl.orvane.system", "/nl/orvane/system", "getVersion")
    printer.bus.call("nl.orvane.system", "/nl/orvane/system", "getLanguage")
    everything = printer.calls()
    assert [call["member"] for call in everything] == ["getVersion", "getLanguage"]
    assert [call["member"] for call in printer.calls(since=everything[0]["seq"])] == ["getLanguage"]
    assert printer.calls(member="getLanguage")[0]["result"] == "en"
    printer.control.clear_calls()
    assert printer.calls() == []


def test_the_screen_is_served_as_png_and_text(printer):
    with open(printer.stack.framebuffer, "r+b") as file:
        file.write(b"\x01")
    text = printer.control.screen_text().splitlines()
    assert len(text) == 64 and text[0].startswith("#.")
    png = printer.control.screen_png(scale=2)
    assert png.startswith(b"\x89PNG") and struct.unpack(">II", png[16:24]) == (256, 128)


def printerctl(url, *arguments):
    return subprocess.run([sys.executable, PRINTERCTL, "--url", url, *arguments], capture_output=True, text=True,
                          timeout=30)


def test_printerctl_drives_the_simulator(printer):
    url = printer.stack.url
    assert printerctl(url, "fault", "raise", "4", "28", "--text", "bad line", "--param", "file_line_nr=120"
                      ).returncode == 0
    fault = printer.control.state()["fault"]
    assert fault == {"level": 4, "code": 28, "text": "bad line", "parameters": {"file_line_nr": 120}}
    assert printerctl(url, "start", "UNLOAD_MATERIAL_WIZARD", "hotend_nr=0").returncode == 0
    assert printerctl(url, "set", "printer", "movement_speed_modifier", "120").returncode == 0
    assert printer.control.properties()["printer"]["movement_speed_modifier"] == 120.0
    listed = json.loads(printerctl(url, "calls").stdout)
    assert listed == []
    state = json.loads(printerctl(url, "state").stdout)
    assert state["procedures"][0]["key"] == "UNLOAD_MATERIAL_WIZARD"
    assert json.loads(printerctl(url, "level", "unknown", "--no-fault").stdout) == {
        "level_data_known": False, "level_check_fault": False}


@pytest.mark.parametrize("arguments, status, message", [
    (["drive", "remove", "usb5"], 1, "404: drive usb5 is not inserted"),
    (["fault", "raise"], 1, "needs LEVEL and CODE"),
    (["start", "PRINT", "url"], 1, "expected key=value"),
    (["spool", "0"], 1, "spool needs MATERIAL, or --remove"),
])
def test_printerctl_reports_refusals(printer, arguments, status, message):
    result = printerctl(printer.stack.url, *arguments)
    assert result.returncode == status and message in result.stderr


def test_printerctl_needs_an_address():
    environment = {key: value for key, value in os.environ.items() if key != "PRINTERCTL_URL"}
    result = subprocess.run([sys.executable, PRINTERCTL, "press"], capture_output=True, text=True,
                            env=environment, timeout=30)
    assert result.returncode == 2 and "PRINTERCTL_URL" in result.stderr


def test_a_tagged_spool_answers_a_waiting_material_selection(printer):
    assert printer.control.place_spool(0, material="PLA")["procedure"] is None, "nobody waits for it"
    assert printer.control.take_spool(1) == {"taken": 1}
    with pytest.raises(ControlError) as empty:
        printer.control.take_spool(1)
    assert empty.value.status == 409
    printer.control.start_procedure("LOAD_MATERIAL_WIZARD", {"hotend_nr": 1})
    wait_until(lambda: printer.control.procedures()["active"][0]["step"] == "WAIT_FOR_USER_TO_PLACE_MATERIAL", 10,
               "the load asking for a spool")
    printer.control.message_procedure("LOAD_MATERIAL_WIZARD", "DONE")
    assert printer.control.metadata("LOAD_MATERIAL_WIZARD")["show_wait_for_rfid_tag"] == 1
    placed = printer.control.place_spool(1, material="Tough PLA")
    assert placed["procedure"] == "LOAD_MATERIAL_WIZARD"
    metadata = printer.control.metadata("LOAD_MATERIAL_WIZARD")
    assert (metadata["selected_material"], metadata["material_source"]) == (placed["guid"], "RFID")
    assert (metadata["name"], metadata["color"], metadata["show_wait_for_rfid_tag"]) == ("Tough PLA", "Black", 0)
    uid = printer.bus.call(*NFC, "getLinkedTagUID", "u", [1])
    assert printer.bus.call(*NFC, "getAllVisibleTags")[uid] == placed["guid"]

    # Taken away again: the selection its tag made is undone.
    assert printerctl(printer.stack.url, "spool", "1", "--remove").returncode == 0
    metadata = printer.control.metadata("LOAD_MATERIAL_WIZARD")
    assert (metadata["selected_material"], metadata["show_wait_for_rfid_tag"]) == ("", 1)
    assert printer.bus.call(*NFC, "getLinkedTagUID", "u", [1]) == ""
    assert printerctl(printer.stack.url, "spool", "1", "PLA").returncode == 0
    assert printer.control.metadata("LOAD_MATERIAL_WIZARD")["name"] == "PLA"

    with pytest.raises(ControlError) as unknown:
        printer.control.place_spool(1, material="Cheese")
    assert unknown.value.status == 404
