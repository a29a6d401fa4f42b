"""The web console's side of the control interface: the page from the
top-level console/ folder, and a WebSocket that pushes the display's frames,
its backlight level, the printer's state and the calls that reach the
services as they change.

The display writes its frames into a memory-mapped file, which no file
watch reports, so each connection reads it at the display's own frame rate
and sends a frame only when it differs from the last one it sent.
"""

import asyncio
import json
import logging
import os
import weakref

from aiohttp import WSCloseCode, WSMsgType, web

CONSOLE_FOLDER = os.path.join(os.path.dirname(__file__), "..", "..", "console")
BACKLIGHT = "sys/class/backlight/ssd1307fb0/brightness"
FRAME_INTERVAL = 0.025  # the display draws a frame every 25 ms
STATE_INTERVAL = 0.25
CALL_BATCH = 200  # calls sent on connecting, and at most per message
FRAME_BYTES = 1024
LOOPBACK_HOSTS = ("127.0.0.1", "localhost", "[::1]")

log = logging.getLogger("printersim.console")


def state_of(sim):
    """The printer at a glance: what the state panel and GET /state show."""
    model = sim.model
    job = model.job
    return {
        "time": sim.clock.now(), "time_scale": sim.clock.scale,
        "properties": {name: obj.properties for name, obj in model.objects().items()},
        "procedures": [{"key": key, "step": step} for key, step in sim.engine.active()],
        "job": None if job is None else {
            "name": job["name"], "progress": model.job_progress(), "time_remaining": model.job_time_remaining(),
            "running": bool(job.get("running"))},
        "fault": dict(zip(("level", "code", "text", "parameters"), model.current_fault())),
        "drives": sim.drives.mounted(),
        "web_message": sim.web_message,
        "access_requests": sim.access_requests,
        "system": sim.system, "network": sim.network, "led": sim.led,
        "hotcarts": [_hotcart(sim, slot) for slot in model.slots],
        "level_data_known": model.level_data_known,
        "knob": {"detents": sim.knob.detents, "presses": sim.knob.presses},
        "spools": sim.spools(),
    }


def _hotcart(sim, slot):
    """A slot's cartridge and the material in its feeder, as the console names them."""
    material = sim.catalogue.by_guid(slot.material_guid)
    return {"cartridge": slot.cartridge["hotend_cartridge_id"] if slot.cartridge else None,
            "material": f"{material['brand']} {material['material']} {material['color']}" if material else ""}


def read_backlight(sim):
    """The backlight level that the display last wrote, or None."""
    try:
        with open(os.path.join(sim.sysroot, BACKLIGHT)) as file:
            return int(file.read().strip() or 0)
    except (OSError, ValueError):
        return None


def read_frame(sim):
    """The panel's 1024 bytes as the display last wrote them, or None."""
    if not sim.framebuffer:
        return None
    try:
        with open(sim.framebuffer, "rb") as file:
            frame = file.read(FRAME_BYTES)
    except OSError:
        return None
    return frame if len(frame) == FRAME_BYTES else None


def same_origin(request):
    """A browser's request must come from a page of this interface: a web
    page elsewhere must not raise faults or read the display. Programs
    without an Origin header (printerctl, tests) are let through; the Host
    must still name this machine, which keeps renamed hosts out."""
    origin = request.headers.get("Origin")
    if origin is None:
        return True
    host = request.host or ""
    name = host.rsplit(":", 1)[0] if not host.endswith("]") else host
    return name in LOOPBACK_HOSTS and origin == f"http://{host}"


@web.middleware
async def only_same_origin(request, handler):
    if not same_origin(request):
        return web.json_response({"error": "requests from other web pages are refused"}, status=403)
    return await handler(request)


async def _feed(sim, socket):
    try:
        await _send_changes(sim, socket)
    except ConnectionError:
        pass  # the page went away; the handler sees the socket close
    except Exception:
        log.exception("the console feed failed")
        await socket.close(code=WSCloseCode.INTERNAL_ERROR, message=b"the feed failed")


async def _send_changes(sim, socket):
    last_frame = last_backlight = last_state = None
    seen = max(0, sim.server.calls.last_sequence() - CALL_BATCH)
    next_state = 0.0
    loop = asyncio.get_running_loop()
    while not socket.closed:
        frame = read_frame(sim)
        if frame is not None and frame != last_frame:
            await socket.send_bytes(frame)
            last_frame = frame
        backlight = read_backlight(sim)
        if backlight != last_backlight:
            await socket.send_json({"type": "backlight", "level": backlight})
            last_backlight = backlight
        if loop.time() >= next_state:
            next_state = loop.time() + STATE_INTERVAL
            state = state_of(sim)
            time = state.pop("time")
            text = json.dumps(state, sort_keys=True)
            if text != last_state:
                state["time"] = time
                await socket.send_json({"type": "state", "state": state})
                last_state = text
        calls = sim.server.calls.entries(seen)
        if calls:
            seen = calls[-1]["seq"]
            for start in range(0, len(calls), CALL_BATCH):
                await socket.send_json({"type": "calls", "calls": calls[start:start + CALL_BATCH]})
        await asyncio.sleep(FRAME_INTERVAL)


def install(app, routes, sim):
    sockets = weakref.WeakSet()
    folder = os.path.abspath(CONSOLE_FOLDER)

    @routes.get("/console")
    async def console_without_slash(request):
        raise web.HTTPFound("/console/")

    @routes.get("/console/")
    async def console_page(request):
        return web.FileResponse(os.path.join(folder, "index.html"))

    @routes.get("/live")
    async def live(request):
        socket = web.WebSocketResponse(heartbeat=10.0)
        await socket.prepare(request)
        sockets.add(socket)
        feeder = asyncio.get_running_loop().create_task(_feed(sim, socket))
        try:
            async for message in socket:
                if message.type == WSMsgType.ERROR:
                    break
        finally:
            feeder.cancel()
            try:
                await feeder
            except asyncio.CancelledError:
                pass
        return socket

    async def close_sockets(app):
        for socket in list(sockets):
            await socket.close(code=WSCloseCode.GOING_AWAY, message=b"the simulator stops")

    app.on_shutdown.append(close_sockets)
    routes.static("/console", folder)
