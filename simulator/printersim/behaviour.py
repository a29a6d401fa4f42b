"""What the procedure tables' named actions, conditions and progress
functions do to the model. Each gets the running procedure first and the
words written after its name in the table."""

import gzip
import json
import math
import os
import time
import urllib.parse
import zlib

from . import devices
from .diagnostics import DiagnosticsBehaviour
from .setup import SetupBehaviour
from .model import BED_PRINT_TEMPERATURE, PROBE_TEMPERATURE, RELEASE_TEMPERATURE, STANDBY_TEMPERATURE

COOL_TEMPERATURE = 80.0
# The build plate temperature at which the glass plate may be taken off.
SAFE_BED_TEMPERATURE = 40.0
CLEANING_TEMPERATURE = 250.0
# The farthest one move of the build plate by the knob goes (millimetres).
MAXIMUM_BED_MOVE = 5.0
LEVEL_UNKNOWN_FAULT = (4, 15)
MATERIAL_MISMATCH_FAULT = (4, 25)
NO_FLOW_FAULT = (4, 14)
# A cartridge profile file larger than this is not a profile.
MAXIMUM_PROFILE_BYTES = 64 * 1024
# The manual levelling that a print's pre-print check may wait for.
LEVELLING_BEFORE_PRINT = "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD"

# Cartridge families and the materials they take: support cartridges only
# support materials, build cartridges anything but the water-soluble one.
SUPPORT_MATERIALS = {"PVA", "Breakaway"}
CARTRIDGE_TAKES = {"BB": lambda material: material in SUPPORT_MATERIALS, "AA": lambda material: material != "PVA"}


class Behaviour(DiagnosticsBehaviour, SetupBehaviour):
    def __init__(self, model, clock, drives):
        self.model = model
        self.clock = clock
        self.drives = drives
        self.engine = None  # set by the engine
        self.reprint_requested = False
        # The motion controller's firmware is written at the next start-up when set.
        self.motion_firmware_outdated = False

    @staticmethod
    def allowed_beside(key):
        """Exclusive procedures that may run while the given one is running."""
        return {"PRINT"} if key in ("CHANGE_MATERIAL_WIZARD", LEVELLING_BEFORE_PRINT) else set()

    # Helpers.
    def _slot(self, run, index=None):
        return int(run.parameters.get("hotend_nr", 0) if index is None else index)

    def _job_slots(self):
        job = self.model.job
        return job["slots"] if job else [0]

    def _print_run(self):
        return self.engine.runs.get("PRINT")

    def _heating_progress(self, run, temperature, target):
        start = run.flags.setdefault(("start", run.step.name), temperature)
        if target <= start + 0.5:
            return 1.0 if temperature >= target - 2.0 else 0.0
        return (temperature - start) / (target - start)

    def _cooling_progress(self, run, temperature, goal):
        start = run.flags.setdefault(("start", run.step.name), temperature)
        if start <= goal:
            return 1.0
        return (start - temperature) / (start - goal)

    # Conditions.
    def condition_printer_idle(self, run):
        return self.model.printer.get("state") == "idle"

    def condition_job_available(self, run):
        if run.parameters.get("reprint") == "True":
            return self.model.previous_job is not None
        # A file whose header cannot be read (damaged) is no job either.
        return read_header(self.drives.host_path_of_url(run.parameters.get("url", ""))) is not None

    def condition_print_aborted(self, run):
        return run.flags.get("aborted", False)

    def condition_previous_job_known(self, run):
        printing = self._print_run()
        return self.model.previous_job is not None or (printing is not None and "job" in printing.flags)

    def condition_job_complete(self, run):
        return self.model.job is not None and self.model.job["elapsed"] >= self.model.job["duration"]

    def condition_print_running(self, run):
        printing = self._print_run()
        return (printing is not None and printing.step is not None and printing.step.name == "PRINTING"
                and self.model.printer.get("job_state") == "printing")

    def condition_print_paused(self, run):
        return self._print_run() is not None and self.model.printer.get("job_state") == "paused"

    def condition_idle_or_level_check(self, run):
        """The manual levelling runs on an idle printer, or for a print whose
        pre-print check waits for the build plate's level."""
        if self.condition_printer_idle(run):
            return True
        check = self.engine.runs.get("PRE_PRINT_SETUP")
        return (check is not None and check.step is not None and check.step.name == "CHECK"
                and check.metadata.get("wait_reason") == "MANUAL_BED_LEVEL_UNKNOWN")

    def condition_level_data_settled(self, run):
        if self.model.level_data_known:
            # A levelling started for this print ends before the print goes on.
            return not self.engine.is_active(LEVELLING_BEFORE_PRINT)
        return run.flags.get("level_fault_raised") and self.model.fault is None

    def condition_job_hotends_at_target(self, run):
        return all(self.model.slots[index].heater.at_target() for index in self._job_slots())

    def condition_bed_at_target(self, run):
        return self.model.bed.at_target()

    def condition_hotends_cool(self, run):
        return all(slot.heater.temperature <= COOL_TEMPERATURE for slot in self.model.slots)

    def condition_valid_hotend(self, run):
        try:
            index = int(run.parameters.get("hotend_nr", ""))
        except ValueError:
            return False
        return 0 <= index < len(self.model.slots)

    def condition_slot_has_cartridge(self, run, index=None):
        return self.model.slots[self._slot(run, index)].cartridge is not None

    def condition_slot_has_material(self, run):
        return bool(self.model.slots[self._slot(run)].material_guid)

    def condition_slot_has_material_guide(self, run):
        return self.model.slots[self._slot(run)].material_guide

    def condition_had_material(self, run):
        return run.flags.get("had_material", False)

    def condition_slot_at_target(self, run):
        return self.model.slots[self._slot(run)].heater.at_target()

    def condition_slot_cool(self, run):
        return self.model.slot_temperature(self._slot(run)) <= COOL_TEMPERATURE

    def condition_slot_released(self, run):
        return self.model.slot_temperature(self._slot(run)) <= RELEASE_TEMPERATURE

    def condition_known_material_message(self, run):
        parts = run.last_message.split(":")
        return len(parts) == 3 and self.model.catalogue.by_guid(parts[1]) is not None

    def condition_material_selected(self, run):
        return bool(run.metadata.get("selected_material"))

    def condition_cartridge_suits_material(self, run):
        slot = self.model.slots[self._slot(run)]
        material = self.model.catalogue.by_guid(slot.material_guid)
        if slot.cartridge is None or material is None:
            return True
        takes = CARTRIDGE_TAKES.get(slot.cartridge["hotend_cartridge_id"].split()[0])
        return takes is None or takes(material["material"])

    def condition_valid_move(self, run):
        try:
            target = float(run.parameters["target"])
            speed = float(run.parameters["speed"])
        except ValueError:
            return False
        return speed > 0 and abs(target) <= 1000

    def condition_move_done(self, run):
        return self.clock.now() - run.entered >= run.flags["move_seconds"]

    # Progress.
    def progress_time(self, run):
        return (self.clock.now() - run.entered) / run.step.duration

    def progress_time_for(self, run, seconds):
        return (self.clock.now() - run.entered) / float(seconds)

    def progress_print(self, run):
        return {"progress": self.model.job_progress(), "time_remaining": self.model.job_time_remaining()}

    def progress_job_hotend_heating(self, run):
        slots = self._job_slots()
        return min(self._heating_progress(run, self.model.slots[index].heater.temperature,
                                          self.model.slots[index].heater.target or 1.0) for index in slots)

    def progress_bed_heating(self, run):
        return self._heating_progress(run, self.model.bed.temperature, self.model.bed.target or 1.0)

    def progress_hotend_cooling(self, run):
        hottest = max(slot.heater.temperature for slot in self.model.slots)
        return self._cooling_progress(run, hottest, COOL_TEMPERATURE)

    def progress_slot_heating(self, run):
        heater = self.model.slots[self._slot(run)].heater
        return self._heating_progress(run, heater.temperature, heater.target or 1.0)

    def progress_slot_cooling(self, run):
        goal = RELEASE_TEMPERATURE if run.step.name == "COOLDOWN_WAIT" else COOL_TEMPERATURE
        return self._cooling_progress(run, self.model.slot_temperature(self._slot(run)), goal)

    def progress_move(self, run):
        return (self.clock.now() - run.entered) / max(run.flags["move_seconds"], 0.001)

    # Actions: properties and heaters.
    def action_set_property(self, run, name, prop, value):
        self.model.objects()[name].update(prop, value)

    def action_heat_job_hotends(self, run, purpose):
        for index in self._job_slots():
            temperature = PROBE_TEMPERATURE if purpose == "probe" else self.model.material_temperature(index)
            self.model.set_slot_temperature(index, temperature)

    def action_heat_bed(self, run):
        self.model.set_bed_temperature(BED_PRINT_TEMPERATURE)

    def action_bed_off(self, run):
        self.model.set_bed_temperature(0)

    def action_hotends_off(self, run):
        for index in range(len(self.model.slots)):
            self.model.set_slot_temperature(index, 0)

    def action_heat_slot(self, run, purpose):
        index = self._slot(run)
        guid = run.metadata.get("selected_material") if purpose == "load" else None
        material = self.model.catalogue.by_guid(guid or self.model.slots[index].material_guid)
        temperature = material["temperatures"][purpose] if material else 200
        self.model.set_slot_temperature(index, temperature)

    def action_slot_off(self, run):
        if not self.condition_print_paused(run) and not self.condition_print_running(run):
            self.model.set_slot_temperature(self._slot(run), 0)

    def action_set_hotend_temperature(self, run):
        index = self._slot(run)
        target = run.parameters.get("target", "")
        if target == "printing_temperature":
            self.model.set_slot_temperature(index, self.model.material_temperature(index))
        else:
            try:
                self.model.set_slot_temperature(index, float(target))
            except ValueError:
                pass

    # Actions: the print job.
    def action_parse_header(self, run):
        url = run.parameters["url"]
        run.metadata["url"] = url
        path = self.drives.host_path_of_url(url)
        header = read_header(path) if path else None
        if header is None:
            run.metadata["error"] = "cannot read the print file"
            return
        run.metadata.update(header_metadata(header))

    def action_load_job(self, run):
        model = self.model
        if run.parameters.get("reprint") == "True":
            job = dict(model.previous_job)
        else:
            url = run.parameters["url"]
            header = read_header(self.drives.host_path_of_url(url)) or {}
            name = urllib.parse.unquote(url.rsplit("/", 1)[-1])
            for ending in (".gcode.gz", ".gcode"):
                if name.lower().endswith(ending):
                    name = name[:-len(ending)]
            job = {"name": header.get("NAME", name), "url": url, "header": header,
                   "origin": run.parameters.get("origin", "WEB_API"),
                   "origin_user": run.parameters.get("origin_user"),
                   "origin_application": run.parameters.get("origin_application")}
            metadata = header_metadata(header)
            job["duration"] = metadata.get("time", 600.0)
            job["slots"] = [index for index in range(len(model.slots))
                            if metadata.get(f"material_{index}", 0) != 0] or [0]
        job.update(elapsed=0.0, running=False)
        model.job = job
        run.flags["job"] = job
        metadata = header_metadata(job["header"])
        metadata.update(jobname=job["name"], origin=job["origin"], aborted=0, result="",
                        progress=0.0, time_remaining=job["duration"],
                        has_previous_job=int(model.previous_job is not None),
                        previous_job_name=model.previous_job["name"] if model.previous_job else "")
        for key in ("origin_user", "origin_application"):
            if job.get(key):
                metadata[key] = job[key]
        run.metadata.update(metadata)

    def action_begin_printing(self, run):
        self.model.job["running"] = True
        self.model.head_object.update("cooling_fan_speed", 100.0)

    def action_end_printing(self, run):
        job = self.model.job
        job["running"] = False
        self.model.head_object.update("cooling_fan_speed", 0.0)
        self.model.set_bed_temperature(0)
        run.metadata["result"] = "Aborted" if run.flags.get("aborted") else "Finished"

    def action_mark_aborted(self, run):
        run.flags["aborted"] = True
        run.metadata["aborted"] = 1

    def action_store_previous_job(self, run):
        job = run.flags.get("job")
        if job is not None:
            self.model.previous_job = job
            run.metadata.update(has_previous_job=1, previous_job_name=job["name"])
        self.model.job = None
        self.action_hotends_off(run)
        self.model.set_bed_temperature(0)

    def action_name_previous_job(self, run):
        printing = self._print_run()
        job = printing.flags["job"] if printing is not None and "job" in printing.flags else self.model.previous_job
        run.metadata["jobname"] = job["name"]

    def action_choose_reprint(self, run):
        self.reprint_requested = True

    def action_reprint_if_chosen(self, run):
        """The new print starts once the aborted one (which asked) has ended."""
        if run.parent is not None or not self.reprint_requested:
            return
        self.reprint_requested = False
        self.engine.start("PRINT", {"reprint": "True"}, origin="printer")

    def action_pause_job(self, run):
        self.model.printer.update("job_state", "paused")
        for index in self._job_slots():
            self.model.set_slot_temperature(index, STANDBY_TEMPERATURE)

    def action_pause_for_change(self, run):
        run.flags["paused_print"] = True
        self.model.printer.update("job_state", "pausing")

    def action_resume_after_change(self, run):
        self.model.printer.update("job_state", "resuming")
        self.action_heat_job_hotends(run, "print")
        index = self._slot(run)
        self.model.set_slot_temperature(index, self.model.material_temperature(index))

    def action_resume_job(self, run):
        run.flags["paused_print"] = False
        self.action_heat_job_hotends(run, "print")
        self.model.printer.update("job_state", "printing")

    # The flow sensors.
    def flow_stopped(self, index):
        """The flow sensor of a feeder sees its material stop. While the print
        uses that feeder the printer pauses it and raises the material fault,
        unless the slot's flow errors are off or ignored until a later moment
        (seconds since the epoch). Returns what happened."""
        slot = self.model.slot_objects[index]
        if not self.condition_print_running(None) or index not in self._job_slots():
            return "no running print uses this feeder"
        if not slot.get("enable_flow_errors"):
            return "flow errors are off"
        if slot.get("ignore_flow_errors_until") > time.time():
            return "flow errors are ignored for now"
        self.engine.start("PAUSE_PRINT", origin="printer")
        self.model.raise_fault(*NO_FLOW_FAULT, "no material flow", {})
        return "paused"

    # Actions: build plate levelling before a print.
    def action_check_level_data(self, run):
        if not self.model.level_data_known:
            run.metadata["wait_reason"] = "MANUAL_BED_LEVEL_UNKNOWN"
            if not self.model.level_check_fault:
                return
            run.flags["level_fault_raised"] = True
            self.model.raise_fault(*LEVEL_UNKNOWN_FAULT, "Build plate level data missing for these cartridges",
                                   {"display_hotend_nr": 1})

    def action_forget_wait_reason(self, run):
        run.metadata.pop("wait_reason", None)
        if self.model.fault is not None and self.model.fault[:2] == LEVEL_UNKNOWN_FAULT:
            self.model.clear_fault()

    def action_store_level_data(self, run):
        self.model.level_data_known = True

    # Actions: material.
    def action_begin_material_change(self, run):
        index = self._slot(run)
        run.flags["had_material"] = bool(self.model.slots[index].material_guid)
        run.metadata.update(display_hotend_nr=index + 1, show_wait_for_rfid_tag=0,
                            expected_material=run.parameters.get("expected_material", "None"))

    def action_end_material_change(self, run):
        if run.flags.get("paused_print") and self.condition_print_paused(run):
            self.action_resume_job(run)

    def action_abort(self, run):
        self.action_slot_off(run)

    def action_await_material(self, run):
        """The spool reader reads the spool already on the holder, if it has a tag."""
        run.metadata.update(show_wait_for_rfid_tag=1, selected_material="", material_source="")
        guid = self.readable_spool(self._slot(run))
        if guid is not None:
            self.choose_material(run, guid, "RFID")

    def readable_spool(self, index):
        """The material on the tag of the spool on the feeder's holder; None
        without a spool, or for a spool without a tag (the generic ones)."""
        record = self.model.catalogue.by_guid(self.model.slots[index].spool)
        return record["guid"] if record is not None and not record["manual"] else None

    def action_take_spool_away(self, run):
        self.model.slots[self._slot(run)].spool = None

    def lose_tag(self, run):
        """The spool whose tag made the selection was taken off the holder."""
        if run.metadata.get("material_source") == "RFID":
            self.action_reset_selection(run)
            run.metadata["show_wait_for_rfid_tag"] = 1

    def action_stop_waiting_for_tag(self, run):
        run.metadata["show_wait_for_rfid_tag"] = 0

    def action_select_material(self, run):
        _, guid, source = run.last_message.split(":")
        self.choose_material(run, guid, source)
        self._check_material_against_print(run, guid)

    def _check_material_against_print(self, run, guid):
        """During a paused print the new material must be the one the print uses."""
        printing = self._print_run()
        if printing is None or not self.condition_print_paused(run):
            return
        index = self._slot(run)
        wanted = printing.metadata.get(f"gcode_material_type_{index}")
        chosen = self.model.catalogue.by_guid(guid)["material"]
        if wanted and wanted != chosen:
            self.model.raise_fault(*MATERIAL_MISMATCH_FAULT, "material does not match the print",
                                   {"display_hotend_nr": index + 1, "material_type_selected": chosen,
                                    "material_type_print": wanted})

    def choose_material(self, run, guid, source):
        material = self.model.catalogue.by_guid(guid)
        run.metadata.update(selected_material=guid, material_source=source, name=material["material"],
                            color=material["color"], show_wait_for_rfid_tag=0)

    def action_reset_selection(self, run):
        run.metadata.update(selected_material="", material_source="")
        for key in ("name", "color"):
            run.metadata.pop(key, None)

    def action_take_out_material(self, run):
        self.model.set_material(self._slot(run), "")

    def action_put_in_selected_material(self, run):
        slot = self.model.slots[self._slot(run)]
        self.model.set_material(slot.index, run.metadata.get("selected_material", ""))
        if slot.spool is None:
            # The spool the user chose by hand went onto the holder.
            slot.spool = slot.material_guid or None

    def action_set_selected_material(self, run):
        if run.metadata.get("selected_material"):
            self.model.set_material(self._slot(run), run.metadata["selected_material"])

    # Actions: cartridges.
    def action_begin_cartridge_change(self, run):
        index = self._slot(run)
        cartridge = self.model.slots[index].cartridge
        run.flags["had_material"] = bool(self.model.slots[index].material_guid)
        run.metadata.update(display_hotend_nr=index + 1, detected="None",
                            expected=cartridge["hotend_cartridge_id"] if cartridge else "None")

    def action_remove_cartridge(self, run):
        self.model.remove_cartridge(self._slot(run))

    def action_insert_cartridge(self, run):
        expected = run.metadata.get("expected", "None")
        self.model.insert_cartridge(self._slot(run), expected if expected != "None" else "AA 0.4")

    def action_detect_cartridge(self, run):
        cartridge = self.model.slots[self._slot(run)].cartridge
        run.metadata["detected"] = cartridge["hotend_cartridge_id"] if cartridge else "None"

    # Actions: moving material by hand.
    def action_begin_move(self, run, index):
        target = float(run.parameters["target"])
        speed = float(run.parameters["speed"])
        run.flags["move_seconds"] = abs(target) / speed
        run.metadata.update(target=target, speed=speed)

    # Programming Hotcarts at the factory: the message names a profile file.
    def _profile(self, name):
        """The profile in the named file of the profile folder, or None when
        the name is not that of a profile file or the file holds no profile."""
        if not name or "/" in name or name.startswith(".") or not name.upper().endswith(".JSON"):
            return None
        path = os.path.join(self.drives.sysroot, devices.HOTCART_PROFILES, name)
        try:
            if not os.path.isfile(path) or os.path.getsize(path) > MAXIMUM_PROFILE_BYTES:
                return None
            with open(path, "rb") as file:
                profile = json.loads(file.read().decode("utf-8"))
        except (OSError, ValueError):
            return None
        if not isinstance(profile, dict) or not isinstance(profile.get("type"), str):
            return None
        size = profile.get("nozzle_size")
        if isinstance(size, bool) or not isinstance(size, (int, float)) or not 0 < size < 10:
            return None
        return profile

    def condition_valid_profile(self, run):
        return self._profile(run.last_message) is not None

    def action_program_hotcarts(self, run):
        profile = self._profile(run.last_message)
        identifier = f"{profile['type']} {profile['nozzle_size']:g}"
        programmed = 0
        for slot in self.model.slots:
            if slot.cartridge is not None:
                slot.cartridge["hotend_cartridge_id"] = identifier
                programmed += 1
        run.metadata.update(profile=run.last_message, hotend_cartridge_id=identifier, programmed=programmed)

    # Calibrations and cleaning.
    def condition_bed_safe(self, run):
        return self.model.bed.temperature <= SAFE_BED_TEMPERATURE

    def progress_bed_cooling(self, run):
        return self._cooling_progress(run, self.model.bed.temperature, SAFE_BED_TEMPERATURE)

    def condition_valid_xy_offset_input(self, run):
        return _xy_offset(run.last_message) is not None

    def action_store_xy_offset(self, run):
        offset = _xy_offset(run.last_message)
        self.model.xy_offsets[run.metadata.get("axis", "X")] = f"{offset:.1f}"

    def condition_valid_bed_move(self, run):
        try:
            return abs(float(run.parameters.get("target", ""))) <= MAXIMUM_BED_MOVE
        except ValueError:
            return False

    def action_begin_bed_move(self, run):
        target = float(run.parameters["target"])
        run.metadata["target"] = target
        self.model.bed_position += target

    def action_set_level_correction_mode(self, run, mode):
        self.model.level_correction_mode = mode.replace("_", " ")
        self.publish_level_correction_mode()

    def action_publish_level_correction_mode(self, run):
        self.publish_level_correction_mode()

    def publish_level_correction_mode(self):
        """The mode in force, where the panel reads it: the metadata of the
        levelling, also while it does not run."""
        self.engine.metadata.setdefault("ALIGN_Z_AXIS", {})["current"] = self.model.level_correction_mode

    def action_choose_cleaning_slot(self, run, index):
        run.parameters["hotend_nr"] = index
        run.metadata["display_hotend_nr"] = int(index) + 1

    def action_heat_for_cleaning(self, run):
        self.model.set_slot_temperature(self._slot(run), CLEANING_TEMPERATURE)


def _xy_offset(message):
    """The offset of a "USER_INPUT <offset>" message when it is one of the
    half millimetres from -20 to +20, else None."""
    prefix = "USER_INPUT "
    if not message.startswith(prefix):
        return None
    try:
        offset = float(message[len(prefix):])
    except ValueError:
        return None
    if not math.isfinite(offset) or abs(offset) > 20.0 or offset * 2 != round(offset * 2):
        return None
    return offset


def read_header(path):
    """The header of a print file: the "KEY:value" lines of its leading
    ";TAVIR." comments; None when the file cannot be read."""
    if path is None:
        return None
    try:
        opener = gzip.open if path.lower().endswith(".gz") else open
        header = {}
        with opener(path, "rt", encoding="utf-8", errors="replace") as file:
            for _, line in zip(range(64), file):
                if line.startswith(";TAVIR."):
                    key, _, value = line[len(";TAVIR."):].strip().partition(":")
                    header[key] = value
    except (OSError, EOFError, zlib.error):
        return None
    return header


def header_metadata(header):
    """Print time (seconds) and material use per extruder (millimetres,
    -1.0 when the file does not say) as the printer reports them."""
    metadata = {}
    try:
        metadata["time"] = float(header["PRINT.TIME"])
    except (KeyError, ValueError):
        pass
    for index in range(2):
        value = header.get(f"EXTRUDER.{index}.LENGTH_MM")
        if value is None:
            continue
        try:
            metadata[f"material_{index}"] = float(value)
        except ValueError:
            metadata[f"material_{index}"] = -1.0
        material = header.get(f"EXTRUDER.{index}.MATERIAL")
        if material:
            metadata[f"gcode_material_type_{index}"] = material
    return metadata
