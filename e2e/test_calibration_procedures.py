"""The simulated printer's calibration and nozzle cleaning procedures, on a
model driven by a hand-moved clock."""

import pytest

from test_procedure_tables import Machine


@pytest.fixture
def machine(tmp_path):
    built = Machine(tmp_path)
    # As the simulator does when it starts.
    built.engine.behaviour.publish_level_correction_mode()
    return built


def test_the_xy_calibration_stores_the_chosen_offsets_and_refuses_others(machine):
    machine.model.bed.target = 0.0
    assert machine.engine.start("CALIBRATE_XY_AXIS_WIZARD")[0]
    machine.run_until("CALIBRATE_XY_AXIS_WIZARD", "WAIT_SAFE_BED_TEMPERATURE", {"START": "CONTINUE"})
    assert machine.engine.message("CALIBRATE_XY_AXIS_WIZARD", "SKIP")[0], "the person need not wait"
    answers = {step: "CONTINUE" for step in ("REMOVE_GLASS_PLATE", "ANIMATE_X", "X_OFFSET_INSTRUCTIONS")}
    machine.run_until("CALIBRATE_XY_AXIS_WIZARD", "X_OFFSET", answers)
    assert machine.engine.metadata_of("CALIBRATE_XY_AXIS_WIZARD")["axis"] == "X"
    for wrong in ("USER_INPUT", "USER_INPUT 20.5", "USER_INPUT 1.3", "USER_INPUT nan", "USER_INPUT left"):
        assert not machine.engine.message("CALIBRATE_XY_AXIS_WIZARD", wrong)[0], wrong
    assert machine.engine.message("CALIBRATE_XY_AXIS_WIZARD", "USER_INPUT -01.5")[0]
    answers = {"ANIMATE_Y": "CONTINUE", "Y_OFFSET_INSTRUCTIONS": "CONTINUE", "Y_OFFSET": "USER_INPUT +20.0",
               "XY_OFFSET_CALIBRATED": "CONTINUE"}
    machine.run_until("CALIBRATE_XY_AXIS_WIZARD", "PLACE_GLASS_PLATE_BACK", answers)
    assert machine.engine.message("CALIBRATE_XY_AXIS_WIZARD", "CONTINUE")[0]
    assert not machine.engine.is_active("CALIBRATE_XY_AXIS_WIZARD")
    assert machine.model.xy_offsets == {"X": "-1.5", "Y": "20.0"}


def test_the_lift_switch_calibration_starts_over_on_no(machine):
    key = "CALIBRATE_LIFTING_SWITCH_WIZARD"
    assert machine.engine.start(key)[0]
    machine.run_until(key, "IS_IT_OK", {"WAIT_FOR_HOME": "HOME"})
    assert machine.engine.message(key, "START_WIZARD")[0]
    assert machine.engine.current_step(key) == "WAIT_FOR_HOME"
    machine.run_until(key, "FINISHING", {"WAIT_FOR_HOME": "HOME", "IS_IT_OK": "FINISHING_CHAIN"})
    machine.advance(5.0)
    assert not machine.engine.is_active(key)
    assert machine.steps(key) == ["WAIT_FOR_HOME", "FIND_OFFSET", "IS_IT_OK", "WAIT_FOR_HOME", "FIND_OFFSET",
                                  "IS_IT_OK", "FINISHING"]


def test_the_manual_levelling_runs_the_plate_then_the_nozzle_and_moves_the_plate_by_knob(machine):
    key = "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD"
    assert machine.engine.start(key)[0]
    assert machine.engine.current_step("MANUAL_LEVEL_BED_WIZARD") == "WAIT_FOR_START"
    machine.run_until("MANUAL_LEVEL_BED_WIZARD", "WAIT_MOVE_NEXT_POS_1", {"WAIT_FOR_START": "START"})
    assert machine.engine.start("MOVE_BED", {"target": "-0.03"})[0]
    assert not machine.engine.start("MOVE_BED", {"target": "-0.03"})[0], "one move at a time"
    assert not machine.engine.start("MOVE_BED", {"target": "far"})[0]
    machine.advance(1.0)
    assert machine.engine.start("MOVE_BED", {"target": "0.05"})[0]
    assert machine.model.bed_position == pytest.approx(0.02)
    answers = {f"WAIT_MOVE_NEXT_POS_{n}": "MOVE_NEXT_POS" for n in range(1, 6)}
    answers["WAIT_DONE"] = "DONE"
    machine.run_until("MANUAL_LEVEL_BED_WIZARD", "SAVE_POSITION", answers)
    machine.run_until("MANUAL_NOZZLE_OFFSET_WIZARD", "WAIT_FOR_CARD")
    assert machine.steps("MANUAL_LEVEL_BED_WIZARD")[-1] == "SAVE_POSITION", "finished without the abort step"
    machine.run_until("MANUAL_NOZZLE_OFFSET_WIZARD", "FIND_OFFSET", {"WAIT_FOR_CARD": "CONTINUE"})
    machine.advance(6.0)
    assert not machine.engine.is_active(key)


def test_cancelling_the_plate_levelling_lowers_the_plate_and_ends_the_levelling(machine):
    key = "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD"
    assert machine.engine.start(key)[0]
    assert machine.engine.message("MANUAL_LEVEL_BED_WIZARD", "ABORT")[0]
    assert machine.engine.current_step("MANUAL_LEVEL_BED_WIZARD") == "HOME_BED_ABORT"
    machine.advance(4.0)
    assert not machine.engine.is_active("MANUAL_LEVEL_BED_WIZARD")
    # From the web side: the whole levelling ends at once.
    assert machine.engine.message(key, "ABORT")[0]
    assert machine.engine.active() == []


def test_active_levelling_asks_for_the_frequency_which_the_levelling_then_reports(machine):
    assert machine.engine.metadata_of("ALIGN_Z_AXIS")["current"] == "automatic"
    assert machine.engine.start("AUTO_LEVEL_BED")[0]
    machine.run_until("SET_BED_LEVEL_CORRECTION_MODE_WIZARD", "BED_LEVEL_CORRECTION_MODE", limit=600)
    assert not machine.engine.message("SET_BED_LEVEL_CORRECTION_MODE_WIZARD", "sometimes")[0]
    assert machine.engine.message("SET_BED_LEVEL_CORRECTION_MODE_WIZARD", "once a week")[0]
    machine.advance(1.0)
    assert machine.engine.active() == []
    assert machine.engine.start("ALIGN_Z_AXIS")[0]
    assert machine.engine.metadata_of("ALIGN_Z_AXIS")["current"] == "once a week"


def test_the_nozzle_cleaning_goes_back_through_the_pulls_until_the_filament_is_clean(machine):
    key = "NOZZLE_CLEANING_WIZARD"
    assert machine.engine.start(key)[0]
    answers = {"SELECT_HOTCARTS_TO_CLEAN": "hotcart_1", "SHOW_LINK_TO_WEBSITE": "CONTINUE",
               "SELECT_CLEANING_MATERIAL": "MATERIAL_PLA", "REMOVE_BOWDEN_TUBE": "CONTINUE",
               "PERFORM_HOT_PULL": "CONTINUE", "START_COLD_PULL": "CONTINUE", "PERFORM_COLD_PULL": "CONTINUE"}
    machine.run_until(key, "REPEAT", answers, limit=3000)
    assert machine.engine.metadata_of(key)["display_hotend_nr"] == 2
    assert machine.model.slots[1].heater.target == 0.0
    assert machine.engine.message(key, "REPEAT")[0]
    assert machine.engine.message(key, "COLD_PULL")[0]
    assert machine.engine.current_step(key) == "START_COLD_PULL"
    machine.run_until(key, "REPEAT", answers, limit=3000)
    assert machine.engine.message(key, "CONTINUE")[0]
    machine.run_until(key, "TURN_OFF_HEATERS", {"REATTACH_BOWDEN_TUBE": "CONTINUE"})
    machine.advance(4.0)
    assert not machine.engine.is_active(key)
    assert "GO_TO_HOT_OR_COLD_PULL" in machine.steps(key)
