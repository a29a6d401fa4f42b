"""The control interface's side of the web console: the page, the live feed
over a WebSocket, the fault list and the checks of raised faults, the events
that only the console adds (reboot, an update started from outside), and the
refusal of requests from other web pages."""

import asyncio
import json
import os
import subprocess
import sys
import urllib.error
import urllib.request

import aiohttp
import pytest

from harness import wait_until
from printersim.client import ControlError

SYSTEM = ("nl.orvane.system", "/nl/orvane/system")


def fetch(url, method="GET", body=None, headers=None):
    """(status, content type, body bytes) of a request, errors included."""
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(url, data=data, method=method, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=5) as answer:
            return answer.status, answer.headers["Content-Type"], answer.read()
    except urllib.error.HTTPError as problem:
        return problem.code, problem.headers["Content-Type"], problem.read()


def test_the_console_page_and_its_files_are_served(printer):
    url = printer.stack.url
    status, kind, body = fetch(url + "/console/")
    assert status == 200 and kind.startswith("text/html") and b"<title>tavir-display console</title>" in body
    for name, expected in (("console.js", "javascript"), ("console.css", "text/css")):
        status, kind, _ = fetch(f"{url}/console/{name}")
        assert status == 200 and expected in kind
    status, _, body = fetch(url + "/console")
    assert status == 200 and b"tavir-display console" in body  # redirected to the folder
    for escape in ("/console/%2e%2e/simulator/simulate", "/console/..%2fMakefile", "/console/missing.js"):
        assert fetch(url + escape)[0] == 404, escape
    assert "GET /console/ (the web console)" in printer.control.request("GET", "/")["endpoints"]


def test_the_fault_list_holds_every_code_with_its_placeholders(printer):
    listed = printer.control.faults()
    faults = {fault["code"]: fault for fault in listed["faults"]}
    assert sorted(faults) == list(range(46))
    assert faults[3]["page"] == "ER14" and faults[3]["parameters"] == []
    assert [parameter["name"] for parameter in faults[25]["parameters"]] == [
        "display_hotend_nr", "material_type_selected", "material_type_print"]
    assert [parameter["name"] for parameter in faults[32]["parameters"]] == [
        "display_hotend_nr", "material_name", "detected_cartridge_type"]
    assert faults[28]["parameters"] == [{"name": "file_line_nr", "kind": "line"}]
    assert faults[42]["text"] == "New firmware is available: {new_version}\nCurrent: {current_version}"
    assert (faults[39]["level"], faults[42]["level"], faults[40]["level"]) == (4, 6, 2)
    assert sorted(int(level) for level in listed["levels"]) == list(range(8))


MATERIALS = {"display_hotend_nr": 1, "material_name": "PLA", "detected_cartridge_type": "AA 0.4"}


@pytest.mark.parametrize("code, parameters, error", [
    (28, {}, "code 28 needs the parameter 'file_line_nr'"),
    (28, {"file_line_nr": "120"}, "'file_line_nr' must be a whole number"),
    (28, {"file_line_nr": 0}, "'file_line_nr' must be a line number from 1"),
    (28, {"file_line_nr": True}, "'file_line_nr' must be a whole number"),
    (1, {"display_hotend_nr": 3}, "hot-end number from 1 to 2"),
    (40, {"display_hotend_nr": 1}, "code 40 takes no parameters, not 'display_hotend_nr'"),
    (28, {"file_line_nr": 5, "extra": "x"}, "code 28 takes file_line_nr, not 'extra'"),
    (42, {"new_version": "2.4.0", "current_version": "  "}, "'current_version' must not be empty"),
    (31, dict(MATERIALS, material_name="PLA\nABS"), "'material_name' must not hold control characters"),
    (31, dict(MATERIALS, material_name="P" * 65), "'material_name' must be at most 64 characters"),
    (31, dict(MATERIALS, material_name=5), "'material_name' must be a text"),
])
def test_a_fault_whose_parameters_do_not_fit_its_code_is_refused(printer, code, parameters, error):
    with pytest.raises(ControlError) as refused:
        printer.control.raise_fault(4, code, "", parameters)
    assert refused.value.status == 400 and error in refused.value.message
    assert printer.control.state()["fault"]["level"] == 255


@pytest.mark.parametrize("code, parameters", [
    (28, {"file_line_nr": 120}),
    (31, MATERIALS),
    (42, {"new_version": "2.4.0", "current_version": "2.3.1"}),
    (12, {}),
    (46, {"anything": "goes"}),  # a code the display does not know shows the printer's text
    (-1, {}),
])
def test_a_fault_that_fits_its_code_is_raised(printer, code, parameters):
    mark = printer.bus.mark()
    printer.control.raise_fault(4, code, "printer text", parameters)
    signal = printer.bus.wait_for_signal("onError", mark)
    assert signal[4] == [4, code, "printer text", parameters]


def test_the_printer_text_of_a_fault_has_a_limit(printer):
    with pytest.raises(ControlError) as refused:
        printer.control.raise_fault(5, 0, "x" * 1001)
    assert refused.value.status == 400 and "at most 1000 characters" in refused.value.message


@pytest.mark.parametrize("headers, status", [
    ({}, 200),  # programs send no Origin
    ({"Origin": "http://evil.example"}, 403),
    ({"Origin": "null"}, 403),
    ({"Origin": "http://printer.example", "Host": "printer.example"}, 403),  # a renamed host
])
def test_requests_from_other_web_pages_are_refused(printer, headers, status):
    answer = fetch(printer.stack.url + "/fault", "POST", {"level": 4, "code": 12}, headers)
    assert answer[0] == status
    if status == 403:
        assert "other web pages" in json.loads(answer[2])["error"]
        assert printer.control.state()["fault"]["level"] == 255


def test_a_page_of_the_console_itself_may_send(printer):
    url = printer.stack.url
    for origin in (url, url.replace("127.0.0.1", "localhost")):
        host = origin.split("//")[1]
        assert fetch(url + "/fault", "POST", {"level": 4, "code": 12}, {"Origin": origin, "Host": host})[0] == 200


def test_a_reboot_is_announced_by_the_system_service(printer):
    mark = printer.bus.mark()
    assert printer.control.reboot() == {"rebooting": True}
    printer.bus.wait_for_signal("onReboot", mark, SYSTEM[1])
    mark = printer.bus.mark()
    printerctl = os.path.join(os.path.dirname(__file__), "..", "simulator", "printerctl")
    result = subprocess.run([sys.executable, printerctl, "--url", printer.stack.url, "reboot"], capture_output=True,
                            text=True, timeout=30)
    assert result.returncode == 0, result.stderr
    printer.bus.wait_for_signal("onReboot", mark, SYSTEM[1])


def test_a_reboot_starts_the_printer_again_and_a_boot_can_write_the_motion_firmware(printer):
    boots = printer.control.state()["system"]["boots"]
    printer.control.reboot()
    wait_until(lambda: printer.control.state()["system"]["boots"] == boots + 1, 10, "the printer starting again")
    wait_until(lambda: printer.control.state()["properties"]["printer"]["state"] == "idle", 10, "the start's end")
    assert printer.control.boot(write_motion_firmware=True) == {"booting": True, "write_motion_firmware": True}
    with pytest.raises(ControlError) as busy:
        printer.control.boot()
    assert busy.value.status == 409
    wait_until(lambda: printer.control.procedures()["active"] == [
        {"key": "HARDWARE_INITIALIZATION", "step": "FIRMWARE_UPDATE_WRITING"}], 10, "the firmware being written")


def test_an_update_started_from_outside_runs_like_one_the_display_starts(printer):
    printer.control.firmware(update="FAILED_SIGNATURE")
    mark = printer.bus.mark()
    assert printer.control.start_update() == {"started": True, "local": False}
    printer.bus.wait_for_signal("onUpdateProcedureStart", mark)
    with pytest.raises(ControlError) as busy:
        printer.control.start_update()
    assert busy.value.status == 409
    assert printer.bus.call(*SYSTEM, "getUpdateState")[0] != "IDLE"
    assert [call["status"] for call in printer.calls(member="startUpdate")] == []
    wait_until(lambda: printer.control.state()["system"]["update_state"] == "FAILED_SIGNATURE", 10,
               "the update failing at the signature")
    printer.control.firmware(update="success")
    assert printer.control.start_update(local=True)["started"] is True
    wait_until(lambda: printer.control.state()["system"]["update_completed"], 10, "the local update completing")


def test_a_second_update_started_at_once_is_refused(printer):
    printer.bus.call(*SYSTEM, "startUpdate", "s", ["default"])
    printer.bus.call(*SYSTEM, "startUpdate", "s", ["default"])
    statuses = [call["status"] for call in printer.calls(member="startUpdate")]
    assert statuses == ["ok", "refused"]


def test_the_state_counts_what_the_knob_delivered(printer):
    fifo = os.open(os.path.join(printer.stack.sysroot, "dev/input/event0"), os.O_RDONLY | os.O_NONBLOCK)
    try:
        printer.turn(3)
        printer.turn(-1)
        printer.press()
    finally:
        os.close(fifo)
    assert printer.control.state()["knob"] == {"detents": 2, "presses": 1}
    with pytest.raises(ControlError):
        printer.turn(1)  # nobody reads: nothing delivered, nothing counted
    assert printer.control.state()["knob"] == {"detents": 2, "presses": 1}


def test_the_state_shows_the_job(printer):
    assert printer.control.state()["job"] is None
    printer.control.start_procedure("PRINT", {"url": "file:///media/usb0/calibration_cube.gcode"})
    job = wait_until(lambda: printer.control.state()["job"], 5, "the job")
    assert job["name"] == "calibration cube" and job["progress"] == 0.0 and job["time_remaining"] == 1500


class Live:
    """A client of the console's WebSocket that collects what it pushes."""

    def __init__(self, url, origin=None):
        self.url = url.replace("http://", "ws://") + "/live"
        self.origin = origin

    async def __aenter__(self):
        self.session = aiohttp.ClientSession()
        headers = {"Origin": self.origin} if self.origin else {}
        try:
            self.socket = await self.session.ws_connect(self.url, headers=headers)
        except BaseException:
            await self.session.close()
            raise
        return self

    async def __aexit__(self, *problem):
        await self.socket.close()
        await self.session.close()

    async def next(self, wanted, timeout=5.0):
        """The next message that the condition accepts: bytes for a frame, a dict otherwise."""
        async def read():
            while True:
                message = await self.socket.receive()
                if message.type == aiohttp.WSMsgType.BINARY:
                    value = message.data
                elif message.type == aiohttp.WSMsgType.TEXT:
                    value = json.loads(message.data)
                else:
                    raise AssertionError(f"the socket closed: {message}")
                if wanted(value):
                    return value
        return await asyncio.wait_for(read(), timeout)


def is_frame(value):
    return isinstance(value, bytes)


def of_type(kind):
    return lambda value: isinstance(value, dict) and value["type"] == kind


def test_the_live_feed_pushes_frames_backlight_state_and_calls_as_they_change(printer):
    framebuffer = printer.stack.framebuffer
    backlight = os.path.join(printer.stack.sysroot, "sys/class/backlight/ssd1307fb0/brightness")

    async def run():
        async with Live(printer.stack.url) as live:
            first = await live.next(is_frame)
            assert first == bytes(1024)
            assert (await live.next(of_type("backlight")))["level"] == 0
            state = (await live.next(of_type("state")))["state"]
            assert state["fault"]["level"] == 255 and "properties" in state

            with open(framebuffer, "r+b") as file:
                file.write(b"\x81" * 16)
            assert (await live.next(is_frame))[:17] == b"\x81" * 16 + b"\x00"
            with open(backlight, "w") as file:
                file.write("150")
            assert (await live.next(of_type("backlight")))["level"] == 150

            printer.control.raise_fault(2, 40)
            changed = await live.next(lambda value: of_type("state")(value) and value["state"]["fault"]["code"] == 40)
            assert changed["state"]["fault"]["level"] == 2

            await asyncio.get_running_loop().run_in_executor(
                None, lambda: printer.bus.call(*SYSTEM, "getVersion"))
            calls = await live.next(of_type("calls"))
            assert [(call["member"], call["result"]) for call in calls["calls"]] == [("getVersion", "2.3.1")]

    asyncio.run(run())


def test_the_live_feed_sends_the_latest_calls_on_connecting(printer):
    for _ in range(3):
        printer.bus.call(*SYSTEM, "getLanguage")

    async def run():
        async with Live(printer.stack.url) as live:
            calls = (await live.next(of_type("calls")))["calls"]
            assert [call["member"] for call in calls] == ["getLanguage"] * 3
            assert [call["seq"] for call in calls] == sorted(call["seq"] for call in calls)

    asyncio.run(run())


def test_the_live_feed_refuses_other_web_pages(printer):
    async def run():
        with pytest.raises(aiohttp.WSServerHandshakeError) as refused:
            async with Live(printer.stack.url, origin="http://evil.example"):
                pass
        assert refused.value.status == 403

    asyncio.run(run())
