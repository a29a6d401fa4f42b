"""The procedure engine and its tables, on a model driven by a hand-moved clock."""

import json
import os

import pytest

from printersim import devices
from printersim.behaviour import Behaviour
from printersim.catalogue import Catalogue
from printersim.clock import SimClock
from printersim.engine import Engine, check
from printersim.model import Model
from printersim.tables import PROCEDURES

# The procedure keys that the printing, material and hot-end screens use.
KEYS_IN_USE = ("PARSE_HEADER", "PRINT", "PRE_PRINT_SETUP", "ALIGN_Z_AXIS", "DEPRIME", "PAUSE_PRINT", "RESUME_PRINT",
               "REPRINT_AFTER_ABORT", "SET_HOTEND_TEMPERATURE_WAIT", "SET_BED_TEMPERATURE_WAIT", "HARDWARE_INITIALIZATION", "CHANGE_MATERIAL_WIZARD", "LOAD_MATERIAL_WIZARD",
               "UNLOAD_MATERIAL_WIZARD", "SELECT_MATERIAL_WIZARD", "CHANGE_HOTEND_WIZARD", "LOAD_HOTEND_WIZARD",
               "UNLOAD_HOTEND_WIZARD", "CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY", "SET_HOTEND_TEMPERATURE",
               "MOVE_MATERIAL_0", "MOVE_MATERIAL_1", "HOME_HEAD", "HOME_BED", "RAISE_BED",
               "GET_ENDSTOP_STATES", "PT100_HEATER_TEST", "TEST_XY_MOTION_SKIPS", "TEST_SWITCH_UP", "TEST_SWITCH_DOWN",
               "TEST_SWITCH_UP_AND_DOWN", "TEST_EXTRUSION", "GET_CAPACITIVE_SENSOR_NOISE",
               "PROGRAM_HOTCARTS_PROCEDURE")


class FakeServer:
    """Stands in for the bus: keeps the signals instead of sending them."""

    def __init__(self):
        self.signals = []

    def add(self, bus_object):
        return bus_object

    def emit(self, path, member, signature="", body=(), interface="nl.orvane"):
        self.signals.append((member, list(body)))


class Machine:
    def __init__(self, folder):
        self.now = 0.0
        self.clock = SimClock(real=lambda: self.now)
        self.server = FakeServer()
        self.model = Model(self.server, Catalogue())
        devices.create_tree(str(folder))
        self.drives = devices.Drives(str(folder), self.server)
        self.drives.insert("usb0")
        self.engine = Engine(PROCEDURES, Behaviour(self.model, self.clock, self.drives), self.clock,
                             lambda member, signature, body: self.server.emit("/", member, signature, body))
        self.model.printer.update("state", "idle")
        self.server.signals.clear()

    def advance(self, seconds, step=1.0):
        for _ in range(int(seconds / step)):
            self.now += step
            self.model.tick(step)
            self.engine.tick()

    def run_until(self, key, step_name, answers=None, limit=2000):
        """Lets time pass until the procedure reaches the step, answering the
        steps named in `answers` with their message on the way."""
        for _ in range(limit):
            current = self.engine.current_step(key)
            if current == step_name:
                return
            if answers and current in answers:
                assert self.engine.message(key, answers[current])[0]
                continue
            self.advance(1.0)
        raise AssertionError(f"{key} never reached {step_name}; active: {self.engine.active()}")

    def steps(self, key):
        return [body[1] for member, body in self.server.signals
                if member in ("onProcedureStart", "onProcedureNextStep") and body[0] == key]

    def changes(self, name):
        return [body[1] for member, body in self.server.signals if member == "propertyChanged" and body[0] == name]


@pytest.fixture
def machine(tmp_path):
    return Machine(tmp_path)


def test_every_name_in_the_tables_exists(machine):
    assert check(PROCEDURES, machine.engine.behaviour) == []


def test_every_key_in_use_is_served():
    served = {procedure.key for procedure in PROCEDURES}
    assert [key for key in KEYS_IN_USE if key not in served] == []


TO_SELECTION = {"WAIT_FOR_USER_TO_REMOVE_MATERIAL": "DONE", "WAIT_FOR_USER_TO_PLACE_MATERIAL": "DONE",
                "WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE": "DONE"}
CUBE = {"url": "file:///media/usb0/calibration_cube.gcode"}


@pytest.mark.parametrize("key, parameters, answers, step, message", [
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"}, {}, "WAIT_FOR_USER_TO_REMOVE_MATERIAL", "CONFIRM"),
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"}, TO_SELECTION, "USER_SELECT_MATERIAL", "CONFIRM"),
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"}, TO_SELECTION, "USER_SELECT_MATERIAL",
     "SELECT_MATERIAL:nonsense:USER"),
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"}, TO_SELECTION, "USER_SELECT_MATERIAL", "SELECT_MATERIAL"),
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"}, TO_SELECTION, "USER_SELECT_MATERIAL", "DONE"),
    ("CHANGE_HOTEND_WIZARD", {"hotend_nr": "1"}, {}, "WAIT_FOR_FAN_BRACKET_OPEN", "CLOSED"),
    ("PRINT", CUBE, {}, "PRINTING", "PRINTER_CLEANED"),
    ("PRINT", CUBE, {}, "PRINTING", ""),
    ("PRINT", CUBE, {}, "PRINTING", "abort"),
])
def test_a_message_the_step_does_not_accept_changes_nothing(machine, key, parameters, answers, step, message):
    assert machine.engine.start(key, parameters)[0]
    machine.run_until(key, step, answers)
    metadata = machine.engine.metadata_of(key)
    signals = len(machine.server.signals)
    accepted, reason = machine.engine.message(key, message)
    assert not accepted and reason
    assert machine.engine.current_step(key) == step
    assert machine.engine.metadata_of(key) == metadata
    assert machine.server.signals[signals:] == []


def test_changing_material_swaps_the_feeder_material(machine):
    catalogue = machine.model.catalogue
    abs_guid = catalogue.default_guid("ABS")
    assert machine.engine.start("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"})[0]
    machine.run_until("CHANGE_MATERIAL_WIZARD", "WAIT_FOR_USER_TO_REMOVE_MATERIAL")
    assert machine.model.slots[0].material_guid == ""
    machine.engine.message("CHANGE_MATERIAL_WIZARD", "DONE")
    machine.engine.message("CHANGE_MATERIAL_WIZARD", "DONE")
    metadata = machine.engine.metadata_of("CHANGE_MATERIAL_WIZARD")
    assert (metadata["show_wait_for_rfid_tag"], metadata["display_hotend_nr"]) == (1, 1)
    assert machine.engine.message("CHANGE_MATERIAL_WIZARD", "SELECT_MANUALLY")[0]
    assert machine.engine.message("CHANGE_MATERIAL_WIZARD", f"SELECT_MATERIAL:{abs_guid}:USER")[0]
    metadata = machine.engine.metadata_of("CHANGE_MATERIAL_WIZARD")
    assert (metadata["selected_material"], metadata["material_source"], metadata["name"], metadata["color"]) \
        == (abs_guid, "USER", "ABS", "Black")
    assert machine.engine.message("CHANGE_MATERIAL_WIZARD", "RESET_SELECTED")[0]
    assert not machine.engine.message("CHANGE_MATERIAL_WIZARD", "CONFIRM")[0]
    machine.engine.message("CHANGE_MATERIAL_WIZARD", f"SELECT_MATERIAL:{abs_guid}:USER")
    assert machine.engine.message("CHANGE_MATERIAL_WIZARD", "CONFIRM")[0]
    machine.run_until("CHANGE_MATERIAL_WIZARD", "WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND")
    assert machine.model.slot_target(0) == 245.0  # the load temperature of ABS
    machine.engine.message("CHANGE_MATERIAL_WIZARD", "DONE")
    machine.advance(300)
    assert not machine.engine.is_active("CHANGE_MATERIAL_WIZARD")
    assert machine.steps("CHANGE_MATERIAL_WIZARD") == [
        "HOME_HEAD", "HEATUP_WAIT", "REVERSE_MATERIAL_B", "WAIT_FOR_USER_TO_REMOVE_MATERIAL",
        "WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE", "USER_SELECT_MATERIAL", "HEATUP_TO_NEW_MATERIAL_WAIT",
        "FORWARD_MATERIAL", "WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND", "DEPRIME"]
    assert machine.model.slots[0].material_guid == abs_guid
    assert machine.changes("material_guid") == ["", abs_guid]


def test_unloading_an_empty_feeder_skips_the_material_steps(machine):
    machine.model.set_material(0, "")
    machine.engine.start("UNLOAD_MATERIAL_WIZARD", {"hotend_nr": "0"})
    machine.advance(200)
    assert machine.steps("UNLOAD_MATERIAL_WIZARD") == ["HOME_HEAD", "DEPRIME"]
    assert not machine.engine.is_active("UNLOAD_MATERIAL_WIZARD")


@pytest.mark.parametrize("key, parameters, reason", [
    ("CHANGE_MATERIAL_WIZARD", {}, "needs the parameters hotend_nr"),
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "2"}, "valid_hotend does not hold"),
    ("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "one"}, "valid_hotend does not hold"),
    ("LOAD_HOTEND_WIZARD", {"hotend_nr": "0"}, "!slot_has_cartridge does not hold"),
    ("PRINT", {"url": "file:///media/usb0/missing.gcode"}, "job_available does not hold"),
    ("PRINT", {"reprint": "True"}, "job_available does not hold"),
    ("PAUSE_PRINT", {}, "print_running does not hold"),
    ("REPRINT_AFTER_ABORT", {}, "previous_job_known does not hold"),
    ("MOVE_MATERIAL_0", {"target": "x", "speed": "10.000000"}, "valid_move does not hold"),
    ("BREW_TEA", {}, "unknown procedure BREW_TEA"),
    ("PT100_HEATER_TEST", {"target": "hot", "heating_time": "10", "settling_time": "4"},
     "valid_heater_test does not hold"),
    ("PT100_HEATER_TEST", {"target": "100"}, "needs the parameters heating_time, settling_time"),
    ("TEST_EXTRUSION", {"hotend_nr": "2"}, "valid_hotend does not hold"),
])
def test_starts_that_cannot_work_are_refused(machine, key, parameters, reason):
    started, why = machine.engine.start(key, parameters)
    assert not started and reason in why
    assert machine.engine.active() == [] and machine.server.signals == []


def test_one_exclusive_procedure_at_a_time_but_a_material_change_during_a_print(machine):
    machine.engine.start("UNLOAD_MATERIAL_WIZARD", {"hotend_nr": "1"})
    assert "cannot start while UNLOAD_MATERIAL_WIZARD runs" in machine.engine.start(
        "CHANGE_HOTEND_WIZARD", {"hotend_nr": "0"})[1]
    machine.engine.cancel("UNLOAD_MATERIAL_WIZARD")
    machine.engine.start("PRINT", {"url": "file:///media/usb0/calibration_cube.gcode"})
    machine.run_until("PRINT", "PRINTING")
    assert not machine.engine.start("LOAD_MATERIAL_WIZARD", {"hotend_nr": "0"})[0]
    assert machine.engine.start("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"})[0]
    assert machine.engine.current_step("CHANGE_MATERIAL_WIZARD") == "PAUSE_BEFORE_CHANGE_MATERIAL"
    machine.run_until("CHANGE_MATERIAL_WIZARD", "WAIT_FOR_USER_TO_REMOVE_MATERIAL")
    progress = machine.model.job_progress()
    machine.advance(60)
    assert machine.model.job_progress() == progress  # paused
    for message in ("DONE", "DONE", f"SELECT_MATERIAL:{machine.model.catalogue.default_guid('PLA')}:USER", "CONFIRM"):
        assert machine.engine.message("CHANGE_MATERIAL_WIZARD", message)[0]
    machine.run_until("CHANGE_MATERIAL_WIZARD", "WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND")
    machine.engine.message("CHANGE_MATERIAL_WIZARD", "DONE")
    machine.advance(200)
    assert machine.steps("CHANGE_MATERIAL_WIZARD")[-1] == "RESUME_AFTER_CHANGE_MATERIAL"
    assert "DEPRIME" not in machine.steps("CHANGE_MATERIAL_WIZARD")
    assert machine.changes("job_state")[-4:] == ["pausing", "paused", "resuming", "printing"]
    assert machine.model.job_progress() > progress


def test_a_material_that_does_not_match_the_paused_print_raises_a_fault(machine):
    machine.engine.start("PRINT", {"url": "file:///media/usb0/calibration_cube.gcode"})
    machine.run_until("PRINT", "PRINTING")
    machine.engine.start("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"})
    machine.run_until("CHANGE_MATERIAL_WIZARD", "USER_SELECT_MATERIAL", TO_SELECTION)
    catalogue = machine.model.catalogue
    machine.engine.message("CHANGE_MATERIAL_WIZARD", f"SELECT_MATERIAL:{catalogue.default_guid('PLA')}:USER")
    assert machine.model.fault is None
    machine.engine.message("CHANGE_MATERIAL_WIZARD", f"SELECT_MATERIAL:{catalogue.default_guid('ABS')}:USER")
    level, code, _, parameters = machine.model.fault
    assert (level, code) == (4, 25)
    assert parameters == {"display_hotend_nr": 1, "material_type_selected": "ABS", "material_type_print": "PLA"}


def test_aborting_a_material_change_during_a_print_resumes_the_print(machine):
    machine.engine.start("PRINT", {"url": "file:///media/usb0/calibration_cube.gcode"})
    machine.run_until("PRINT", "PRINTING")
    machine.engine.start("CHANGE_MATERIAL_WIZARD", {"hotend_nr": "0"})
    machine.run_until("CHANGE_MATERIAL_WIZARD", "HEATUP_WAIT")
    assert machine.engine.message("CHANGE_MATERIAL_WIZARD", "ABORT")[0]
    assert not machine.engine.is_active("CHANGE_MATERIAL_WIZARD")
    assert machine.model.printer.get("job_state") == "printing"


def test_a_hotend_change_waits_for_the_cartridge_to_go_and_come_back(machine):
    machine.engine.start("CHANGE_HOTEND_WIZARD", {"hotend_nr": "1"})
    machine.run_until("CHANGE_HOTEND_WIZARD", "WAIT_FOR_FAN_BRACKET_OPEN")
    assert machine.engine.metadata_of("CHANGE_HOTEND_WIZARD")["expected"] == "BB 0.4"
    machine.engine.message("CHANGE_HOTEND_WIZARD", "CONTINUE")
    machine.advance(3)
    assert machine.engine.current_step("CHANGE_HOTEND_WIZARD") == "WAIT_FOR_REMOVAL"
    machine.model.remove_cartridge(1)  # the control interface, before the simulated user does it
    machine.advance(2)
    assert machine.engine.current_step("CHANGE_HOTEND_WIZARD") == "WAIT_FOR_INSERTION"
    machine.model.insert_cartridge(1, "BB 0.8")
    machine.advance(2)
    assert machine.engine.current_step("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY") == "CHECKING"
    machine.run_until("CHANGE_HOTEND_WIZARD", "WAIT_FOR_FAN_CLOSE")
    assert machine.engine.metadata_of("CHANGE_HOTEND_WIZARD")["detected"] == "BB 0.8"
    machine.engine.message("CHANGE_HOTEND_WIZARD", "CLOSED")
    # The material waited in its feeder and goes into the new cartridge.
    machine.run_until("CHANGE_HOTEND_WIZARD", "CONTINUOUS_MOVE")
    machine.engine.message("CHANGE_HOTEND_WIZARD", "DONE")
    machine.advance(300)
    assert not machine.engine.is_active("CHANGE_HOTEND_WIZARD")
    assert machine.steps("CHANGE_HOTEND_WIZARD") == [
        "HEATUP_WAIT", "REVERSE_MATERIAL", "COOLDOWN_WAIT", "WAIT_FOR_FAN_BRACKET_OPEN", "WAIT_FOR_REMOVAL",
        "WAIT_FOR_INSERTION", "CHECK_COMPATIBILITY", "WAIT_FOR_FAN_CLOSE", "HEATUP_WAIT_AFTER_LOAD",
        "FORWARD_MATERIAL", "CONTINUOUS_MOVE", "DEPRIME", "HEATUP_HOTEND_WAIT_A"]
    assert machine.steps("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY") == ["CHECKING"]
    assert machine.changes("is_present") == [0, 1]
    assert machine.model.slots[1].material_guid == machine.model.catalogue.default_guid("PVA")


def test_a_cartridge_that_does_not_take_the_material_has_it_unloaded(machine):
    machine.model.remove_cartridge(1)
    machine.engine.start("LOAD_HOTEND_WIZARD", {"hotend_nr": "1"})
    machine.run_until("LOAD_HOTEND_WIZARD", "WAIT_FOR_INSERTION_LOAD",
                      {"WAIT_FOR_FAN_BRACKET_OPEN_BEFORE_INSERT": "CONTINUE"})
    machine.model.insert_cartridge(1, "AA 0.4")  # PVA needs a support cartridge
    machine.run_until("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY", "CONFIRM_MATERIAL_UNLOAD")
    assert machine.engine.current_step("LOAD_HOTEND_WIZARD") == "CHECK_COMPATIBILITY"
    assert machine.engine.metadata_of("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY")["display_hotend_nr"] == 2
    assert machine.engine.message("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY", "UNLOAD")[0]
    machine.run_until("LOAD_HOTEND_WIZARD", "WAIT_FOR_FAN_CLOSE")
    assert machine.model.slots[1].material_guid == ""
    machine.engine.message("LOAD_HOTEND_WIZARD", "CLOSED")
    machine.advance(5)
    assert not machine.engine.is_active("LOAD_HOTEND_WIZARD")
    assert machine.steps("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY") == [
        "CHECKING", "CONFIRM_MATERIAL_UNLOAD", "REVERSE_MATERIAL"]


def test_the_spool_reader_reads_the_spool_on_the_holder(machine):
    catalogue = machine.model.catalogue
    reader = machine.engine.behaviour
    # A tagged spool already on the holder is read when the selection starts.
    machine.engine.start("LOAD_MATERIAL_WIZARD", {"hotend_nr": "1"})
    machine.run_until("LOAD_MATERIAL_WIZARD", "USER_SELECT_MATERIAL", TO_SELECTION)
    metadata = machine.engine.metadata_of("LOAD_MATERIAL_WIZARD")
    assert (metadata["selected_material"], metadata["material_source"], metadata["show_wait_for_rfid_tag"]) == \
        (catalogue.default_guid("PVA"), "RFID", 0)
    assert (metadata["name"], metadata["color"]) == ("PVA", "Natural")
    # Taking it away undoes the selection it made; the reader waits again.
    machine.model.slots[1].spool = None
    reader.lose_tag(machine.engine.runs["LOAD_MATERIAL_WIZARD"])
    metadata = machine.engine.metadata_of("LOAD_MATERIAL_WIZARD")
    assert (metadata["selected_material"], metadata["show_wait_for_rfid_tag"]) == ("", 1)
    assert "name" not in metadata and not machine.engine.message("LOAD_MATERIAL_WIZARD", "CONFIRM")[0]


@pytest.mark.parametrize("spool, read", [("Orvane", True), ("Generic", False), (None, False)])
def test_only_a_tagged_spool_is_read(machine, spool, read):
    catalogue = machine.model.catalogue
    guid = None if spool is None else catalogue.matching({"material": "ABS", "brand": spool})[0]["guid"]
    machine.model.slots[0].spool = guid
    assert machine.engine.behaviour.readable_spool(0) == (guid if read else None)


# The steps the display's wizards show a page for, and those the printer runs
# without one (the page in front stays, or another wizard comes forward).
MATERIAL_STEPS = {"HOME_HEAD", "HEATUP_WAIT", "REVERSE_MATERIAL_B", "WAIT_FOR_USER_TO_REMOVE_MATERIAL",
                  "WAIT_FOR_USER_TO_PLACE_MATERIAL", "WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE",
                  "USER_SELECT_MATERIAL", "FORWARD_MATERIAL", "HEATUP_TO_NEW_MATERIAL_WAIT",
                  "WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND", "DEPRIME", "PAUSE_BEFORE_CHANGE_MATERIAL",
                  "RESUME_AFTER_CHANGE_MATERIAL"}
HOTEND_STEPS = {"HEATUP_WAIT", "REVERSE_MATERIAL", "COOLDOWN_WAIT", "WAIT_FOR_FAN_BRACKET_OPEN", "WAIT_FOR_REMOVAL",
                "WAIT_FOR_INSERTION", "WAIT_FOR_FAN_BRACKET_OPEN_BEFORE_INSERT", "WAIT_FOR_INSERTION_LOAD",
                "WAIT_FOR_FAN_CLOSE", "HEATUP_WAIT_AFTER_LOAD", "FORWARD_MATERIAL", "CONTINUOUS_MOVE",
                "HEATUP_HOTEND_WAIT_A", "DEPRIME", "CHECK_COMPATIBILITY"}
COMPATIBILITY_STEPS = {"CHECKING", "CONFIRM_MATERIAL_UNLOAD", "REVERSE_MATERIAL"}


@pytest.mark.parametrize("keys, steps", [
    (("CHANGE_MATERIAL_WIZARD", "LOAD_MATERIAL_WIZARD", "UNLOAD_MATERIAL_WIZARD", "SELECT_MATERIAL_WIZARD"),
     MATERIAL_STEPS),
    (("CHANGE_HOTEND_WIZARD", "LOAD_HOTEND_WIZARD", "UNLOAD_HOTEND_WIZARD"), HOTEND_STEPS),
    (("CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY",), COMPATIBILITY_STEPS),
])
def test_the_material_and_hotend_procedures_take_the_steps_the_wizards_know(keys, steps):
    procedures = {procedure.key: procedure for procedure in PROCEDURES}
    used = set()
    for key in keys:
        names = {step.name for step in procedures[key].steps}
        assert names <= steps, key
        used |= names
    assert used == steps, "every page can be reached"


def test_a_parent_leaving_its_step_ends_the_procedure_it_runs(machine):
    machine.engine.start("PRINT", {"url": "file:///media/usb0/calibration_cube.gcode"})
    machine.run_until("ALIGN_Z_AXIS", "WAIT_BED_TEMPERATURE")
    machine.engine.message("PRINT", "ABORT")
    assert not machine.engine.is_active("ALIGN_Z_AXIS") and not machine.engine.is_active("PRE_PRINT_SETUP")
    finished = [body[0] for member, body in machine.server.signals if member == "onProcedureFinished"]
    assert finished == ["SET_BED_TEMPERATURE_WAIT", "ALIGN_Z_AXIS", "PRE_PRINT_SETUP"]
    assert machine.engine.current_step("PRINT") == "RUN_POST_PRINT_WITHOUT_WAIT_FOR_CLEANUP"


def test_a_print_without_a_build_plate_level_waits_for_the_manual_levelling_when_it_raises_no_fault(machine):
    machine.model.level_data_known = False
    machine.model.level_check_fault = False
    assert machine.engine.start("PRINT", CUBE)[0]
    machine.advance(30)
    assert machine.engine.current_step("PRE_PRINT_SETUP") == "CHECK"
    assert machine.engine.metadata_of("PRE_PRINT_SETUP")["wait_reason"] == "MANUAL_BED_LEVEL_UNKNOWN"
    assert machine.model.fault is None
    levelling = "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD"
    assert machine.engine.start(levelling)[0], "the levelling starts beside the waiting print"
    moves = {f"WAIT_MOVE_NEXT_POS_{position}": "MOVE_NEXT_POS" for position in range(1, 6)}
    machine.run_until("MANUAL_LEVEL_BED_WIZARD", "SAVE_POSITION",
                      answers={"WAIT_FOR_START": "START", "WAIT_DONE": "DONE", **moves})
    machine.run_until("MANUAL_NOZZLE_OFFSET_WIZARD", "WAIT_FOR_CARD")
    assert machine.engine.current_step("PRE_PRINT_SETUP") == "CHECK", "the check waits for the whole levelling"
    assert machine.engine.message("MANUAL_NOZZLE_OFFSET_WIZARD", "CONTINUE")[0]
    machine.run_until("PRE_PRINT_SETUP", "ALIGN_Z_AXIS")
    assert not machine.engine.is_active(levelling)
    assert "wait_reason" not in machine.engine.metadata_of("PRE_PRINT_SETUP")


def test_moving_material_takes_as_long_as_the_distance_at_the_speed(machine):
    machine.engine.start("MOVE_MATERIAL_1", {"target": "-25.000000", "speed": "10.000000"})
    machine.advance(2)
    assert machine.engine.is_active("MOVE_MATERIAL_1")
    machine.advance(1)
    assert not machine.engine.is_active("MOVE_MATERIAL_1")


def test_the_start_up_writes_the_motion_firmware_only_when_it_is_outdated(machine):
    machine.engine.behaviour.motion_firmware_outdated = True
    for writes in (True, False):
        machine.server.signals.clear()
        assert machine.engine.start("HARDWARE_INITIALIZATION")[0]
        assert machine.changes("state") == ["booting"]
        machine.advance(20)
        assert ("FIRMWARE_UPDATE_WRITING" in machine.steps("HARDWARE_INITIALIZATION")) is writes
        assert machine.changes("state") == ["booting", "idle"]


def test_the_heater_test_heats_every_hotcart_and_waits_to_be_finished(machine):
    assert machine.engine.start("PT100_HEATER_TEST", {"target": "100", "heating_time": "10", "settling_time": "4"})[0]
    key = "PT100_HEATER_TEST"
    states = []
    for _ in range(40):
        states.append(machine.engine.metadata_of(key)["STATUS"])
        if machine.engine.current_step(key) == "FINISHED":
            break
        machine.advance(1.0)
    assert list(dict.fromkeys(states)) == ["PREPARING", "STABILIZING", "HEATING", "HEATING_DONE", "FINISHED"]
    metadata = machine.engine.metadata_of(key)
    for index in range(2):
        rise = metadata[f"end_temperature_hotend_{index}"] - metadata[f"start_temperature_hotend_{index}"]
        assert rise >= 15.0
    assert machine.engine.message(key, "FINISH")[0]
    assert not machine.engine.is_active(key)
    assert all(slot.heater.target == 0.0 for slot in machine.model.slots)


def test_the_xy_test_reports_each_acceleration_in_turn_and_stops_on_abort(machine):
    key = "TEST_XY_MOTION_SKIPS"
    assert machine.engine.start(key)[0]
    first = machine.engine.metadata_of(key)
    assert first["accelerations"] == "1000,2000,3000,4000"
    assert {first[f"{axis}_{value}_OK"] for axis in "XY" for value in (1000, 4000)} == {-1}
    machine.run_until(key, "MOVING")
    machine.advance(5.0)
    reported = machine.engine.metadata_of(key)
    assert (reported["X_1000_OK"], reported["Y_1000_OK"], reported["X_2000_OK"]) == (1, 1, -1)
    assert machine.engine.message(key, "ABORT")[0]
    assert not machine.engine.is_active(key)


def test_the_extrusion_test_compares_the_flow_sensor_with_the_feeder(machine):
    key = "TEST_EXTRUSION"
    assert machine.engine.start(key, {"hotend_nr": "1"})[0]
    machine.run_until(key, "EXTRUDING")
    machine.advance(12.0)
    metadata = machine.engine.metadata_of(key)
    assert not machine.engine.is_active(key)
    assert (metadata["display_hotend_nr"], metadata["extruded_length"], metadata["result"]) == (2, 100.0, "PASS")


PROFILE_FILES = {
    "AA 0.8.JSON": json.dumps({"type": "AA", "nozzle_size": 0.8}),
    "BB 0.4.json": json.dumps({"type": "BB", "nozzle_size": 0.4}),
    "empty.JSON": "",
    "damaged.JSON": '{"type": "AA", "nozzle',
    "list.JSON": "[1, 2]",
    "no size.JSON": json.dumps({"type": "AA"}),
    "true size.JSON": json.dumps({"type": "AA", "nozzle_size": True}),
    "huge.JSON": json.dumps({"type": "AA", "nozzle_size": 0.4, "padding": "x" * 100000}),
    "latin1.JSON": b'{"type": "\xe9", "nozzle_size": 0.4}',
    "notes.txt": json.dumps({"type": "AA", "nozzle_size": 0.4}),
}


@pytest.mark.parametrize("message, accepted, identifier", [
    ("AA 0.8.JSON", True, "AA 0.8"),
    ("BB 0.4.json", True, "BB 0.4"),
    ("empty.JSON", False, None),
    ("damaged.JSON", False, None),
    ("list.JSON", False, None),
    ("no size.JSON", False, None),
    ("true size.JSON", False, None),
    ("huge.JSON", False, None),
    ("latin1.JSON", False, None),
    ("notes.txt", False, None),
    ("missing.JSON", False, None),
    ("../profiles/AA 0.8.JSON", False, None),
    ("folder.JSON", False, None),
])
def test_programming_hotcarts_writes_a_valid_profile_into_every_cartridge(machine, tmp_path, message, accepted,
                                                                         identifier):
    folder = tmp_path / devices.HOTCART_PROFILES
    os.makedirs(folder / "folder.JSON")
    for name, contents in PROFILE_FILES.items():
        (folder / name).write_bytes(contents if isinstance(contents, bytes) else contents.encode())
    machine.model.remove_cartridge(1)
    key = "PROGRAM_HOTCARTS_PROCEDURE"
    assert machine.engine.start(key)[0]
    assert machine.engine.current_step(key) == "WAIT_FOR_PROFILE"
    # The panel's "nothing chosen" is accepted and changes nothing.
    assert machine.engine.message(key, "")[0]
    assert machine.engine.message(key, message)[0] == accepted
    expected = identifier if accepted else "AA 0.4"
    assert machine.model.slots[0].cartridge["hotend_cartridge_id"] == expected
    assert machine.model.slots[1].cartridge is None
    if accepted:
        assert machine.engine.metadata_of(key)["programmed"] == 1
    assert machine.engine.message(key, "DONE")[0]
    assert not machine.engine.is_active(key)
