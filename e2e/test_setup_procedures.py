"""The simulated printer's first-run setups, on a model driven by a
hand-moved clock: the factory setup, the welcome setup and a printer fresh
out of the box."""

import pytest

from test_procedure_tables import Machine

WELCOME = "WELCOME_SETUP_WIZARD"
FACTORY = "FACTORY_SETUP_WIZARD"


@pytest.fixture
def machine(tmp_path):
    return Machine(tmp_path)


def unpack(machine):
    """As the simulator's fresh printer: no Hotcarts and no materials."""
    for index in range(len(machine.model.slots)):
        machine.model.remove_cartridge(index)
        machine.model.set_material(index, "")


def metadata(machine):
    return machine.engine.metadata_of(WELCOME)


def test_the_welcome_setup_puts_in_the_hotcarts_asked_for_and_loads_both_materials(machine):
    unpack(machine)
    assert machine.engine.start(WELCOME)[0]
    machine.run_until(WELCOME, "WAIT_FOR_INSERT_CARTRIDGE_0",
                      {"START": "CONTINUE", "START2": "LOAD_HOTCARTS", "HOME_BED": "CONTINUE"})
    assert metadata(machine)["expected"] == "MX 0.4" and metadata(machine)["display_hotend_nr"] == 1
    # Nobody puts one in within a while: the simulated person does.
    machine.run_until(WELCOME, "INSERT_CARTRIDGE_1")
    assert machine.model.slots[0].cartridge["hotend_cartridge_id"] == "MX 0.4"
    machine.run_until(WELCOME, "CHOOSE_SUPPORT_OR_BUILD", {"INSERT_CARTRIDGE_1": "CONTINUE"})
    assert not machine.engine.message(WELCOME, "AA 0.4")[0]
    assert machine.engine.message(WELCOME, "MX 0.4")[0], "a build material instead of PVA"
    assert metadata(machine)["next_expected_hotend_id"] == "MX 0.4"
    machine.run_until(WELCOME, "START_LOAD_MATERIAL_1", {
        step: "CONTINUE" for step in ("WAIT_AFTER_INSERT_CARTRIDGES", "CLOSE_FAN_BRACKET", "EXPLAIN_LOAD_MATERIALS",
                                      "EXPLAIN_LOAD_MATERIAL_1")})
    assert machine.model.slots[1].cartridge["hotend_cartridge_id"] == "MX 0.4"
    assert machine.engine.runs["LOAD_MATERIAL_WIZARD"].parameters["hotend_nr"] == "1"
    # The load runs as its own procedure; the setup goes on when it ends.
    machine.engine.message("LOAD_MATERIAL_WIZARD", "ABORT")
    machine.run_until(WELCOME, "EXPLAIN_LOAD_MATERIAL_0")
    machine.run_until(WELCOME, "START_LOAD_MATERIAL_0", {"EXPLAIN_LOAD_MATERIAL_0": "CONTINUE"})
    assert machine.engine.runs["LOAD_MATERIAL_WIZARD"].parameters["hotend_nr"] == "0"
    machine.engine.message("LOAD_MATERIAL_WIZARD", "ABORT")
    machine.run_until(WELCOME, "FINISHED_WELCOME_SETUP",
                      {"WIFI_SETUP": "CONTINUE", "WAIT_FOR_FIRMWARE_UPDATE": "CONTINUE"})
    assert machine.engine.message(WELCOME, "CONTINUE")[0]
    assert not machine.engine.is_active(WELCOME)


def test_skipping_the_hotcarts_goes_to_the_network_and_return_starts_over(machine):
    assert machine.engine.start(WELCOME)[0]
    machine.run_until(WELCOME, "START2", {"START": "CONTINUE"})
    assert machine.engine.message(WELCOME, "START_WIZARD")[0]
    assert machine.engine.current_step(WELCOME) == "START"
    machine.run_until(WELCOME, "START2", {"START": "CONTINUE"})
    assert machine.engine.message(WELCOME, "WIFI_SETUP")[0]
    assert machine.engine.current_step(WELCOME) == "WIFI_SETUP"
    assert machine.engine.message(WELCOME, "ABORT")[0]
    assert not machine.engine.is_active(WELCOME)


def test_the_factory_setup_calibrates_the_lift_switch_and_then_starts_the_welcome_setup(machine):
    assert machine.engine.start(FACTORY)[0]
    assert machine.engine.message(FACTORY, "CONTINUE")[0]
    assert machine.engine.current_step(FACTORY) == "CALIBRATE_LIFTING_SWITCH"
    machine.run_until("CALIBRATE_LIFTING_SWITCH_WIZARD", "FINISHING",
                      {"WAIT_FOR_HOME": "HOME", "IS_IT_OK": "FINISHING_CHAIN"})
    machine.run_until(FACTORY, "WAIT_BEFORE_FINISHING")
    assert not machine.engine.is_active(WELCOME)
    assert machine.engine.message(FACTORY, "CONTINUE")[0]
    assert machine.engine.current_step(WELCOME) == "START"


def test_an_aborted_factory_setup_starts_no_welcome_setup(machine):
    assert machine.engine.start(FACTORY)[0]
    assert machine.engine.message(FACTORY, "ABORT")[0]
    assert not machine.engine.is_active(FACTORY) and not machine.engine.is_active(WELCOME)
