"""The methods and signals of every service the display talks to, on top of
the model, the procedure engine and the fake devices."""

import os

from .bus import BusObject, Refused

PRINTER_PATH = "/nl/orvane/printer"
SUPPORTED_FILE_TYPES = [".gcode", ".gcode.gz"]
RESET_TEXT = "HJCCXTA_TDGVBFCFB_ZMG:mimzqms"

# The service names the simulator owns.
SERVICE_NAMES = ("nl.orvane.printer", "nl.orvane.system", "nl.orvane.network", "nl.orvane.material",
                 "nl.orvane.nfc", "nl.orvane.beep", "nl.orvane.led", "nl.orvane.cluster", "nl.orvane.message",
                 "nl.orvane.interface.http")


def install_printer(sim):
    printer = sim.model.printer
    engine = sim.engine

    @printer.method("startProcedure", "sa{sv}", "b")
    def start_procedure(key, arguments):
        parameters = {}
        for name, variant in arguments.items():
            if variant.signature != "s":
                raise Refused(f"parameter {name} must hold a text, got {variant.signature}", reply=False)
            parameters[name] = variant.value
        started, reason = engine.start(key, parameters)
        if not started:
            raise Refused(reason, reply=False)
        return True

    @printer.method("messageProcedure", "ss", "b")
    def message_procedure(key, message):
        accepted, reason = engine.message(key, message)
        if not accepted:
            raise Refused(reason, reply=False)
        return True

    @printer.method("getProcedureMetaData", "s", "a{sv}")
    def get_metadata(key):
        if key not in engine.procedures:
            raise Refused(f"unknown procedure {key}", reply={})
        return engine.metadata_of(key)

    @printer.method("getActiveProcedures", "", "a(ss)")
    def get_active():
        return [[key, step] for key, step in engine.active()]

    @printer.method("getXyOffsetIndexes", "", "a{sv}")
    def get_xy_offset_indexes():
        return dict(sim.model.xy_offsets)

    @printer.method("getHotendCartridgeProperty", "us", "v")
    def get_cartridge_property(index, name):
        cartridge = _slot(sim, index).cartridge
        if cartridge is None:
            return ""
        value = sim.cartridge_property(cartridge, name)
        if value is None:
            raise Refused(f"no cartridge property {name}")
        return value

    @printer.method("getHotendCartridgeSerial", "u", "s")
    def get_cartridge_serial(index):
        cartridge = _slot(sim, index).cartridge
        return cartridge["serial"] if cartridge else ""

    @printer.method("hasBuildPlateLevelData", "", "b")
    def has_level_data():
        return sim.model.level_data_known

    @printer.method("getSupportedFileTypes", "", "as")
    def get_supported_file_types():
        return list(SUPPORTED_FILE_TYPES)

    @printer.method("ignoreNewFirmwareVersion", "", "")
    def ignore_new_firmware():
        sim.system["ignored_version"] = sim.system["available_version"]

    @printer.method("getError", "", "iisa{sv}")
    def get_error():
        return list(sim.model.current_fault())

    @printer.method("clearError", "uu", "")
    def clear_error(level, code):
        if not sim.model.clear_fault(level, code):
            raise Refused(f"no current fault with level {level} and code {code}", reply=None)


def _slot(sim, index):
    if index >= len(sim.model.slots):
        raise Refused(f"no hot-end slot {index}")
    return sim.model.slots[index]


def install_system(sim):
    state = sim.system
    system = sim.server.add(BusObject("nl.orvane.system", "/nl/orvane/system"))
    path = system.path

    for member, key in (("getVersion", "version"), ("getPlatform", "platform"), ("getHostName", "host_name"),
                        ("getMachineName", "machine_name"), ("getLanguage", "language"),
                        ("getMachineGUID", "guid")):
        system.method(member, "", "s")(lambda key=key: state[key])

    @system.method("setLanguage", "s", "")
    def set_language(code):
        if not code:
            raise Refused("empty language code", reply=None)
        state["language"] = code

    @system.method("getMachineBOM", "", "(ii)")
    def get_bom():
        return list(state["bom"])

    @system.method("isDeveloperModeActive", "", "b")
    def is_developer_mode():
        return state["developer_mode"]

    @system.method("setDeveloperMode", "b", "")
    def set_developer_mode(on):
        switched_on = bool(on) and not state["developer_mode"]
        state["developer_mode"] = bool(on)
        if switched_on:
            # Remote login comes with a restart.
            sim.later(1.0, sim.reboot)

    @system.method("dumpLogs", "s", "")
    def dump_logs(target):
        def copied():
            if sim.drives.device_path_exists(target) and os.path.isdir(sim.drives._host(target)):
                sim.drives.write_file(os.path.join(target, "printer-logs.txt"), "simulated printer logs\n")
                sim.server.emit(path, "onLogFilesCopied", "b", [True])
            else:
                sim.server.emit(path, "onLogFilesCopied", "b", [False])
        sim.later(3.0, copied)

    @system.method("factoryReset", "s", "")
    def factory_reset(kind):
        if kind not in ("DESTROY", "SOFT_DESTROY"):
            raise Refused(f"unknown reset {kind!r}", reply=None)
        state["language"] = "en"
        state["machine_name"] = "Orvane Dual"
        sim.later(2.0, sim.reboot)

    @system.method("getUpdateState", "", "sd")
    def get_update_state():
        return [state["update_state"], float(state["update_progress"])]

    @system.method("startUpdate", "s", "")
    def start_update_from_bus(channel):
        if update_running(state):
            raise Refused("an update is already running", reply=None)
        _run_update(sim, local=False)

    @system.method("startLocalUpdate", "s", "")
    def start_local_update(file):
        if not file.endswith(".swu") or sim.drives.host_path(file) is None:
            state["update_outcome_local"] = "FAILED_USB"
        else:
            state["update_outcome_local"] = state["update_outcome"]
        _run_update(sim, local=True)

    @system.method("getUpdateTargetVersions", "", "a{ss}")
    def get_target_versions():
        return {"stable": state["available_version"], "testing": state["testing_version"]}

    @system.method("checkForFirmwareUpdates", "s", "")
    def check_for_updates(channel):
        def answer():
            outcome = state["check_outcome"]
            if outcome == "new":
                sim.server.emit(path, "onHasNewFirmware", "ss", [channel, state["available_version"]])
            elif outcome == "equal":
                sim.server.emit(path, "onHasEqualFirmware", "s", [channel])
            else:
                sim.server.emit(path, "onFirmwareVersionLoadFailed", "s", [channel])
        sim.later(1.5, answer)

    @system.method("wasUpdateCompleted", "", "b")
    def was_update_completed():
        return state["update_completed"]

    @system.method("acknowledgeUpdateCompleted", "", "")
    def acknowledge_update():
        state["update_completed"] = False

    @system.method("rebootMachine", "", "")
    def reboot():
        sim.later(1.0, sim.reboot)


def update_running(state):
    return state["update_state"] != "IDLE" and not state["update_state"].startswith("FAILED_")


def start_update(sim, local=False):
    """Starts an update from outside, as the web interface does: from the
    network, or (local) from a file the web interface uploaded, which goes
    as the update outcome says. False while an update runs."""
    if update_running(sim.system):
        return False
    if local:
        sim.system["update_outcome_local"] = sim.system["update_outcome"]
    _run_update(sim, local)
    return True


def _run_update(sim, local):
    """The update as the printer runs it: download (or copy), verify, install,
    reboot; a failure outcome set through the control interface stops it in
    the matching state. The download progress is reported in per cent."""
    state = sim.system
    path = "/nl/orvane/system"
    outcome = state["update_outcome_local"] if local else state["update_outcome"]
    sim.server.emit(path, "onUpdateProcedureStart")
    phases = [("COPYING", 3.0)] if local else [("INIT_DOWNLOAD", 1.0), ("DOWNLOADING", 10.0)]
    phases += [("VERIFYING", 3.0), ("INSTALLING", 8.0)]
    # Running from now on, so that a second start before the first step is refused.
    state.update(update_state=phases[0][0], update_progress=0.0)
    failure_phase = {"FAILED_DOWNLOAD": "DOWNLOADING", "FAILED_USB": "COPYING", "FAILED_SIGNATURE": "VERIFYING"}
    at = 0.0
    for phase, seconds in phases:
        def enter(phase=phase):
            state["update_state"] = phase
            state["update_progress"] = 0.0
        sim.later(at, enter)
        if phase == "DOWNLOADING":
            for tenth in range(1, 11):
                sim.later(at + seconds * tenth / 10, lambda tenth=tenth: state.update(update_progress=tenth * 10.0))
        at += seconds
        if failure_phase.get(outcome) == phase:
            sim.later(at, lambda: state.update(update_state=outcome, update_progress=0.0))
            return

    def finished():
        state.update(update_state="IDLE", update_progress=0.0, update_completed=True,
                     version=state["available_version"])
        sim.reboot()
    sim.later(at, finished)


def install_network(sim):
    state = sim.network
    network = sim.server.add(BusObject("nl.orvane.network", NETWORK_PATH))

    network.method("getMode", "", "s")(lambda: state["mode"])
    network.method("getWifiSetupState", "", "s")(lambda: state["wifi_setup_state"])
    network.method("getConnectedMethod", "", "s")(lambda: state["connected_method"] or "NONE")
    network.method("getIPv4Address", "", "s")(lambda: state["ipv4"])
    network.method("getIPv6Address", "", "s")(lambda: state["ipv6"])
    network.method("getNetworkName", "", "s")(lambda: state["network_name"])
    network.method("getMacAddresses", "", "a{ss}")(lambda: dict(state["mac_addresses"]))

    def switch(mode, connected, name="", setup_name=""):
        switch_network(sim, mode, connected, name, setup_name)

    network.method("setModeAutoConnect", "", "")(lambda: switch("AUTO", "CABLE"))
    network.method("setModeCable", "", "")(lambda: switch("CABLE", "CABLE"))
    network.method("setModeWireless", "", "")(lambda: switch("WIRELESS", "WIFI", "Workshop"))
    network.method("setModeHotspot", "", "")(lambda: switch("HOTSPOT", "HOTSPOT", "Orvane-Dual"))
    network.method("setModeOffline", "", "")(lambda: switch("OFFLINE", ""))

    @network.method("setModeWifiSetup", "s", "")
    def set_mode_wifi_setup(name):
        if not name:
            raise Refused("the hotspot needs a name", reply=None)
        switch("WIFI SETUP", "", setup_name=name)
        state["wifi_setup_run"] += 1
        run = state["wifi_setup_run"]
        at = 0.0
        # The hotspot then waits for a person's phone: what follows is stepped
        # from outside (step_wifi_setup). A setup started again, ended, or
        # stepped from outside stops the steps still to come.
        for setup_state, seconds in (("STARTUP", 2.0), ("SCAN", 3.0), ("HOTSPOT", 0)):
            sim.later(at, lambda setup_state=setup_state: state["mode"] == "WIFI SETUP"
                      and state["wifi_setup_run"] == run and state.update(wifi_setup_state=setup_state))
            at += seconds



NETWORK_PATH = "/nl/orvane/network"


def switch_network(sim, mode, connected, name="", setup_name=""):
    sim.network.update(mode=mode, connected_method=connected, network_name=name,
                       ipv4="192.0.2.17" if connected else "", ipv6="2001:db8::17" if connected else "",
                       wifi_setup_state="UNKNOWN", hotspot_name=setup_name)
    sim.server.emit(NETWORK_PATH, "modeChanged", "s", [mode])


WIFI_SETUP_STEPS = ("STARTUP", "SCAN", "HOTSPOT", "WAIT FOR NETWORK", "TRY TO CONNECT", "FAILED", "CONNECTED")


def step_wifi_setup(sim, setup_state):
    """Moves a running WiFi setup to a state, as the person's phone and the
    network do: any state of the service's list (jumps and repeats
    included), or CONNECTED, which joins the chosen network and so ends the
    setup mode. False when no setup runs."""
    state = sim.network
    if state["mode"] != "WIFI SETUP":
        return False
    state["wifi_setup_run"] += 1
    if setup_state == "CONNECTED":
        switch_network(sim, "WIRELESS", "WIFI", "Workshop")
    else:
        state["wifi_setup_state"] = setup_state
    return True


def install_material(sim):
    catalogue = sim.catalogue
    material = sim.server.add(BusObject("nl.orvane.material", "/nl/orvane/material"))

    def criteria(filter_map):
        result = {}
        for key, variant in filter_map.items():
            if variant.signature != "s":
                raise Refused(f"filter {key} must hold a text, got {variant.signature}", reply=[])
            result[key] = variant.value
        return result

    material.method("getMaterials", "a{sv}", "aa{ss}")(
        lambda filter_map: [catalogue.fields(record) for record in catalogue.matching(criteria(filter_map))])
    material.method("getMaterialsForManualSelection", "", "aa{ss}")(
        lambda: [catalogue.fields(record) for record in catalogue.manual_selection()])
    material.method("getMaterialFilterKeys", "a{sv}", "a{sas}")(
        lambda filter_map: catalogue.filter_keys(criteria(filter_map)))

    @material.method("getMaterialNameFields", "s", "sss")
    def get_name_fields(guid):
        record = catalogue.by_guid(guid)
        if record is None:
            return ["", "", ""]
        return [record["brand"], record["material"], record["color"]]


def install_nfc(sim):
    nfc = sim.server.add(BusObject("nl.orvane.nfc", "/nl/orvane/nfc"))

    def tag(index):
        """The tag of the spool on the feeder's holder, if it has one."""
        guid = sim.behaviour.readable_spool(_slot(sim, index).index)
        if guid is None:
            return None
        return f"04{index:02X}{abs(hash(guid)) % 0xFFFFFFFFFF:010X}"

    nfc.method("getLinkedTagUID", "u", "s")(lambda index: tag(index) or "")

    @nfc.method("getMaterialAmount", "u", "dd")
    def get_material_amount(index):
        if tag(index) is None:
            return [0.0, 0.0]
        return [sim.spool_remaining[index], 250000.0]

    nfc.method("isHardwareDetected", "", "b")(lambda: True)
    nfc.method("getAllVisibleTags", "", "a{ss}")(
        lambda: {tag(index): sim.model.slots[index].spool for index in range(len(sim.model.slots)) if tag(index)})


def install_auxiliary(sim):
    server = sim.server
    beep = server.add(BusObject("nl.orvane.beep", "/nl/orvane/beep"))
    beep.method("beep", "uu", "")(lambda frequency, duration: None)

    led = server.add(BusObject("nl.orvane.led", "/nl/orvane/led"))
    for name in ("Hue", "Saturation", "Brightness", "UserBrightness"):
        key = name.lower()
        led.method(f"getMainLighting{name}", "", "d")(lambda key=key: float(sim.led[key]))
        led.method(f"setMainLighting{name}", "d", "")(lambda value, key=key: sim.led.update({key: value}))

    @led.method("setMainLightingUserBrightness", "d", "")
    def set_user_brightness(value):
        if not 0 <= value <= 100:
            raise Refused(f"the brightness must lie between 0 and 100, not {value:g}", reply=None)
        sim.led["userbrightness"] = value
    led.method("getMainLightingModeFlag", "s", "b")(lambda name: bool(sim.led["flags"].get(name, False)))
    led.method("setMainLightingModeFlag", "sb", "")(lambda name, on: sim.led["flags"].update({name: bool(on)}))
    led.method("blinkMainLighting", "du", "")(lambda value, count: None)

    cluster = server.add(BusObject("nl.orvane.cluster", "/nl/orvane/cluster"))

    @cluster.method("resetSettings", "s", "")
    def reset_cluster(scope):
        if scope != "USER":
            raise Refused(f"unknown reset scope {scope!r}", reply=None)

    message = server.add(BusObject("nl.orvane.message", "/nl/orvane/message"))

    @message.method("dismissMessage", "", "")
    def dismiss_message():
        if sim.web_message is None:
            raise Refused("no message is shown", reply=None)
        sim.clear_web_message()

    auth = server.add(BusObject("nl.orvane.interface.http", "/nl/orvane/interface/http/auth"))

    def answer(request, verdict):
        entry = sim.access_requests.get(request)
        if entry is None:
            raise Refused(f"no access request {request!r}", reply=None)
        if entry["answer"] is not None:
            raise Refused(f"access request {request!r} was already answered", reply=None)
        entry["answer"] = verdict

    auth.method("allowAuthorizationRequest", "s", "")(lambda request: answer(request, "allowed"))
    auth.method("denyAuthorizationRequest", "s", "")(lambda request: answer(request, "denied"))

    @auth.method("resetSettings", "s", "")
    def reset_web_api(text):
        if text != RESET_TEXT:
            raise Refused("wrong reset text", reply=None)
        for entry in sim.access_requests.values():
            if entry["answer"] == "allowed":
                entry["answer"] = "revoked"
