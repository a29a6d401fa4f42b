"""One table per procedure key: its steps in the order the printer runs them,
the messages each waiting step accepts and where they lead, and the metadata
keys it publishes. The engine (engine.py) runs them; the names of actions,
conditions and progress functions are methods of behaviour.py.

To add a procedure, add a `Procedure` here (and any new action or condition
to the behaviour); `engine.check` finds names that do not exist.
"""

from .engine import FINISH, NEXT, Go, Procedure, Step

ABORT = Go(FINISH, do=("abort",))

# Printing.

PRINTING = (
    Procedure(
        "HARDWARE_INITIALIZATION",
        on_start=("set_property printer state booting",),
        steps=(
            Step("INITIALIZE_MOTION_CONTROLLER", duration=4.0, progress="time"),
            Step("FIRMWARE_UPDATE_WRITING", only_if="motion_firmware_outdated", duration=8.0, progress="time",
                 leave=("write_motion_firmware",)),
        ),
        on_finish=("set_property printer state idle", "start_first_run_setup"),
        publishes=("progress",),
    ),
    Procedure(
        "PARSE_HEADER",
        required=("url",),
        on_start=("parse_header",),
        steps=(Step("PARSING", duration=0.4),),
        publishes=("url", "time", "material_0", "material_1", "error"),
    ),
    Procedure(
        "PRINT",
        exclusive=True,
        start_if=("printer_idle", "job_available"),
        on_start=("load_job", "set_property printer state printing", "set_property printer job_state printing"),
        steps=(
            Step("RUN_PRE_PRINT_SETUP", run="PRE_PRINT_SETUP",
                 on={"ABORT": Go("RUN_POST_PRINT_WITHOUT_WAIT_FOR_CLEANUP", do=("mark_aborted",))}),
            Step("PRINTING", enter=("begin_printing",), wait="job_complete",
                 on={"ABORT": Go("RUN_POST_PRINT", do=("mark_aborted",))}),
            Step("RUN_POST_PRINT", enter=("end_printing",), run="DEPRIME", next="WAIT_FOR_CLEANUP"),
            Step("RUN_POST_PRINT_WITHOUT_WAIT_FOR_CLEANUP", enter=("end_printing",), run="DEPRIME",
                 next="OFFER_REPRINT"),
            Step("WAIT_FOR_CLEANUP", enter=("bed_off",), on={"PRINTER_CLEANED": Go(NEXT)}),
            # Still "printing", so that the printing screens can ask the question.
            Step("OFFER_REPRINT", only_if="print_aborted", run="REPRINT_AFTER_ABORT"),
        ),
        progress="print",
        on_finish=("store_previous_job", "set_property printer job_state none", "set_property printer state idle",
                   "reprint_if_chosen"),
        publishes=("jobname", "origin", "origin_user", "origin_application", "progress", "time_remaining",
                   "aborted", "result", "time", "material_0", "material_1", "gcode_material_type_0",
                   "gcode_material_type_1", "has_previous_job", "previous_job_name"),
    ),
    Procedure(
        "PRE_PRINT_SETUP",
        steps=(
            Step("CHECK", enter=("check_level_data",), wait="level_data_settled",
                 leave=("forget_wait_reason",), on={"CONTINUE": Go(NEXT)}),
            Step("ALIGN_Z_AXIS", run="ALIGN_Z_AXIS"),
            Step("HEATUP_HOTEND_WAIT_0", enter=("heat_job_hotends print",), run="SET_HOTEND_TEMPERATURE_WAIT",
                 progress="job_hotend_heating"),
        ),
        publishes=("wait_reason", "progress"),
    ),
    Procedure(
        "ALIGN_Z_AXIS",
        on_start=("publish_level_correction_mode",),
        steps=(
            Step("HOME_HEAD", duration=2.0, progress="time"),
            Step("WAIT_BED_TEMPERATURE", enter=("heat_bed",), run="SET_BED_TEMPERATURE_WAIT", progress="bed_heating"),
            Step("HEATUP_HOTEND_WAIT_0", enter=("heat_job_hotends probe",), run="SET_HOTEND_TEMPERATURE_WAIT",
                 progress="job_hotend_heating"),
            Step("PROBE_Z_AXIS", duration=12.0, progress="time", leave=("store_level_data",)),
        ),
        publishes=("progress", "current"),
    ),
    # The waits for the heaters of a print's Hotcarts and of the build plate,
    # run by the steps that heat them; their progress is what the display
    # shows while they heat.
    Procedure(
        "SET_HOTEND_TEMPERATURE_WAIT",
        steps=(Step("WAIT_FOR_TEMPERATURE", wait="job_hotends_at_target", progress="job_hotend_heating"),),
        publishes=("progress",),
    ),
    Procedure(
        "SET_BED_TEMPERATURE_WAIT",
        steps=(Step("WAIT_FOR_TEMPERATURE", wait="bed_at_target", progress="bed_heating"),),
        publishes=("progress",),
    ),
    Procedure(
        "DEPRIME",
        steps=(
            Step("RETRACT_MATERIAL", duration=5.0, progress="time"),
            Step("COOLDOWN_HOTENDS_WAIT", enter=("hotends_off",), wait="hotends_cool", progress="hotend_cooling"),
        ),
        on={"ABORT": Go(FINISH)},
        on_finish=("hotends_off",),
        publishes=("progress",),
    ),
    Procedure(
        "PAUSE_PRINT",
        start_if=("print_running",),
        on_start=("set_property printer job_state pausing",),
        steps=(Step("PAUSING", duration=3.0, progress="time"),),
        on_finish=("pause_job",),
        publishes=("progress",),
    ),
    Procedure(
        "RESUME_PRINT",
        start_if=("print_paused",),
        on_start=("set_property printer job_state resuming", "heat_job_hotends print"),
        steps=(
            Step("HEATUP_HOTEND_WAIT_0", run="SET_HOTEND_TEMPERATURE_WAIT", progress="job_hotend_heating"),
            Step("RESUMING", duration=2.0, progress="time"),
        ),
        on_finish=("set_property printer job_state printing",),
        publishes=("progress",),
    ),
    Procedure(
        "REPRINT_AFTER_ABORT",
        start_if=("previous_job_known",),
        on_start=("name_previous_job",),
        steps=(Step("WAIT_FOR_ANSWER", on={"REPRINT": Go(FINISH, do=("choose_reprint",)), "ABORT": Go(FINISH)}),),
        on_finish=("reprint_if_chosen",),
        publishes=("jobname",),
    ),
)

# Material in a feeder. One table per action; the steps that only apply with
# material present, during a print or outside one are skipped otherwise.

MATERIAL_PUBLISHES = ("display_hotend_nr", "show_wait_for_rfid_tag", "expected_material", "selected_material",
                      "material_source", "name", "color", "progress")

PAUSE_FOR_CHANGE = Step("PAUSE_BEFORE_CHANGE_MATERIAL", only_if="print_running", enter=("pause_for_change",),
                        duration=3.0, progress="time", leave=("pause_job",))
HOME_HEAD = Step("HOME_HEAD", only_if="!print_paused", duration=3.0, progress="time")
HEAT_TO_UNLOAD = Step("HEATUP_WAIT", only_if="had_material", enter=("heat_slot unload",),
                      wait="slot_at_target", progress="slot_heating")
UNLOAD = Step("REVERSE_MATERIAL_B", only_if="had_material", duration=8.0, progress="time",
              leave=("take_out_material",))
# The user takes the old spool off the holder and puts the new one on; a
# feeder with a material guide asks for the spool to go through it.
REMOVE_SPOOL = Step("WAIT_FOR_USER_TO_REMOVE_MATERIAL", only_if="had_material",
                    on={"DONE": Go(NEXT, do=("take_spool_away",))})
PLACE_SPOOL = Step("WAIT_FOR_USER_TO_PLACE_MATERIAL", only_if="!slot_has_material_guide", on={"DONE": Go(NEXT)})
PLACE_SPOOL_WITH_GUIDE = Step("WAIT_FOR_USER_TO_PLACE_MATERIAL_WITH_GUIDE", only_if="slot_has_material_guide",
                              on={"DONE": Go(NEXT)})
SELECT = Step("USER_SELECT_MATERIAL", enter=("await_material",), on={
    "SELECT_MANUALLY": Go(None, do=("stop_waiting_for_tag",)),
    "SELECT_MATERIAL:*": Go(None, do=("select_material",), when="known_material_message"),
    "RESET_SELECTED": Go(None, do=("reset_selection",)),
    "CONFIRM": Go(NEXT, when="material_selected"),
})
HEAT_TO_LOAD = Step("HEATUP_TO_NEW_MATERIAL_WAIT", enter=("heat_slot load",), wait="slot_at_target",
                    progress="slot_heating")
FORWARD = Step("FORWARD_MATERIAL", duration=10.0, progress="time", leave=("put_in_selected_material",))
EXTRUDE = Step("WAIT_FOR_MATERIAL_TO_COME_OUT_OF_HOTEND", on={"DONE": Go(NEXT)})
COOL_DOWN = Step("DEPRIME", only_if="!print_paused", enter=("slot_off",), wait="slot_cool", progress="slot_cooling")
RESUME_AFTER_CHANGE = Step("RESUME_AFTER_CHANGE_MATERIAL", only_if="print_paused", enter=("resume_after_change",),
                           wait="slot_at_target", progress="slot_heating", leave=("resume_job",))


def material_procedure(key, steps, start_if=("valid_hotend", "slot_has_cartridge")):
    return Procedure(key, steps=steps, exclusive=True, required=("hotend_nr",), start_if=start_if,
                     on_start=("begin_material_change",), on={"ABORT": ABORT},
                     on_finish=("end_material_change",), publishes=MATERIAL_PUBLISHES)


MATERIAL = (
    material_procedure("CHANGE_MATERIAL_WIZARD", (
        PAUSE_FOR_CHANGE, HOME_HEAD, HEAT_TO_UNLOAD, UNLOAD, REMOVE_SPOOL, PLACE_SPOOL, PLACE_SPOOL_WITH_GUIDE, SELECT,
        HEAT_TO_LOAD, FORWARD, EXTRUDE, COOL_DOWN, RESUME_AFTER_CHANGE)),
    material_procedure("LOAD_MATERIAL_WIZARD", (
        HOME_HEAD, PLACE_SPOOL, PLACE_SPOOL_WITH_GUIDE, SELECT, HEAT_TO_LOAD, FORWARD, EXTRUDE, COOL_DOWN)),
    material_procedure("UNLOAD_MATERIAL_WIZARD", (
        HOME_HEAD, HEAT_TO_UNLOAD, UNLOAD, REMOVE_SPOOL, COOL_DOWN)),
    material_procedure("SELECT_MATERIAL_WIZARD", (
        Step("USER_SELECT_MATERIAL", enter=("await_material",), leave=("set_selected_material",), on=SELECT.on),)),
    Procedure(
        "CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY",
        required=("hotend_nr",),
        start_if=("valid_hotend",),
        on_start=("begin_material_change",),
        steps=(
            Step("CHECKING", duration=2.0, progress="time"),
            Step("CONFIRM_MATERIAL_UNLOAD", only_if="!cartridge_suits_material", on={"UNLOAD": Go(NEXT)}),
            Step("REVERSE_MATERIAL", only_if="!cartridge_suits_material", enter=("heat_slot unload",),
                 wait="slot_at_target", progress="slot_heating", leave=("take_out_material", "slot_off")),
        ),
        publishes=("display_hotend_nr", "progress"),
    ),
)

# Hot-end cartridges. The simulated user takes a cartridge out or puts one in
# a few seconds after being asked, unless the control interface does it first.

HOTEND_PUBLISHES = ("display_hotend_nr", "expected", "detected", "progress")

HEAT_FOR_REMOVAL = Step("HEATUP_WAIT", only_if="had_material", enter=("heat_slot unload",), wait="slot_at_target",
                        progress="slot_heating")
# The material is pulled back out of the cartridge but stays in its feeder,
# to go forward again into the next cartridge.
RETRACT = Step("REVERSE_MATERIAL", only_if="had_material", duration=8.0, progress="time")
COOL_FOR_RELEASE = Step("COOLDOWN_WAIT", enter=("slot_off",), wait="slot_released", progress="slot_cooling")
OPEN_BRACKET = Step("WAIT_FOR_FAN_BRACKET_OPEN", on={"CONTINUE": Go(NEXT)})
TAKE_OUT = Step("WAIT_FOR_REMOVAL", wait="!slot_has_cartridge", auto_after=6.0, auto=("remove_cartridge",),
                progress="time_for 6")
PUT_IN = Step("WAIT_FOR_INSERTION", wait="slot_has_cartridge", auto_after=6.0, auto=("insert_cartridge",),
              leave=("detect_cartridge",))
# A cartridge that does not take the feeder's material has it unloaded first.
CHECK_NEW_CARTRIDGE = Step("CHECK_COMPATIBILITY", only_if="slot_has_material",
                           run="CHECK_CARTRIDGE_MATERIAL_COMPATIBILITY")
OPEN_BEFORE_INSERT = Step("WAIT_FOR_FAN_BRACKET_OPEN_BEFORE_INSERT", on={"CONTINUE": Go(NEXT)})
PUT_IN_TO_LOAD = Step("WAIT_FOR_INSERTION_LOAD", wait="slot_has_cartridge", auto_after=6.0,
                      auto=("insert_cartridge",), progress="time_for 6", leave=("detect_cartridge",))
CLOSE_BRACKET = Step("WAIT_FOR_FAN_CLOSE", on={"CLOSED": Go(NEXT)})
HEAT_AFTER_LOAD = Step("HEATUP_WAIT_AFTER_LOAD", only_if="slot_has_material", enter=("heat_slot load",),
                       wait="slot_at_target", progress="slot_heating")
FORWARD_INTO_CARTRIDGE = Step("FORWARD_MATERIAL", only_if="slot_has_material", duration=8.0, progress="time")
PURGE = Step("CONTINUOUS_MOVE", only_if="slot_has_material", on={"DONE": Go(NEXT)})
RETRACT_AFTER_PURGE = Step("DEPRIME", only_if="slot_has_material", duration=4.0, progress="time")
COOL_AFTER_LOAD = Step("HEATUP_HOTEND_WAIT_A", only_if="slot_has_material", enter=("slot_off",), wait="slot_cool",
                       progress="slot_cooling")


def hotend_procedure(key, steps, start_if):
    return Procedure(key, steps=steps, exclusive=True, required=("hotend_nr",), start_if=("valid_hotend",) + start_if,
                     on_start=("begin_cartridge_change",), on={"ABORT": ABORT},
                     on_finish=("slot_off",), publishes=HOTEND_PUBLISHES)


HOTEND = (
    hotend_procedure("CHANGE_HOTEND_WIZARD", (
        HEAT_FOR_REMOVAL, RETRACT, COOL_FOR_RELEASE, OPEN_BRACKET, TAKE_OUT, PUT_IN, CHECK_NEW_CARTRIDGE,
        CLOSE_BRACKET, HEAT_AFTER_LOAD, FORWARD_INTO_CARTRIDGE, PURGE, RETRACT_AFTER_PURGE, COOL_AFTER_LOAD),
        ("slot_has_cartridge",)),
    hotend_procedure("LOAD_HOTEND_WIZARD", (
        OPEN_BEFORE_INSERT, PUT_IN_TO_LOAD, CHECK_NEW_CARTRIDGE, CLOSE_BRACKET, HEAT_AFTER_LOAD,
        FORWARD_INTO_CARTRIDGE, PURGE, RETRACT_AFTER_PURGE, COOL_AFTER_LOAD), ("!slot_has_cartridge",)),
    hotend_procedure("UNLOAD_HOTEND_WIZARD", (
        HEAT_FOR_REMOVAL, RETRACT, COOL_FOR_RELEASE, OPEN_BRACKET, TAKE_OUT, CLOSE_BRACKET), ("slot_has_cartridge",)),
)

# Small procedures that the material and print-head screens start.

HEAD = (
    Procedure(
        "SET_HOTEND_TEMPERATURE",
        required=("hotend_nr", "target"),
        start_if=("valid_hotend", "slot_has_cartridge"),
        on_start=("set_hotend_temperature",),
        steps=(Step("SET_TEMPERATURE"),),
    ),
    Procedure(
        "HOME_HEAD",
        start_if=("printer_idle",),
        steps=(Step("HOMING", duration=3.0, progress="time"),),
        publishes=("progress",),
    ),
    Procedure(
        "HOME_BED",
        start_if=("printer_idle",),
        steps=(Step("MOVING", duration=4.0, progress="time"),),
        publishes=("progress",),
    ),
    Procedure(
        "RAISE_BED",
        start_if=("printer_idle",),
        steps=(Step("MOVING", duration=4.0, progress="time"),),
        publishes=("progress",),
    ),
) + tuple(
    Procedure(
        f"MOVE_MATERIAL_{index}",
        required=("target", "speed"),
        start_if=(f"slot_has_cartridge {index}", "valid_move"),
        on_start=(f"begin_move {index}",),
        steps=(Step("MOVING", wait="move_done", progress="move"),),
        publishes=("progress", "target", "speed"),
    )
    for index in range(2)
)

# Writing a cartridge profile into the Hotcarts at the factory: the station
# starts it, the panel names the profile file ("" while none is chosen), and
# the station ends it with DONE.

FACTORY = (
    Procedure(
        "PROGRAM_HOTCARTS_PROCEDURE",
        start_if=("printer_idle",),
        steps=(Step("WAIT_FOR_PROFILE", on={
            "": Go(None),
            "DONE": Go(FINISH),
            "*": Go(None, do=("program_hotcarts",), when="valid_profile"),
        }),),
        on={"ABORT": Go(FINISH)},
        publishes=("profile", "hotend_cartridge_id", "programmed"),
    ),
)

# Service tests of the diagnostics menu, and the sensor noise measurement
# that a service engineer starts from outside.

TEST_ABORT = {"ABORT": Go(FINISH, do=("hotends_off",))}
SWITCH_TEST = dict(start_if=("printer_idle", "two_hotends"), on=TEST_ABORT)

DIAGNOSTICS = (
    Procedure(
        "GET_ENDSTOP_STATES",
        start_if=("printer_idle",),
        steps=(Step("READING", progress="endstops", on=TEST_ABORT),),
        publishes=("X", "Y", "Z"),
    ),
    Procedure(
        "PT100_HEATER_TEST",
        required=("target", "heating_time", "settling_time"),
        start_if=("printer_idle", "valid_heater_test"),
        on=TEST_ABORT,
        steps=(
            Step("PREPARING", enter=("set_metadata STATUS PREPARING",), duration=2.0),
            Step("STABILIZING", enter=("set_metadata STATUS STABILIZING",), wait="parameter_elapsed settling_time",
                 progress="remaining settling_time"),
            Step("HEATING", enter=("set_metadata STATUS HEATING", "record_hotend_temperatures start",
                                   "heat_hotends_to_parameter target"),
                 wait="parameter_elapsed heating_time", progress="remaining heating_time"),
            Step("HEATING_DONE", enter=("set_metadata STATUS HEATING_DONE", "record_hotend_temperatures end",
                                        "hotends_off"), duration=2.0),
            Step("FINISHED", enter=("set_metadata STATUS FINISHED",), on={"FINISH": Go(FINISH)}),
        ),
        on_finish=("hotends_off",),
        publishes=("STATUS", "REMAINING", "start_temperature_hotend_0", "start_temperature_hotend_1",
                   "end_temperature_hotend_0", "end_temperature_hotend_1"),
    ),
    Procedure(
        "TEST_XY_MOTION_SKIPS",
        start_if=("printer_idle",),
        on_start=("begin_xy_skips_test",),
        on=TEST_ABORT,
        steps=(
            Step("HOMING", duration=2.0, progress="time"),
            Step("MOVING", duration=16.0, progress="xy_skips"),
        ),
        publishes=("accelerations",),
    ),
    Procedure("TEST_SWITCH_UP", steps=(Step("SWITCHING", duration=3.0, progress="time"),), **SWITCH_TEST),
    Procedure("TEST_SWITCH_DOWN", steps=(Step("SWITCHING", duration=3.0, progress="time"),), **SWITCH_TEST),
    Procedure("TEST_SWITCH_UP_AND_DOWN", steps=(Step("SWITCHING", duration=30.0, progress="time"),),
              **SWITCH_TEST),
    Procedure(
        "TEST_EXTRUSION",
        required=("hotend_nr",),
        start_if=("printer_idle", "valid_hotend", "slot_has_cartridge", "slot_has_material"),
        on_start=("begin_extrusion_test",),
        on=TEST_ABORT,
        steps=(
            Step("HEATUP_WAIT", enter=("heat_slot load",), wait="slot_at_target", progress="slot_heating"),
            Step("EXTRUDING", duration=10.0, progress="extrusion", leave=("judge_extrusion",)),
        ),
        on_finish=("slot_off",),
        publishes=("display_hotend_nr", "extruded_length", "measured_length", "result"),
    ),
    Procedure(
        "GET_CAPACITIVE_SENSOR_NOISE",
        start_if=("printer_idle",),
        steps=(Step("MEASURING", duration=10.0, progress="time"),),
        on={"ABORT": Go(FINISH)},
        publishes=("progress",),
    ),
)

# Calibrations and the cleaning of a nozzle. The person answers each waiting
# step from the panel; "ABORT" gives up at any step.

CONTINUE = {"CONTINUE": Go(NEXT)}
CALIBRATION_START = ("printer_idle",)
LEVELLING_START = ("idle_or_level_check",)
XY_OFFSET_INPUT = {"USER_INPUT *": Go(NEXT, do=("store_xy_offset",), when="valid_xy_offset_input")}
BED_LEVEL_CORRECTION_MODES = ("manual", "automatic", "once a day", "once a week", "always", "at boot")


def calibration(key, steps, start_if=CALIBRATION_START, publishes=("progress",), on=None, **more):
    return Procedure(key, steps=steps, exclusive=True, start_if=start_if, on=on or {"ABORT": ABORT},
                     publishes=publishes, **more)


CALIBRATION = (
    calibration("CALIBRATE_LIFTING_SWITCH_WIZARD", (
        Step("WAIT_FOR_HOME", on={"HOME": Go(NEXT)}),
        Step("FIND_OFFSET", duration=6.0, progress="time"),
        Step("IS_IT_OK", on={"START_WIZARD": Go("WAIT_FOR_HOME"), "FINISHING_CHAIN": Go(NEXT)}),
        Step("FINISHING", duration=3.0, progress="time"),
    ), start_if=CALIBRATION_START + ("two_hotends",)),
    calibration("CALIBRATE_XY_AXIS_WIZARD", (
        Step("START", on=CONTINUE),
        Step("PRINT_CALIBRATION_GRID", enter=("heat_bed",), duration=20.0, progress="time"),
        Step("WAIT_SAFE_BED_TEMPERATURE", enter=("bed_off",), wait="bed_safe", progress="bed_cooling",
             on={"SKIP": Go(NEXT)}),
        Step("REMOVE_GLASS_PLATE", on=CONTINUE),
        Step("ANIMATE_X", on=CONTINUE),
        Step("X_OFFSET_INSTRUCTIONS", on=CONTINUE),
        Step("X_OFFSET", enter=("set_metadata axis X",), on=XY_OFFSET_INPUT),
        Step("ANIMATE_Y", on=CONTINUE),
        Step("Y_OFFSET_INSTRUCTIONS", on=CONTINUE),
        Step("Y_OFFSET", enter=("set_metadata axis Y",), on=XY_OFFSET_INPUT),
        Step("XY_OFFSET_CALIBRATED", on=CONTINUE),
        Step("PLACE_GLASS_PLATE_BACK", on=CONTINUE),
    ), start_if=CALIBRATION_START + ("two_hotends",), on_finish=("bed_off",)),
    calibration("XY_OFFSET_SETTINGS_WIZARD", (
        Step("X_OFFSET", enter=("set_metadata axis X",), on=XY_OFFSET_INPUT),
        Step("Y_OFFSET", enter=("set_metadata axis Y",), on=XY_OFFSET_INPUT),
        Step("XY_OFFSET_CALIBRATED", on=CONTINUE),
    ), start_if=("two_hotends",), publishes=("axis",)),
    # The manual levelling runs the plate's screws, then the Z offset of the
    # nozzle, each as a procedure of its own; also for a print whose check
    # waits for it.
    calibration("MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD", (
        Step("LEVEL_BED", run="MANUAL_LEVEL_BED_WIZARD"),
        Step("NOZZLE_OFFSET", run="MANUAL_NOZZLE_OFFSET_WIZARD"),
    ), start_if=LEVELLING_START, publishes=()),
    calibration("MANUAL_NOZZLE_OFFSET_WIZARD", (
        Step("MOVE_TO_CARD", duration=2.0, progress="time"),
        Step("WAIT_FOR_CARD", on=CONTINUE),
        Step("FIND_OFFSET", duration=4.0, progress="time", leave=("store_level_data",)),
    ), start_if=LEVELLING_START),
    calibration("MANUAL_LEVEL_BED_WIZARD", (
        Step("WAIT_FOR_START", on={"START": Go(NEXT)}),
        Step("HOME_BED_START", duration=3.0, progress="time"),
        Step("WAIT_MOVE_NEXT_POS_1", on={"MOVE_NEXT_POS": Go(NEXT)}),
        Step("WAIT_MOVE_NEXT_POS_2", on={"MOVE_NEXT_POS": Go(NEXT)}),
        Step("WAIT_MOVE_NEXT_POS_3", on={"MOVE_NEXT_POS": Go(NEXT)}),
        Step("WAIT_MOVE_NEXT_POS_4", on={"MOVE_NEXT_POS": Go(NEXT)}),
        Step("WAIT_MOVE_NEXT_POS_5", on={"MOVE_NEXT_POS": Go(NEXT)}),
        Step("WAIT_DONE", on={"DONE": Go(NEXT)}),
        Step("SAVE_POSITION", duration=3.0, progress="time", leave=("store_level_data",), next=FINISH),
        Step("HOME_BED_ABORT", duration=3.0, progress="time"),
    ), start_if=LEVELLING_START, on={"ABORT": Go("HOME_BED_ABORT")}),
    Procedure(
        "MOVE_BED",
        required=("target",),
        start_if=("valid_bed_move",),
        on_start=("begin_bed_move",),
        steps=(Step("MOVING", duration=0.3),),
        publishes=("target",),
    ),
    calibration("AUTO_LEVEL_BED", (
        Step("HOME_HEAD", duration=2.0, progress="time"),
        Step("WAIT_BED_TEMPERATURE", enter=("heat_bed",), wait="bed_at_target", progress="bed_heating"),
        Step("PROBING", duration=12.0, progress="time", leave=("store_level_data", "bed_off")),
        Step("CHOOSE_FREQUENCY", run="SET_BED_LEVEL_CORRECTION_MODE_WIZARD"),
    ), on_finish=("bed_off",)),
    calibration("SET_BED_LEVEL_CORRECTION_MODE_WIZARD", (
        Step("BED_LEVEL_CORRECTION_MODE", on={
            mode: Go(FINISH, do=(f"set_level_correction_mode {mode.replace(' ', '_')}",))
            for mode in BED_LEVEL_CORRECTION_MODES}),
    ), start_if=(), publishes=()),
    calibration("NOZZLE_CLEANING_WIZARD", (
        Step("DEPRIME", duration=4.0, progress="time"),
        Step("SELECT_HOTCARTS_TO_CLEAN", on={
            f"hotcart_{index}": Go(NEXT, do=(f"choose_cleaning_slot {index}",)) for index in range(2)}),
        Step("SHOW_LINK_TO_WEBSITE", on=CONTINUE),
        Step("SELECT_CLEANING_MATERIAL", on={
            "MATERIAL_PC": Go(NEXT, do=("set_metadata cleaning_material PC",)),
            "MATERIAL_PLA": Go(NEXT, do=("set_metadata cleaning_material PLA",))}),
        Step("REMOVE_BOWDEN_TUBE", on=CONTINUE),
        Step("HEATUP_TO_CLEANING_TEMP_WAIT", enter=("heat_for_cleaning",), wait="slot_at_target",
             progress="slot_heating"),
        Step("PERFORM_HOT_PULL", on=CONTINUE),
        Step("START_COLD_PULL", on=CONTINUE),
        Step("WAIT_FOR_STOP_PUSHING_TEMP", enter=("slot_off",), duration=4.0, progress="time"),
        Step("WAIT_FOR_COLD_PULL_TEMP", duration=4.0, progress="time"),
        Step("NORMALIZE_TEMPERATURE_AFTER_PRINT", duration=3.0, progress="time"),
        Step("PERFORM_COLD_PULL", on=CONTINUE),
        Step("REPEAT", on={"REPEAT": Go(NEXT), "CONTINUE": Go("REATTACH_BOWDEN_TUBE")}),
        Step("GO_TO_HOT_OR_COLD_PULL", on={"HOT_PULL": Go("HEATUP_TO_CLEANING_TEMP_WAIT"),
                                           "COLD_PULL": Go("START_COLD_PULL")}),
        Step("REATTACH_BOWDEN_TUBE", on=CONTINUE),
        Step("TURN_OFF_HEATERS", enter=("slot_off",), duration=3.0, progress="time"),
    ), on_finish=("slot_off",), publishes=("progress", "display_hotend_nr", "cleaning_material")),
)

# The first-run setups. The factory's setup calibrates the lift switch and
# then starts the owner's welcome setup; the welcome setup puts the Hotcarts
# in (or skips them), loads both materials, and ends with the network and the
# firmware.

HOTCART_1 = "MX 0.4"

SETUP = (
    Procedure(
        "FACTORY_SETUP_WIZARD",
        exclusive=True,
        start_if=("printer_idle",),
        steps=(
            Step("START", on=CONTINUE),
            Step("CALIBRATE_LIFTING_SWITCH", only_if="two_hotends", run="CALIBRATE_LIFTING_SWITCH_WIZARD"),
            Step("WAIT_BEFORE_FINISHING", on=CONTINUE),
        ),
        on={"ABORT": Go(FINISH, do=("mark_setup_aborted",))},
        on_finish=("start_unless_aborted WELCOME_SETUP_WIZARD",),
    ),
    Procedure(
        "WELCOME_SETUP_WIZARD",
        exclusive=True,
        start_if=("printer_idle",),
        on_start=("set_metadata_words next_expected_hotend_id SX 0.4",),
        steps=(
            Step("START", on=CONTINUE),
            Step("START2", on={"LOAD_HOTCARTS": Go(NEXT), "WIFI_SETUP": Go("WIFI_SETUP"),
                               "START_WIZARD": Go("START")}),
            Step("HOME_BED", on=CONTINUE),
            Step("WAIT_FOR_INSERT_CARTRIDGE_0", enter=(f"expect_cartridge 0 {HOTCART_1}",),
                 wait="slot_has_cartridge 0", auto_after=6.0, auto=("insert_expected_cartridge 0",)),
            Step("INSERT_CARTRIDGE_1", on=CONTINUE),
            Step("CHOOSE_SUPPORT_OR_BUILD", on={
                "SX 0.4": Go(NEXT, do=("set_metadata_words next_expected_hotend_id SX 0.4",)),
                "MX 0.4": Go(NEXT, do=("set_metadata_words next_expected_hotend_id MX 0.4",))}),
            Step("WAIT_FOR_INSERT_CARTRIDGE_1", enter=("expect_next_cartridge 1",),
                 wait="slot_has_cartridge 1", auto_after=6.0, auto=("insert_expected_cartridge 1",)),
            Step("WAIT_AFTER_INSERT_CARTRIDGES", on=CONTINUE),
            Step("CLOSE_FAN_BRACKET", on=CONTINUE),
            Step("EXPLAIN_LOAD_MATERIALS", on=CONTINUE),
            Step("CHECK_RFID_TAGS_PRESENT", duration=3.0),
            Step("EXPLAIN_LOAD_MATERIAL_1", on=CONTINUE),
            Step("START_LOAD_MATERIAL_1", enter=("set_parameter hotend_nr 1",), run="LOAD_MATERIAL_WIZARD"),
            Step("EXPLAIN_LOAD_MATERIAL_0", on=CONTINUE),
            Step("START_LOAD_MATERIAL_0", enter=("set_parameter hotend_nr 0",), run="LOAD_MATERIAL_WIZARD"),
            Step("WIFI_SETUP", on=CONTINUE),
            Step("WAIT_FOR_FIRMWARE_UPDATE", on=CONTINUE),
            Step("FINISHED_WELCOME_SETUP", on={"CONTINUE": Go(FINISH)}),
        ),
        on={"ABORT": ABORT},
        publishes=("next_expected_hotend_id", "display_hotend_nr", "expected", "detected"),
    ),
)

PROCEDURES = PRINTING + MATERIAL + HOTEND + HEAD + FACTORY + DIAGNOSTICS + CALIBRATION + SETUP
