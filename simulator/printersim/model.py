"""The machine behind the services: objects with properties, heaters that move
towards their targets, the print job, the current fault.

Everything changes only in `tick` (driven by the simulated clock) or through
an explicit call, so the state is easy to follow and to test.
"""

import math

from .bus import BusObject, Refused

AMBIENT = 22.0
HOTEND_COUNT = 2

# Temperatures (degrees Celsius) that the procedures heat to.
PROBE_TEMPERATURE = 150.0
STANDBY_TEMPERATURE = 100.0
RELEASE_TEMPERATURE = 50.0
BED_PRINT_TEMPERATURE = 60.0
# The highest settings the heaters take.
HOTEND_MAX_TEMPERATURE = 300.0
BED_MAX_TEMPERATURE = 120.0

NO_FAULT_LEVEL = 255

# What callers may set the tune settings to: percentages, and temperature
# offsets during a print in degrees Celsius.
SPEED_RANGE = (5, 500)
FLOW_RANGE = (1, 1000)
FAN_RANGE = (0, 100)
HOTEND_OFFSET_RANGE = (-50, 50)
BED_OFFSET_RANGE = (-30, 30)


class Heater:
    """A heater with a limited heating rate that slows near its target and
    cools exponentially towards the ambient temperature."""

    def __init__(self, heating_rate, cooling_time, temperature=AMBIENT):
        self.heating_rate = heating_rate
        self.cooling_time = cooling_time
        self.temperature = temperature
        self.target = 0.0
        self.cooling_offset = 0.0

    def step(self, seconds):
        goal = max(self.target - self.cooling_offset, AMBIENT) if self.target > 0 else AMBIENT
        if goal > self.temperature:
            slowdown = min(1.0, 0.25 + (goal - self.temperature) / 20.0)
            self.temperature = min(goal, self.temperature + self.heating_rate * slowdown * seconds)
        else:
            self.temperature = goal + (self.temperature - goal) * math.exp(-seconds / self.cooling_time)

    def at_target(self, tolerance=2.0):
        return self.target > 0 and abs(self.temperature - self.target) <= tolerance


class PropertyObject(BusObject):
    """A remote object with "getProperties", "setProperty" and "propertyChanged".

    `writable` maps the names that callers may set to the kind they must have
    ("number" or "text"); every other name is read-only for callers. `limits`
    maps numbers to the (lowest, highest) values callers may set.
    """

    def __init__(self, server, path, properties, writable=None, on_set=None, limits=None):
        super().__init__("nl.orvane.printer", path)
        self.server = server
        self.properties = dict(properties)
        self.writable = dict(writable or {})
        self.on_set = on_set or {}
        self.limits = dict(limits or {})
        self.method("getProperties", "", "a{sv}")(lambda: dict(self.properties))
        self.method("setProperty", "sv", "b")(self._set_from_bus)

    def get(self, name):
        return self.properties.get(name)

    def update(self, name, value):
        """Changes a property and tells the listeners when the value differs."""
        if self.properties.get(name) == value and type(self.properties.get(name)) is type(value):
            return
        self.properties[name] = value
        self.server.emit(self.path, "propertyChanged", "sv", [name, value])

    def set_from_outside(self, name, value):
        """Sets any property (control interface), keeping a number a number."""
        old = self.properties.get(name)
        if isinstance(old, float) and isinstance(value, (int, float)) and not isinstance(value, bool):
            value = float(value)
        self.update(name, value)
        if name in self.on_set:
            self.on_set[name](value)

    def _set_from_bus(self, name, variant):
        kind = self.writable.get(name)
        if kind is None:
            reason = f"{name} is read-only" if name in self.properties else f"no property {name}"
            raise Refused(reason, reply=False)
        value = variant.value
        if kind == "number":
            if variant.signature not in ("i", "u", "d", "n", "q", "y", "x", "t"):
                raise Refused(f"{name} takes a number, got {variant.signature}", reply=False)
            value = float(value) if isinstance(self.properties.get(name), float) else int(value)
            low, high = self.limits.get(name, (-math.inf, math.inf))
            if not low <= value <= high:
                raise Refused(f"{name} must lie between {low:g} and {high:g}", reply=False)
        elif kind == "text":
            if variant.signature != "s":
                raise Refused(f"{name} takes a text, got {variant.signature}", reply=False)
        self.update(name, value)
        if name in self.on_set:
            self.on_set[name](value)
        return True


class Slot:
    """One hot-end slot: its cartridge, its heater, the material in its feeder
    and the spool on the feeder's holder, whose tag the spool reader reads."""

    def __init__(self, index, cartridge, material_guid, material_guide=False):
        self.index = index
        self.cartridge = cartridge  # {"hotend_cartridge_id": ..., "serial": ...} or None
        self.heater = Heater(heating_rate=3.0, cooling_time=45.0)
        self.material_guid = material_guid
        self.spool = material_guid or None  # the guid on the tag of the spool on the holder, or None
        self.material_guide = material_guide  # the feeder takes its spool through a material guide


class Model:
    def __init__(self, server, catalogue):
        self.server = server
        self.catalogue = catalogue
        self.slots = [
            Slot(0, {"hotend_cartridge_id": "AA 0.4", "serial": "4A3C19F2000012AB"}, catalogue.default_guid("PLA"),
                 material_guide=True),
            Slot(1, {"hotend_cartridge_id": "BB 0.4", "serial": "4A3C19F2000031CD"}, catalogue.default_guid("PVA")),
        ]
        self.bed = Heater(heating_rate=0.8, cooling_time=300.0)
        self.level_data_known = True
        # Whether the pre-print check raises the level fault when the level is
        # unknown; without it the check waits until the plate is calibrated.
        self.level_check_fault = True
        # How often the printer levels the plate by itself, the stored XY
        # offsets between the Hotcarts (millimetres, as texts) and how far
        # the knob has moved the plate.
        self.level_correction_mode = "automatic"
        self.xy_offsets = {"X": "0.0", "Y": "0.0"}
        self.bed_position = 0.0
        self.fault = None  # (level, code, text, parameters)
        self.job = None
        self.previous_job = None

        self.printer = server.add(PropertyObject(server, "/nl/orvane/printer", {
            "state": "booting",
            "job_state": "none",
            "hotend_count": HOTEND_COUNT,
            "machine_type_name": "Orvane Dual",
            "feature_filament_flow_sensor": 1,
            "movement_speed_modifier": 100.0,
            "extrusion_amount_modifier": 100.0,
        }, writable={"movement_speed_modifier": "number", "extrusion_amount_modifier": "number"},
            limits={"movement_speed_modifier": SPEED_RANGE, "extrusion_amount_modifier": FLOW_RANGE}))
        self.bed_object = server.add(PropertyObject(server, "/nl/orvane/printer/bed", {
            "current_temperature": AMBIENT,
            "target_temperature": 0.0,
            "pre_tune_target_temperature": 0.0,
            "tune_offset_temperature": 0.0,
            "buildplate_type": "glass",
            "buildplate_types": ["glass", "aluminum"],
        }, writable={"pre_tune_target_temperature": "number", "tune_offset_temperature": "number",
                     "buildplate_type": "text"},
            on_set={"pre_tune_target_temperature": lambda value: self.refresh_targets(),
                    "tune_offset_temperature": lambda value: self.refresh_targets()},
            limits={"pre_tune_target_temperature": (0, BED_MAX_TEMPERATURE),
                    "tune_offset_temperature": BED_OFFSET_RANGE}))
        self.head_object = server.add(PropertyObject(server, "/nl/orvane/printer/head/0", {
            "cooling_fan_speed": 0.0,
        }, writable={"cooling_fan_speed": "number"}, limits={"cooling_fan_speed": FAN_RANGE}))
        self.slot_objects = []
        for slot in self.slots:
            self.slot_objects.append(server.add(PropertyObject(
                server, f"/nl/orvane/printer/head/0/slot/{slot.index}", {
                    "is_present": 1 if slot.cartridge else 0,
                    "current_temperature": AMBIENT,
                    "target_temperature": 0.0,
                    "pre_tune_target_temperature": 0.0,
                    "tune_offset_temperature": 0.0,
                    "material_guid": slot.material_guid,
                    "is_primed": 1,
                    "enable_flow_errors": 1,
                    "ignore_flow_errors_until": 0.0,
                }, writable={"pre_tune_target_temperature": "number", "tune_offset_temperature": "number",
                             "is_primed": "number", "enable_flow_errors": "number",
                             "ignore_flow_errors_until": "number"},
                on_set={"is_present": lambda value, slot=slot: self._presence_set(slot, value),
                        "pre_tune_target_temperature": lambda value: self.refresh_targets(),
                        "tune_offset_temperature": lambda value: self.refresh_targets(),
                        "material_guid": lambda value, slot=slot: setattr(slot, "material_guid", value)},
                limits={"pre_tune_target_temperature": (0, HOTEND_MAX_TEMPERATURE),
                        "tune_offset_temperature": HOTEND_OFFSET_RANGE})))

    # Objects by the names that the control interface uses.
    def objects(self):
        named = {"printer": self.printer, "bed": self.bed_object, "head": self.head_object}
        for index, slot_object in enumerate(self.slot_objects):
            named[f"slot{index}"] = slot_object
        return named

    # Heaters.
    def slot_target(self, index):
        slot_object = self.slot_objects[index]
        base = slot_object.get("pre_tune_target_temperature")
        return base + slot_object.get("tune_offset_temperature") if base > 0 else 0.0

    def set_slot_temperature(self, index, temperature):
        self.slot_objects[index].update("pre_tune_target_temperature", float(temperature))
        self.slot_objects[index].update("tune_offset_temperature", 0.0)
        self.refresh_targets()

    def set_bed_temperature(self, temperature):
        self.bed_object.update("pre_tune_target_temperature", float(temperature))
        self.bed_object.update("tune_offset_temperature", 0.0)
        self.refresh_targets()

    def refresh_targets(self):
        """The heaters' targets (and their properties) after a setting changed."""
        for index, slot in enumerate(self.slots):
            slot.heater.target = self.slot_target(index) if slot.cartridge else 0.0
            self.slot_objects[index].update("target_temperature", round(slot.heater.target, 1))
        self.bed.target = self.bed_target()
        self.bed_object.update("target_temperature", round(self.bed.target, 1))

    def bed_target(self):
        base = self.bed_object.get("pre_tune_target_temperature")
        return base + self.bed_object.get("tune_offset_temperature") if base > 0 else 0.0

    def slot_temperature(self, index):
        return self.slots[index].heater.temperature

    def material_temperature(self, index, purpose="print"):
        material = self.catalogue.by_guid(self.slots[index].material_guid)
        return float(material["temperatures"][purpose] if material else 200)

    # Cartridges.
    def _presence_set(self, slot, value):
        if not value:
            slot.cartridge = None
        elif slot.cartridge is None:
            slot.cartridge = {"hotend_cartridge_id": "AA 0.4", "serial": f"4A3C19F20000{slot.index:02d}EF"}

    def remove_cartridge(self, index):
        self.slots[index].cartridge = None
        self.slot_objects[index].update("is_present", 0)

    def insert_cartridge(self, index, identifier="AA 0.4"):
        self.slots[index].cartridge = {"hotend_cartridge_id": identifier, "serial": f"4A3C19F20000{index:02d}EF"}
        self.slot_objects[index].update("is_present", 1)

    def set_material(self, index, guid):
        self.slots[index].material_guid = guid
        self.slot_objects[index].update("material_guid", guid)

    # Faults.
    def raise_fault(self, level, code, text="", parameters=None):
        self.fault = (int(level), int(code), str(text), dict(parameters or {}))
        self.server.emit("/nl/orvane/printer", "onError", "iisa{sv}", list(self.fault))

    def clear_fault(self, level=None, code=None):
        """Clears the current fault; with a level and code only if they match."""
        if self.fault is None:
            return False
        if level is not None and (level, code) != self.fault[:2]:
            return False
        self.fault = None
        self.server.emit("/nl/orvane/printer", "onError", "iisa{sv}", [NO_FAULT_LEVEL, 0, "", {}])
        return True

    def current_fault(self):
        return self.fault or (NO_FAULT_LEVEL, 0, "", {})

    # The passing of time.
    def tick(self, seconds, publish=True):
        """Moves the machine on; temperatures are published only when asked,
        which keeps the change signals at the rate of a real printer."""
        fan = self.head_object.get("cooling_fan_speed")
        self.refresh_targets()
        for index, slot in enumerate(self.slots):
            slot.heater.cooling_offset = fan * 0.015
            slot.heater.step(seconds)
            if publish:
                self.slot_objects[index].update("current_temperature", round(slot.heater.temperature, 1))
        self.bed.step(seconds)
        if publish:
            self.bed_object.update("current_temperature", round(self.bed.temperature, 1))
        if self.job is not None and self.job.get("running") and self.printer.get("job_state") == "printing":
            speed = max(self.printer.get("movement_speed_modifier"), 1.0) / 100.0
            self.job["elapsed"] = min(self.job["duration"], self.job["elapsed"] + seconds * speed)

    def job_progress(self):
        if self.job is None or self.job["duration"] <= 0:
            return 0.0
        return self.job["elapsed"] / self.job["duration"]

    def job_time_remaining(self):
        if self.job is None:
            return 0.0
        speed = max(self.printer.get("movement_speed_modifier"), 1.0) / 100.0
        return max(0.0, (self.job["duration"] - self.job["elapsed"]) / speed)
