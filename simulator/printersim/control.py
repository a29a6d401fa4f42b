"""The control interface: HTTP and JSON on 127.0.0.1, for people and tests.

Every answer is JSON (the screen picture and text art aside); a request that
does not fit gets a 4xx answer whose body is {"error": "..."}.
"""

import json
import os
import sys

from aiohttp import web

from . import console, faults
from .devices import KnobNotRead
from .services import WIFI_SETUP_STEPS, start_update, step_wifi_setup

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import framebuffer  # noqa: E402

REQUIRED = object()
TEXT_LIMIT = 1000
FIRMWARE_CHECK_OUTCOMES = ("new", "equal", "failed")
MAX_GENERATED_FILES = 100000
UPDATE_OUTCOMES = ("success", "FAILED_DOWNLOAD", "FAILED_SIGNATURE", "FAILED_USB")

ENDPOINTS = [
    "GET /console/ (the web console)", "GET /live (WebSocket: frames, backlight, state, calls)",
    "GET /state",
    "POST /knob/turn {steps}", "POST /knob/press",
    "GET /screen.png", "GET /screen.txt",
    "POST /drives {name, files}", "DELETE /drives/{name}",
    "GET /faults", "POST /fault {level, code, text, parameters}", "DELETE /fault",
    "GET /spools", "POST /spools {slot, material or guid}", "DELETE /spools/{slot}",
    "POST /message {text, caption}", "DELETE /message",
    "POST /access-requests {application, user}", "GET /access-requests",
    "GET /procedures", "POST /procedures/{key} {parameters}", "POST /procedures/{key}/message {message}",
    "GET /procedures/{key}/metadata",
    "GET /properties", "PUT /properties/{object}/{name} {value}",
    "POST /firmware {check, version, update, update_completed}", "POST /firmware/update {local}",
    "POST /reboot", "POST /boot {write_motion_firmware}",
    "POST /network/wifi-setup {state}",
    "GET /calls?member=&path=&status=&since=", "DELETE /calls",
    "PUT /clock {scale}",
    "PUT /machine {level_data_known, level_check_fault}",
    "POST /flow-sensor {slot}",
]


def error(status, message):
    return web.json_response({"error": message}, status=status)


@web.middleware
async def json_errors(request, handler):
    try:
        return await handler(request)
    except BadRequest as problem:
        return error(400, str(problem))
    except web.HTTPException as problem:
        if problem.status < 400:
            raise
        return error(problem.status, problem.reason)


class BadRequest(Exception):
    pass


async def body_of(request):
    if not request.can_read_body:
        return {}
    try:
        body = await request.json()
    except (json.JSONDecodeError, UnicodeDecodeError):
        raise BadRequest("the body is not valid JSON")
    if not isinstance(body, dict):
        raise BadRequest("the body must be a JSON object")
    return body


def field(body, name, kind, default=REQUIRED):
    if name not in body:
        if default is REQUIRED:
            raise BadRequest(f"missing field {name!r}")
        return default
    value = body[name]
    kinds = kind if isinstance(kind, tuple) else (kind,)
    if isinstance(value, bool) and bool not in kinds or not isinstance(value, kinds):
        names = " or ".join(k.__name__ for k in kinds)
        raise BadRequest(f"field {name!r} must be {names}")
    return value


def plain_parameters(parameters):
    for key, value in parameters.items():
        if not isinstance(value, (str, int, float, bool)):
            raise BadRequest(f"parameter {key!r} must be a text or a number")
    return parameters


def build(sim):
    routes = web.RouteTableDef()
    app = web.Application(middlewares=[console.only_same_origin, json_errors])
    console.install(app, routes, sim)

    @routes.get("/")
    async def index(request):
        return web.json_response({"endpoints": ENDPOINTS})

    @routes.get("/state")
    async def state(request):
        return web.json_response(console.state_of(sim))

    @routes.post("/knob/turn")
    async def turn(request):
        steps = field(await body_of(request), "steps", int)
        if not -1000 <= steps <= 1000:
            raise BadRequest("steps must lie between -1000 and 1000")
        try:
            sim.knob.turn(steps)
        except KnobNotRead as problem:
            return error(409, str(problem))
        return web.json_response({"turned": steps})

    @routes.post("/knob/press")
    async def press(request):
        try:
            sim.knob.press()
        except KnobNotRead as problem:
            return error(409, str(problem))
        return web.json_response({"pressed": True})

    def frame():
        if not sim.framebuffer:
            raise web.HTTPNotFound(reason="the simulator was started without a framebuffer")
        try:
            return framebuffer.read_frame(sim.framebuffer)
        except (OSError, ValueError) as problem:
            raise web.HTTPNotFound(reason=str(problem))

    @routes.get("/screen.png")
    async def screen_png(request):
        scale = request.query.get("scale", "4")
        if not scale.isdigit() or not 1 <= int(scale) <= 16:
            raise BadRequest("scale must be a whole number from 1 to 16")
        return web.Response(body=framebuffer.to_png(frame(), int(scale)), content_type="image/png")

    @routes.get("/screen.txt")
    async def screen_text(request):
        return web.Response(text=framebuffer.to_text(frame()), content_type="text/plain")

    @routes.post("/drives")
    async def insert_drive(request):
        body = await body_of(request)
        name = field(body, "name", str, "usb0")
        if not name.isalnum():
            raise BadRequest("a drive name holds letters and digits only")
        files = field(body, "files", int, None)
        if files is not None and not 0 <= files <= MAX_GENERATED_FILES:
            raise BadRequest(f"files must lie between 0 and {MAX_GENERATED_FILES}")
        if not sim.drives.insert(name, files):
            return error(409, f"drive {name} is already inserted")
        return web.json_response({"inserted": name, "drives": sim.drives.mounted()})

    @routes.delete("/drives/{name}")
    async def remove_drive(request):
        name = request.match_info["name"]
        if not sim.drives.remove(name):
            return error(404, f"drive {name} is not inserted")
        return web.json_response({"removed": name, "drives": sim.drives.mounted()})

    @routes.post("/fault")
    async def raise_fault(request):
        body = await body_of(request)
        level = field(body, "level", int)
        code = field(body, "code", int)
        if not 0 <= level <= 255:
            raise BadRequest("level must lie between 0 and 255")
        if not -2**31 <= code < 2**31:
            raise BadRequest("code must fit in 32 bits")
        text = field(body, "text", str, "")
        if len(text) > TEXT_LIMIT:
            raise BadRequest(f"text must be at most {TEXT_LIMIT} characters")
        parameters = plain_parameters(field(body, "parameters", dict, {}))
        problem = faults.check_parameters(code, parameters)
        if problem:
            raise BadRequest(problem)
        sim.model.raise_fault(level, code, text, parameters)
        return web.json_response({"level": level, "code": code})

    @routes.get("/faults")
    async def fault_list(request):
        return web.json_response({"faults": faults.table(), "levels": faults.LEVELS})

    @routes.delete("/fault")
    async def clear_fault(request):
        return web.json_response({"cleared": sim.model.clear_fault()})

    @routes.get("/spools")
    async def spools(request):
        tagged = sorted({record["material"] for record in sim.catalogue.materials if not record["manual"]})
        return web.json_response({"holders": sim.spools(), "materials": tagged})

    @routes.post("/spools")
    async def place_spool(request):
        body = await body_of(request)
        slot = field(body, "slot", int)
        if not 0 <= slot < len(sim.model.slots):
            raise BadRequest(f"slot must lie between 0 and {len(sim.model.slots) - 1}")
        guid = field(body, "guid", str, None)
        material = field(body, "material", str, None)
        if guid is None and material is None:
            raise BadRequest("give the spool's material or guid")
        if guid is None:
            matches = [record for record in sim.catalogue.matching({"material": material, "brand": "Orvane"})]
            if not matches:
                return error(404, f"no tagged spool of {material}")
            guid = matches[0]["guid"]
        elif sim.catalogue.by_guid(guid) is None:
            return error(404, f"no material {guid}")
        return web.json_response({"procedure": sim.place_spool(slot, guid), "guid": guid})

    @routes.delete("/spools/{slot}")
    async def take_spool(request):
        slot = request.match_info["slot"]
        if not slot.isdigit() or not int(slot) < len(sim.model.slots):
            return error(404, f"no feeder {slot}")
        if not sim.take_spool(int(slot)):
            return error(409, f"no spool on feeder {slot}")
        return web.json_response({"taken": int(slot)})

    @routes.post("/message")
    async def send_message(request):
        body = await body_of(request)
        sim.send_web_message(field(body, "text", str), field(body, "caption", str, "OK"))
        return web.json_response({"sent": True})

    @routes.delete("/message")
    async def clear_message(request):
        sim.clear_web_message()
        return web.json_response({"cleared": True})

    @routes.post("/access-requests")
    async def request_access(request):
        body = await body_of(request)
        identifier = sim.request_access(field(body, "application", str), field(body, "user", str))
        return web.json_response({"request": identifier})

    @routes.get("/access-requests")
    async def access_requests(request):
        return web.json_response(sim.access_requests)

    @routes.get("/procedures")
    async def procedures(request):
        return web.json_response({"active": [{"key": key, "step": step} for key, step in sim.engine.active()],
                                  "known": sorted(sim.engine.procedures)})

    @routes.post("/procedures/{key}")
    async def start_procedure(request):
        key = request.match_info["key"]
        parameters = plain_parameters(field(await body_of(request), "parameters", dict, {}))
        if key not in sim.engine.procedures:
            return error(404, f"unknown procedure {key}")
        started, reason = sim.engine.start(key, {name: str(value) for name, value in parameters.items()},
                                           origin="control")
        return web.json_response({"started": started, "reason": reason})

    @routes.post("/procedures/{key}/message")
    async def message_procedure(request):
        key = request.match_info["key"]
        message = field(await body_of(request), "message", str)
        if key not in sim.engine.procedures:
            return error(404, f"unknown procedure {key}")
        accepted, reason = sim.engine.message(key, message)
        return web.json_response({"accepted": accepted, "reason": reason})

    @routes.get("/procedures/{key}/metadata")
    async def metadata(request):
        key = request.match_info["key"]
        if key not in sim.engine.procedures:
            return error(404, f"unknown procedure {key}")
        return web.json_response(sim.engine.metadata_of(key))

    @routes.get("/properties")
    async def properties(request):
        return web.json_response({name: obj.properties for name, obj in sim.model.objects().items()})

    @routes.put("/properties/{object}/{name}")
    async def set_property(request):
        objects = sim.model.objects()
        target = objects.get(request.match_info["object"])
        if target is None:
            return error(404, f"no object {request.match_info['object']}; the objects are {', '.join(objects)}")
        value = field(await body_of(request), "value", (str, int, float, bool, list))
        if isinstance(value, list) and not all(isinstance(item, str) for item in value):
            raise BadRequest("a list value holds texts only")
        target.set_from_outside(request.match_info["name"], value)
        return web.json_response({"name": request.match_info["name"], "value": value})

    @routes.post("/firmware")
    async def firmware(request):
        body = await body_of(request)
        check = field(body, "check", str, None)
        if check is not None and check not in FIRMWARE_CHECK_OUTCOMES:
            raise BadRequest(f"check must be one of {', '.join(FIRMWARE_CHECK_OUTCOMES)}")
        update = field(body, "update", str, None)
        if update is not None and update not in UPDATE_OUTCOMES:
            raise BadRequest(f"update must be one of {', '.join(UPDATE_OUTCOMES)}")
        version = field(body, "version", str, None)
        if version is not None and (not version.strip() or len(version) > 64
                                    or any(ord(character) < 32 for character in version)):
            raise BadRequest("version must be a short text on one line")
        completed = field(body, "update_completed", bool, None)
        if check is not None:
            sim.system["check_outcome"] = check
        if update is not None:
            sim.system["update_outcome"] = update
        if version is not None:
            sim.system["available_version"] = version
        if completed is not None:
            sim.system["update_completed"] = completed
        return web.json_response({key: sim.system[key] for key in
                                  ("check_outcome", "update_outcome", "available_version", "update_completed")})

    @routes.post("/firmware/update")
    async def firmware_update(request):
        local = field(await body_of(request), "local", bool, False)
        if not start_update(sim, local):
            return error(409, "an update is already running")
        return web.json_response({"started": True, "local": local})

    @routes.post("/network/wifi-setup")
    async def wifi_setup(request):
        setup_state = field(await body_of(request), "state", str)
        if setup_state not in WIFI_SETUP_STEPS:
            raise BadRequest(f"state must be one of {', '.join(WIFI_SETUP_STEPS)}")
        if not step_wifi_setup(sim, setup_state):
            return error(409, "no WiFi setup is running")
        return web.json_response({"state": setup_state, "mode": sim.network["mode"]})

    @routes.post("/reboot")
    async def reboot(request):
        sim.reboot()
        return web.json_response({"rebooting": True})

    @routes.post("/boot")
    async def boot(request):
        write = field(await body_of(request), "write_motion_firmware", bool, False)
        if not sim.boot_printer(write):
            return error(409, "the printer is starting or printing")
        return web.json_response({"booting": True, "write_motion_firmware": write})

    @routes.get("/calls")
    async def calls(request):
        since = request.query.get("since", "0")
        if not since.isdigit():
            raise BadRequest("since must be a call sequence number")
        entries = sim.server.calls.entries(int(since), member=request.query.get("member"),
                                           path=request.query.get("path"), status=request.query.get("status"))
        return web.json_response({"calls": entries, "last": sim.server.calls.last_sequence()})

    @routes.delete("/calls")
    async def clear_calls(request):
        sim.server.calls.clear()
        return web.json_response({"cleared": True})

    @routes.put("/clock")
    async def clock(request):
        scale = field(await body_of(request), "scale", (int, float))
        if not 0 < scale <= 1000:
            raise BadRequest("scale must lie above 0 and at most 1000")
        sim.clock.set_scale(scale)
        return web.json_response({"scale": sim.clock.scale})

    @routes.put("/machine")
    async def machine(request):
        body = await body_of(request)
        known = field(body, "level_data_known", bool, None)
        fault = field(body, "level_check_fault", bool, None)
        if known is None and fault is None:
            raise BadRequest("give level_data_known, level_check_fault or both")
        if known is not None:
            sim.model.level_data_known = known
        if fault is not None:
            sim.model.level_check_fault = fault
        return web.json_response({"level_data_known": sim.model.level_data_known,
                                  "level_check_fault": sim.model.level_check_fault})

    @routes.post("/flow-sensor")
    async def flow_sensor(request):
        slot = field(await body_of(request), "slot", int)
        if not 0 <= slot < len(sim.model.slots):
            raise BadRequest(f"slot must lie between 0 and {len(sim.model.slots) - 1}")
        return web.json_response({"slot": slot, "result": sim.behaviour.flow_stopped(slot)})

    app.add_routes(routes)
    return app


async def serve(sim, port):
    """Starts the interface; returns the runner and the port it listens on."""
    runner = web.AppRunner(build(sim), access_log=None)
    await runner.setup()
    site = web.TCPSite(runner, "127.0.0.1", port)
    await site.start()
    actual = site._server.sockets[0].getsockname()[1]
    return runner, actual
