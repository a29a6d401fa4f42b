"""A small client of the control interface, for scripts and tests."""

import json
import urllib.error
import urllib.parse
import urllib.request


class ControlError(Exception):
    def __init__(self, status, message):
        super().__init__(f"{status}: {message}")
        self.status = status
        self.message = message


class Control:
    def __init__(self, url, timeout=10.0):
        self.url = url.rstrip("/")
        self.timeout = timeout

    def request(self, method, path, body=None, raw=False):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"} if data else {})
        try:
            with urllib.request.urlopen(request, timeout=self.timeout) as answer:
                content = answer.read()
        except urllib.error.HTTPError as problem:
            content = problem.read()
            try:
                message = json.loads(content)["error"]
            except (ValueError, KeyError, TypeError):
                message = content.decode(errors="replace")
            raise ControlError(problem.code, message) from None
        return content if raw else json.loads(content)

    # The knob and the screen.
    def turn(self, steps):
        return self.request("POST", "/knob/turn", {"steps": steps})

    def press(self):
        return self.request("POST", "/knob/press", {})

    def screen_png(self, scale=4):
        return self.request("GET", f"/screen.png?scale={scale}", raw=True)

    def screen_text(self):
        return self.request("GET", "/screen.txt", raw=True).decode()

    # Devices, faults, messages and requests.
    def insert_drive(self, name="usb0", files=None):
        """A drive with the sample files, or with that many generated print files."""
        body = {"name": name} if files is None else {"name": name, "files": files}
        return self.request("POST", "/drives", body)

    def remove_drive(self, name="usb0"):
        return self.request("DELETE", f"/drives/{urllib.parse.quote(name)}")

    def raise_fault(self, level, code, text="", parameters=None):
        return self.request("POST", "/fault", {"level": level, "code": code, "text": text,
                                               "parameters": parameters or {}})

    def clear_fault(self):
        return self.request("DELETE", "/fault")

    def place_spool(self, slot, material=None, guid=None):
        body = {"slot": slot}
        body.update({key: value for key, value in (("material", material), ("guid", guid)) if value is not None})
        return self.request("POST", "/spools", body)

    def spools(self):
        return self.request("GET", "/spools")

    def take_spool(self, slot):
        return self.request("DELETE", f"/spools/{slot}")

    def send_message(self, text, caption="OK"):
        return self.request("POST", "/message", {"text": text, "caption": caption})

    def clear_message(self):
        return self.request("DELETE", "/message")

    def request_access(self, application, user):
        return self.request("POST", "/access-requests", {"application": application, "user": user})["request"]

    def access_requests(self):
        return self.request("GET", "/access-requests")

    # Procedures and properties.
    def procedures(self):
        return self.request("GET", "/procedures")

    def start_procedure(self, key, parameters=None):
        return self.request("POST", f"/procedures/{urllib.parse.quote(key)}", {"parameters": parameters or {}})

    def message_procedure(self, key, message):
        return self.request("POST", f"/procedures/{urllib.parse.quote(key)}/message", {"message": message})

    def metadata(self, key):
        return self.request("GET", f"/procedures/{urllib.parse.quote(key)}/metadata")

    def properties(self):
        return self.request("GET", "/properties")

    def set_property(self, obj, name, value):
        return self.request("PUT", f"/properties/{urllib.parse.quote(obj)}/{urllib.parse.quote(name)}",
                            {"value": value})

    def firmware(self, **answers):
        return self.request("POST", "/firmware", answers)

    def start_update(self, local=False):
        return self.request("POST", "/firmware/update", {"local": local})

    def wifi_setup(self, state):
        return self.request("POST", "/network/wifi-setup", {"state": state})

    def reboot(self):
        return self.request("POST", "/reboot", {})

    def boot(self, write_motion_firmware=False):
        return self.request("POST", "/boot", {"write_motion_firmware": write_motion_firmware})

    def faults(self):
        return self.request("GET", "/faults")

    def calls(self, member=None, path=None, status=None, since=0):
        query = {key: value for key, value in (("member", member), ("path", path), ("status", status))
                 if value is not None}
        query["since"] = since
        return self.request("GET", "/calls?" + urllib.parse.urlencode(query))["calls"]

    def clear_calls(self):
        return self.request("DELETE", "/calls")

    def set_time_scale(self, scale):
        return self.request("PUT", "/clock", {"scale": scale})

    def flow_stopped(self, slot):
        """The material of a feeder stops flowing, as its flow sensor sees it."""
        return self.request("POST", "/flow-sensor", {"slot": slot})

    def set_level_data_known(self, known):
        return self.request("PUT", "/machine", {"level_data_known": known})

    def set_level_check_fault(self, raises):
        """Whether the pre-print check raises the level fault, or waits for a calibration."""
        return self.request("PUT", "/machine", {"level_check_fault": raises})

    def state(self):
        return self.request("GET", "/state")
