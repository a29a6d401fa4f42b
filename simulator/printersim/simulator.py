"""The simulated printer as one object: bus, model, procedures, services,
devices and the simulated clock that drives them."""

import asyncio
import heapq
import itertools
import logging

from . import devices
from .behaviour import Behaviour
from .bus import BusServer
from .catalogue import Catalogue
from .clock import SimClock
from .engine import Engine
from .setup import FIRST_RUN_SETUPS
from .model import Model
from .services import (PRINTER_PATH, SERVICE_NAMES, install_auxiliary, install_material, install_network,
                       install_nfc, install_printer, install_system)
from .tables import PROCEDURES

TICK_SECONDS = 0.05  # real seconds between two steps of the model
REBOOT_SECONDS = 2.0  # simulated seconds from the reboot announcement to the start
PUBLISH_EVERY = 5  # steps between two temperature reports (4 per second)

log = logging.getLogger("printersim")


class Simulator:
    def __init__(self, bus_address, sysroot, framebuffer=None, time_scale=1.0, boot=True, drive=True,
                 developer_mode=False, update_completed=False, write_motion_firmware=False,
                 knob_word_size=devices.NATIVE_WORD_SIZE, fresh=None):
        self.sysroot = sysroot
        self.framebuffer = framebuffer
        self.boot = boot
        self.insert_drive_at_start = drive
        self.clock = SimClock(time_scale)
        self.server = BusServer(bus_address, SERVICE_NAMES)
        self.catalogue = Catalogue()
        self.model = Model(self.server, self.catalogue)
        self.drives = devices.Drives(sysroot, self.server)
        self.knob = devices.Knob(sysroot, knob_word_size)
        self.behaviour = Behaviour(self.model, self.clock, self.drives)
        self.behaviour.motion_firmware_outdated = write_motion_firmware
        self.engine = Engine(PROCEDURES, self.behaviour, self.clock,
                             lambda member, signature, body: self.server.emit(PRINTER_PATH, member, signature, body))
        self.behaviour.publish_level_correction_mode()
        self.system = {
            "version": "2.3.1", "platform": "tavir-arm", "host_name": "orvane-0a1b2c3d4e5f", "machine_name": "Orvane Dual",
            "language": "en", "bom": (9051, 1), "guid": "5b1c2e4a-8d7f-4f0e-b3a9-1c6d2e7f8a90",
            "developer_mode": developer_mode, "update_state": "IDLE", "update_progress": 0.0,
            "update_completed": update_completed, "available_version": "2.4.0", "testing_version": "2.5.0-beta.1",
            "ignored_version": "", "check_outcome": "equal", "update_outcome": "success",
            "update_outcome_local": "success", "boots": 0,
        }
        self.network = {
            "mode": "AUTO", "wifi_setup_state": "UNKNOWN", "connected_method": "CABLE", "ipv4": "192.0.2.17",
            "ipv6": "2001:db8::17", "network_name": "", "hotspot_name": "", "wifi_setup_run": 0,
            "mac_addresses": {"eth0": "02:00:5e:10:00:01", "wlan0": "02:00:5e:10:00:02"},
        }
        self.led = {"hue": 40.0, "saturation": 20.0, "brightness": 100.0, "userbrightness": 80.0,
                    "flags": {"on_when_printing": True, "glow_when_print_is_finished": True}}
        self.spool_remaining = [184000.0, 92000.0]
        self.web_message = None
        self.access_requests = {}
        self._request_numbers = itertools.count(1)
        self._timers = []
        self._timer_order = itertools.count()
        self._task = None
        self._last_tick = 0.0
        self._steps = 0
        for install in (install_printer, install_system, install_network, install_material, install_nfc,
                        install_auxiliary):
            install(self)
        if fresh is not None:
            self.unpack(fresh)

    def unpack(self, setup):
        """A printer out of the box: no language chosen, no Hotcarts, no
        materials; the given first-run setup ("welcome" or "factory", see
        setup.py) starts when the printer has started."""
        if setup not in FIRST_RUN_SETUPS:
            raise ValueError(f"the first-run setup is one of {', '.join(FIRST_RUN_SETUPS)}")
        self.system["language"] = ""
        for index, slot in enumerate(self.model.slots):
            self.model.remove_cartridge(index)
            self.model.set_material(index, "")
            slot.spool = None
        self.behaviour.first_run_setup = setup

    async def start(self, name_timeout=5.0):
        devices.create_tree(self.sysroot)
        await self.server.start(name_timeout)
        if self.insert_drive_at_start:
            self.drives.insert("usb0")
        if self.boot:
            self.boot_printer()
        else:
            self.model.printer.update("state", "idle")
            self.behaviour.action_start_first_run_setup(None)
        self._last_tick = self.clock.now()
        self._task = asyncio.get_running_loop().create_task(self._run())

    async def stop(self):
        if self._task is not None:
            self._task.cancel()
            try:
                await self._task
            except asyncio.CancelledError:
                pass
        self.server.stop()

    def later(self, seconds, action):
        """Runs the action after that many simulated seconds."""
        heapq.heappush(self._timers, (self.clock.now() + seconds, next(self._timer_order), action))

    def step(self):
        """One step of the model: heaters, the job, procedures, due timers."""
        now = self.clock.now()
        seconds = now - self._last_tick
        self._last_tick = now
        self._steps += 1
        self.model.tick(seconds, publish=self._steps % PUBLISH_EVERY == 0)
        job = self.model.job
        if job is not None and job.get("running") and self.model.printer.get("job_state") == "printing":
            # Material runs off the spools as fast as the job advances, more with a higher flow.
            speed = self.model.printer.get("movement_speed_modifier") / 100.0
            flow = self.model.printer.get("extrusion_amount_modifier") / 100.0
            for index in job["slots"]:
                length = _number(job["header"].get(f"EXTRUDER.{index}.LENGTH_MM"))
                used = length / max(job["duration"], 1.0) * seconds * speed * flow
                self.spool_remaining[index] = max(0.0, self.spool_remaining[index] - used)
        self.engine.tick()
        while self._timers and self._timers[0][0] <= now:
            _, _, action = heapq.heappop(self._timers)
            action()

    async def _run(self):
        while True:
            try:
                self.step()
            except Exception:  # a fault in one step must not stop the printer
                log.exception("simulation step failed")
            await asyncio.sleep(TICK_SECONDS)

    # What the control interface does beyond setting values.
    def cartridge_property(self, cartridge, name):
        identifier = cartridge["hotend_cartridge_id"]
        return {"hotend_cartridge_id": identifier, "identifier": identifier, "serial": cartridge["serial"],
                "nozzle_size": float(identifier.split()[-1]),
                # Minutes hot, hundredths of a metre extruded, the highest temperature in degrees.
                "time_spend_hot": cartridge.get("time_spend_hot", 2715),
                "material_extruded": cartridge.get("material_extruded", 48213),
                "max_exp_temperature": cartridge.get("max_exp_temperature", 262)}.get(name)

    def spools(self):
        """What lies on each feeder's holder: None, or the spool's material."""
        holders = []
        for slot in self.model.slots:
            record = self.catalogue.by_guid(slot.spool)
            holders.append(None if record is None else {
                "guid": record["guid"], "material": record["material"], "color": record["color"],
                "tagged": not record["manual"]})
        return holders

    def _selecting_material(self, slot):
        """The material procedures at their selection step for the feeder."""
        return [run for run in self.engine.runs.values()
                if run.step is not None and run.step.name == "USER_SELECT_MATERIAL"
                and run.parameters.get("hotend_nr") == str(slot)]

    def place_spool(self, slot, guid):
        """A tagged spool placed on the holder of a feeder (replacing the one
        there): a material procedure waiting for a tag at its selection step
        takes the tag's material. Returns the key of that procedure, or None
        when none was waiting."""
        self.model.slots[slot].spool = guid
        for run in self._selecting_material(slot):
            if run.metadata.get("show_wait_for_rfid_tag"):
                self.behaviour.choose_material(run, guid, "RFID")
                return run.key
        return None

    def take_spool(self, slot):
        """The spool taken off the holder of a feeder: a selection its tag made
        is undone, and the procedure waits for a tag again. False when the
        holder was empty."""
        if self.model.slots[slot].spool is None:
            return False
        self.model.slots[slot].spool = None
        for run in self._selecting_material(slot):
            self.behaviour.lose_tag(run)
        return True

    def send_web_message(self, text, caption):
        self.web_message = (text, caption)
        self.server.emit("/nl/orvane/message", "onDisplayMessageFromUser", "ss", [text, caption])

    def clear_web_message(self):
        self.web_message = None
        self.server.emit("/nl/orvane/message", "onClearMessageFromUser")

    def reboot(self):
        """What the system service announces before the machine restarts;
        the printer then starts again (and the launcher restarts the display,
        as the machine's restart does)."""
        self.server.emit("/nl/orvane/system", "onReboot")
        self.later(REBOOT_SECONDS, self.boot_printer)

    def boot_printer(self, write_motion_firmware=False):
        """The printer starting: "booting" while the hardware initialisation
        runs, writing the motion controller's firmware first when asked or
        when it is outdated. False while it starts already or prints."""
        if self.engine.is_active("HARDWARE_INITIALIZATION") or self.model.printer.get("state") == "printing":
            return False
        if write_motion_firmware:
            self.behaviour.motion_firmware_outdated = True
        self.system["boots"] += 1
        self.engine.start("HARDWARE_INITIALIZATION", origin="printer")
        return True

    def request_access(self, application, user):
        request = f"request-{next(self._request_numbers)}"
        self.access_requests[request] = {"application": application, "user": user, "answer": None}
        self.server.emit("/nl/orvane/interface/http/auth", "onNewAuthorizationRequest", "sss",
                         [application, user, request])
        return request


def _number(text):
    try:
        return max(float(text), 0.0)
    except (TypeError, ValueError):
        return 0.0
