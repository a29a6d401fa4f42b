"""The printer's fault codes as the display knows them: the message of each
code with its named placeholders, the support page it points to, and the level
that the printer usually raises it with. The console lists them, and the
control interface checks the parameters of a raised fault against them."""

import re

# (code, usual level, message, support page or None)
FAULTS = (
    (0, 5, "An unspecified error has occurred. Restart the printer or go to ", "ER11"),
    (1, 5, "Max temp. error on the Hotcart in print head slot {display_hotend_nr}. Go to ", "ER12"),
    (2, 5, "Min temp. error on the Hotcart in print head slot {display_hotend_nr}. Go to ", "ER13"),
    (3, 5, "Max temp. error on the build plate. Go to ", "ER14"),
    (4, 5, "Heater error on the Hotcart in print head slot {display_hotend_nr}. Go to ", "ER15"),
    (5, 5, "The Z axis is stuck or the limit switch is broken. Go to ", "ER16"),
    (6, 5, "The X or Y axis is stuck or the limit switch is broken. Go to ", "ER17"),
    (7, 5, "There is a communication error with the print head. Go to ", "ER18"),
    (8, 5, "There is an I2C communication error. Go to ", "ER19"),
    (9, 5, "There is an error with the safety circuit. Go to ", "ER20"),
    (10, 5, "There is a sensor error within the print head. Go to ", "ER21"),
    (11, 4, "Missing Hotcart in print head slot {display_hotend_nr}. Please insert a Hotcart.", None),
    (12, 4, "Detected move outside of normal printer volume.", None),
    (13, 4, "An unspecified error has occurred in the motion controller. Restore to defaults.", None),
    (14, 4, "Material has ran out. Please load a new material to continue this print.", None),
    (15, 4, "Build plate level for this Hotcart combination is unknown.", None),
    (16, 4, "Active leveling correction failed. Manually level the build plate or go to ", "ER22"),
    (17, 4, "The lift switch position has the wrong offset. Please re-calibrate.", None),
    (18, 4, "An incorrect print temperature is specified. Go to ", "ER23"),
    (19, 4, "An incorrect build plate temperature is specified. Go to ", "ER24"),
    (20, 4, "Material expected to be used by Hotcart in head slot {display_hotend_nr}, but no material loaded. "
            "Please load material.", None),
    (21, 4, "This print job is not suitable for this printer. Go to ", "ER26"),
    (22, 4, "This print job is not suitable for this printer. Go to ", "ER26"),
    (23, 4, "This print job is not suitable for this printer. Go to ", "ER26"),
    (24, 4, "Hotcart in print head slot {display_hotend_nr} nozzle size mismatch. Please change the Hotcart.", None),
    (25, 4, "Material {display_hotend_nr}: {material_type_selected} does not match the {material_type_print} "
            "material used in the print.", None),
    (26, 4, "This print job is larger than the printer's build volume. Please change your print file.", None),
    (27, 4, "This print job is not suitable for this printer. Go to ", "ER26"),
    (28, 4, "An error occurred while processing this print job. Line nr = {file_line_nr}.", None),
    (29, 4, "Same height detected for both Hotcarts. Check calibration lift switch.", None),
    (30, 4, "Difference between detected height of both Hotcarts exceeds realistic values.", None),
    (31, 4, "Hotcart in head slot {display_hotend_nr}: {detected_cartridge_type} is not compatible with loaded "
            "material {material_name}.", None),
    (32, 4, "Material {display_hotend_nr}: {material_name} is not compatible with the {detected_cartridge_type} "
            "Hotcart {display_hotend_nr}.", None),
    (33, 4, "The Hotcart {detected_cartridge_type} in print head slot {display_hotend_nr} is not compatible with "
            "material {material_name}.", None),
    (34, 5, "The motion controller failed to update. Go to ", "ER25"),
    (35, 4, "There is a problem with the active level sensor.", None),
    (36, 4, "An unrecognized Hotcart was inserted in the print head.", None),
    (37, 4, "Detected too many new materials, ensure only one new material is present.", None),
    (38, 4, "Material {material_name} is not recommended to be used in Hotcart {detected_cartridge_type}.", None),
    (39, 4, "Set of Hotcarts is not calibrated. Improve quality by running XY Calibrate.", None),
    (40, 2, "The build plate is taking too long to warm up.", None),
    (41, 2, "Hotcart in head slot {display_hotend_nr} is taking too long to warm up.", None),
    (42, 6, "New firmware is available: {new_version}\nCurrent: {current_version}", None),
    (43, 4, "Clean the Hotcart(s) and/or build plate and retry.", None),
    (44, 4, "The quick leveling data is corrupt. Please perform active leveling from the menu.", None),
    (45, 4, "An internal flow sensor error occurred.", None),
)

# What each level does on the display's fault screen.
LEVELS = {
    0: "information, no buttons", 1: "information, no buttons", 2: "warning, no buttons",
    3: "warning, no buttons", 4: "error, answered on the display", 5: "critical error",
    6: "critical error (code 42: IGNORE and INSTALL)", 7: "critical error",
}

HOTEND_COUNT = 2
TEXT_LIMIT = 64
LINE_LIMIT = 2**31 - 1

# The kind of every placeholder: a hot-end number as the display counts them
# (from 1), a line number of a print file, or a short text.
PARAMETER_KINDS = {"display_hotend_nr": "hotend", "file_line_nr": "line"}

_PLACEHOLDER = re.compile(r"\{([a-z_]+)\}")


def placeholders(message):
    """The placeholder names of a message, each once, in order."""
    names = []
    for name in _PLACEHOLDER.findall(message):
        if name not in names:
            names.append(name)
    return names


def kind_of(name):
    return PARAMETER_KINDS.get(name, "text")


def table():
    """The fault list as the console shows it."""
    return [{"code": code, "level": level, "text": message, "page": page,
             "parameters": [{"name": name, "kind": kind_of(name)} for name in placeholders(message)]}
            for code, level, message, page in FAULTS]


_MESSAGES = {code: message for code, _, message, _ in FAULTS}


def parameter_problem(name, value):
    """Why a value does not fit the placeholder, or None when it does."""
    kind = kind_of(name)
    if kind in ("hotend", "line"):
        if isinstance(value, bool) or not isinstance(value, int):
            return f"parameter {name!r} must be a whole number"
        if kind == "hotend" and not 1 <= value <= HOTEND_COUNT:
            return f"parameter {name!r} must be a hot-end number from 1 to {HOTEND_COUNT}"
        if kind == "line" and not 1 <= value <= LINE_LIMIT:
            return f"parameter {name!r} must be a line number from 1 to {LINE_LIMIT}"
        return None
    if not isinstance(value, str):
        return f"parameter {name!r} must be a text"
    if not value.strip():
        return f"parameter {name!r} must not be empty"
    if len(value) > TEXT_LIMIT:
        return f"parameter {name!r} must be at most {TEXT_LIMIT} characters"
    if any(ord(character) < 32 or ord(character) == 127 for character in value):
        return f"parameter {name!r} must not hold control characters"
    return None


def check_parameters(code, parameters):
    """Why the parameters do not fit the fault code, or None when they do.

    A known code takes exactly the placeholders of its message, each with a
    value of its kind, as the printer sends them. Codes the display does not
    know show the printer's own text, so their parameters are free.
    """
    message = _MESSAGES.get(code)
    if message is None:
        return None
    wanted = placeholders(message)
    for name in parameters:
        if name not in wanted:
            takes = ", ".join(wanted) if wanted else "no parameters"
            return f"code {code} takes {takes}, not {name!r}"
    for name in wanted:
        if name not in parameters:
            return f"code {code} needs the parameter {name!r}"
        problem = parameter_problem(name, parameters[name])
        if problem:
            return problem
    return None
