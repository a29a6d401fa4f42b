"""The system, network, material, NFC and auxiliary services and the mount
signals, over a real bus."""

import os

import pytest
from dbus_fast import Variant

from busclient import BusError
from printersim.client import ControlError

SYSTEM = ("nl.orvane.system", "/nl/orvane/system")
NETWORK = ("nl.orvane.network", "/nl/orvane/network")
MATERIAL = ("nl.orvane.material", "/nl/orvane/material")
NFC = ("nl.orvane.nfc", "/nl/orvane/nfc")
LED = ("nl.orvane.led", "/nl/orvane/led")
MESSAGE = ("nl.orvane.message", "/nl/orvane/message")
AUTH = ("nl.orvane.interface.http", "/nl/orvane/interface/http/auth")


@pytest.mark.parametrize("service, member, signature, body, reply_signature", [
    (SYSTEM, "getVersion", "", [], "s"),
    (SYSTEM, "getPlatform", "", [], "s"),
    (SYSTEM, "getHostName", "", [], "s"),
    (SYSTEM, "getMachineName", "", [], "s"),
    (SYSTEM, "getLanguage", "", [], "s"),
    (SYSTEM, "setLanguage", "s", ["nl"], ""),
    (SYSTEM, "getMachineBOM", "", [], "(ii)"),
    (SYSTEM, "getMachineGUID", "", [], "s"),
    (SYSTEM, "isDeveloperModeActive", "", [], "b"),
    (SYSTEM, "setDeveloperMode", "b", [True], ""),
    (SYSTEM, "dumpLogs", "s", ["/media/usb0"], ""),
    (SYSTEM, "getUpdateState", "", [], "sd"),
    (SYSTEM, "getUpdateTargetVersions", "", [], "a{ss}"),
    (SYSTEM, "checkForFirmwareUpdates", "s", ["stable"], ""),
    (SYSTEM, "wasUpdateCompleted", "", [], "b"),
    (SYSTEM, "acknowledgeUpdateCompleted", "", [], ""),
    (NETWORK, "getMode", "", [], "s"),
    (NETWORK, "getWifiSetupState", "", [], "s"),
    (NETWORK, "getConnectedMethod", "", [], "s"),
    (NETWORK, "getIPv4Address", "", [], "s"),
    (NETWORK, "getIPv6Address", "", [], "s"),
    (NETWORK, "getNetworkName", "", [], "s"),
    (NETWORK, "getMacAddresses", "", [], "a{ss}"),
    (MATERIAL, "getMaterials", "a{sv}", [{}], "aa{ss}"),
    (MATERIAL, "getMaterialsForManualSelection", "", [], "aa{ss}"),
    (MATERIAL, "getMaterialFilterKeys", "a{sv}", [{}], "a{sas}"),
    (MATERIAL, "getMaterialNameFields", "s", ["unknown"], "sss"),
    (NFC, "getLinkedTagUID", "u", [0], "s"),
    (NFC, "getMaterialAmount", "u", [0], "dd"),
    (NFC, "isHardwareDetected", "", [], "b"),
    (NFC, "getAllVisibleTags", "", [], "a{ss}"),
    (("nl.orvane.beep", "/nl/orvane/beep"), "beep", "uu", [440, 25], ""),
    (LED, "getMainLightingHue", "", [], "d"),
    (LED, "setMainLightingUserBrightness", "d", [55.0], ""),
    (LED, "getMainLightingModeFlag", "s", ["on_when_printing"], "b"),
    (LED, "setMainLightingModeFlag", "sb", ["on_when_printing", False], ""),
    (LED, "blinkMainLighting", "du", [50.0, 3], ""),
    (("nl.orvane.cluster", "/nl/orvane/cluster"), "resetSettings", "s", ["USER"], ""),
])
def test_methods_answer_with_their_wire_types(printer, service, member, signature, body, reply_signature):
    reply = printer.bus.reply(*service, member, signature, body)
    assert reply.signature == reply_signature
    assert printer.calls(member=member)[0]["status"] == "ok"


@pytest.mark.parametrize("service, member, signature, body", [
    (("nl.orvane.beep", "/nl/orvane/beep"), "beep", "ii", [440, 25]),
    (LED, "setMainLightingHue", "i", [3]),
    (NFC, "getMaterialAmount", "s", ["0"]),
    (SYSTEM, "setDeveloperMode", "s", ["yes"]),
])
def test_wrong_argument_types_are_refused(printer, service, member, signature, body):
    with pytest.raises(BusError) as refused:
        printer.bus.call(*service, member, signature, body)
    assert refused.value.name == "org.freedesktop.DBus.Error.InvalidArgs"
    assert printer.calls(member=member)[0]["status"] == "refused"


def test_settings_are_kept(printer):
    printer.bus.call(*SYSTEM, "setLanguage", "s", ["de"])
    printer.bus.call(*LED, "setMainLightingUserBrightness", "d", [35.5])
    printer.bus.call(*LED, "setMainLightingModeFlag", "sb", ["glow_when_print_is_finished", False])
    assert printer.bus.call(*SYSTEM, "getLanguage") == "de"
    assert printer.bus.call(*LED, "getMainLightingUserBrightness") == 35.5
    assert printer.bus.call(*LED, "getMainLightingModeFlag", "s", ["glow_when_print_is_finished"]) is False
    # A brightness out of its range is refused and the last one kept.
    printer.bus.call(*LED, "setMainLightingUserBrightness", "d", [100.5])
    assert printer.calls(member="setMainLightingUserBrightness")[-1]["status"] == "refused"
    assert printer.bus.call(*LED, "getMainLightingUserBrightness") == 35.5


@pytest.mark.parametrize("kind, refused", [("DESTROY", False), ("SOFT_DESTROY", False), ("destroy", True)])
def test_factory_reset_takes_only_its_two_kinds_and_reboots(printer, kind, refused):
    mark = printer.bus.mark()
    printer.bus.call(*SYSTEM, "factoryReset", "s", [kind])
    assert (printer.calls(member="factoryReset")[0]["status"] == "refused") is refused
    if not refused:
        printer.bus.wait_for_signal("onReboot", mark)


@pytest.mark.parametrize("outcome, member, body", [
    ("new", "onHasNewFirmware", ["stable", "2.4.0"]),
    ("equal", "onHasEqualFirmware", ["stable"]),
    ("failed", "onFirmwareVersionLoadFailed", ["stable"]),
])
def test_the_firmware_check_answers_as_the_control_interface_says(printer, outcome, member, body):
    printer.control.firmware(check=outcome)
    mark = printer.bus.mark()
    printer.bus.call(*SYSTEM, "checkForFirmwareUpdates", "s", ["stable"])
    assert printer.bus.wait_for_signal(member, mark)[4] == body


def test_an_update_downloads_installs_and_reboots(printer):
    mark = printer.bus.mark()
    printer.bus.call(*SYSTEM, "startUpdate", "s", ["default"])
    printer.bus.wait_for_signal("onUpdateProcedureStart", mark)
    states = set()
    progress = []

    def follow():
        state, value = printer.bus.call(*SYSTEM, "getUpdateState")
        states.add(state)
        if state == "DOWNLOADING":
            progress.append(value)
        return printer.bus.signals_since(mark, "onReboot")

    printer.wait_until(follow, 10, "the reboot after the update")
    assert {"DOWNLOADING", "INSTALLING"} <= states
    assert progress == sorted(progress) and progress[-1] > progress[0]
    assert printer.bus.call(*SYSTEM, "wasUpdateCompleted") is True
    assert printer.bus.call(*SYSTEM, "getVersion") == "2.4.0"
    printer.bus.call(*SYSTEM, "acknowledgeUpdateCompleted")
    assert printer.bus.call(*SYSTEM, "wasUpdateCompleted") is False


@pytest.mark.parametrize("outcome, local, file", [
    ("FAILED_DOWNLOAD", False, ""),
    ("FAILED_SIGNATURE", False, ""),
    ("success", True, "/media/usb0/not-there.swu"),
])
def test_a_failed_update_stops_in_its_failure_state(printer, outcome, local, file):
    printer.control.firmware(update=outcome)
    if local:
        printer.bus.call(*SYSTEM, "startLocalUpdate", "s", [file])
    else:
        printer.bus.call(*SYSTEM, "startUpdate", "s", ["default"])
    expected = "FAILED_USB" if local else outcome
    printer.wait_until(lambda: printer.bus.call(*SYSTEM, "getUpdateState")[0] == expected, 10, expected)
    assert printer.bus.call(*SYSTEM, "wasUpdateCompleted") is False


def test_log_files_are_copied_to_a_drive(printer):
    mark = printer.bus.mark()
    printer.bus.call(*SYSTEM, "dumpLogs", "s", ["/media/usb0"])
    assert printer.bus.wait_for_signal("onLogFilesCopied", mark)[4] == [True]
    assert os.path.isfile(os.path.join(printer.stack.sysroot, "media/usb0/printer-logs.txt"))
    printer.bus.call(*SYSTEM, "dumpLogs", "s", ["/media/usb7"])
    assert printer.bus.wait_for_signal("onLogFilesCopied", mark, where=lambda body: body == [False])


@pytest.mark.parametrize("member, mode, connected", [
    ("setModeWireless", "WIRELESS", "WIFI"),
    ("setModeCable", "CABLE", "CABLE"),
    ("setModeHotspot", "HOTSPOT", "HOTSPOT"),
    ("setModeOffline", "OFFLINE", "NONE"),
    ("setModeAutoConnect", "AUTO", "CABLE"),
])
def test_network_modes_switch_and_are_announced(printer, member, mode, connected):
    mark = printer.bus.mark()
    printer.bus.call(*NETWORK, member)
    assert printer.bus.wait_for_signal("modeChanged", mark)[4] == [mode]
    assert printer.bus.call(*NETWORK, "getMode") == mode
    assert printer.bus.call(*NETWORK, "getConnectedMethod") == connected
    assert bool(printer.bus.call(*NETWORK, "getIPv4Address")) == (connected != "NONE")


def test_wifi_setup_goes_through_its_states(printer):
    mark = printer.bus.mark()
    printer.bus.call(*NETWORK, "setModeWifiSetup", "s", ["Orvane-Setup-3F2A"])
    assert printer.bus.wait_for_signal("modeChanged", mark)[4] == ["WIFI SETUP"]
    seen = []
    printer.wait_until(lambda: seen.append(printer.bus.call(*NETWORK, "getWifiSetupState"))
                       or seen[-1] == "HOTSPOT", 10, "the hotspot waiting for a phone")
    assert "STARTUP" in seen or "SCAN" in seen


def test_a_wifi_setup_is_stepped_from_outside_until_it_joins_a_network(printer):
    with pytest.raises(ControlError, match="no WiFi setup is running"):
        printer.control.wifi_setup("HOTSPOT")
    printer.bus.call(*NETWORK, "setModeWifiSetup", "s", ["KX-3d4e5f"])
    # Jumps and repeats are the network's own; the automatic steps stop once stepped.
    for setup_state in ("TRY TO CONNECT", "FAILED", "FAILED", "HOTSPOT", "WAIT FOR NETWORK"):
        printer.control.wifi_setup(setup_state)
        assert printer.bus.call(*NETWORK, "getWifiSetupState") == setup_state
    mark = printer.bus.mark()
    printer.control.wifi_setup("CONNECTED")
    assert printer.bus.wait_for_signal("modeChanged", mark)[4] == ["WIRELESS"]
    assert printer.bus.call(*NETWORK, "getWifiSetupState") == "UNKNOWN"
    assert printer.bus.call(*NETWORK, "getNetworkName") == "Workshop"
    with pytest.raises(ControlError, match="state must be one of"):
        printer.control.wifi_setup("CONNECTING")


def test_the_catalogue_narrows_by_filter(printer):
    every = printer.bus.call(*MATERIAL, "getMaterials", "a{sv}", [{}])
    pla = printer.bus.call(*MATERIAL, "getMaterials", "a{sv}", [{"material": Variant("s", "PLA")}])
    assert len(pla) < len(every) and {record["material"] for record in pla} == {"PLA"}
    assert set(pla[0]) == {"guid", "brand", "material", "color"}
    keys = printer.bus.call(*MATERIAL, "getMaterialFilterKeys", "a{sv}",
                            [{"brand": Variant("s", "Orvane"), "material": Variant("s", "PLA")}])
    assert keys["material"] == ["PLA"] and "Red" in keys["color"]
    manual = printer.bus.call(*MATERIAL, "getMaterialsForManualSelection")
    assert {record["brand"] for record in manual} == {"Generic"}
    assert printer.bus.call(*MATERIAL, "getMaterialNameFields", "s", [pla[0]["guid"]]) == \
        [pla[0]["brand"], "PLA", pla[0]["color"]]
    assert printer.bus.call(*MATERIAL, "getMaterialNameFields", "s", ["no-such-guid"]) == ["", "", ""]


def test_a_filter_value_that_is_no_text_is_refused(printer):
    assert printer.bus.call(*MATERIAL, "getMaterials", "a{sv}", [{"material": Variant("i", 1)}]) == []
    assert printer.calls(member="getMaterials")[0]["status"] == "refused"


def test_spool_tags_report_the_material_left(printer):
    remaining, capacity = printer.bus.call(*NFC, "getMaterialAmount", "u", [0])
    assert 0 < remaining < capacity
    uid = printer.bus.call(*NFC, "getLinkedTagUID", "u", [0])
    assert uid and printer.bus.call(*NFC, "getAllVisibleTags")[uid] == \
        printer.control.properties()["slot0"]["material_guid"]


def test_web_messages_show_and_clear(printer):
    mark = printer.bus.mark()
    printer.control.send_message("Please load white PLA", "DONE")
    assert printer.bus.wait_for_signal("onDisplayMessageFromUser", mark)[4] == ["Please load white PLA", "DONE"]
    printer.bus.call(*MESSAGE, "dismissMessage")
    printer.bus.wait_for_signal("onClearMessageFromUser", mark)
    printer.bus.call(*MESSAGE, "dismissMessage")
    assert [call["status"] for call in printer.calls(member="dismissMessage")] == ["ok", "refused"]
    printer.control.send_message("Second", "OK")
    printer.control.clear_message()
    printer.wait_until(lambda: len(printer.bus.signals_since(mark, "onClearMessageFromUser")) == 2, 5,
                       "the second clear")


def test_access_requests_are_answered_once(printer):
    mark = printer.bus.mark()
    first = printer.control.request_access("Pelora", "ada")
    second = printer.control.request_access("Slicer", "bob")
    printer.bus.wait_for_signal("onNewAuthorizationRequest", mark, where=lambda body: body[2] == second)
    signals = [signal[4] for signal in printer.bus.signals_since(mark, "onNewAuthorizationRequest")]
    assert signals == [["Pelora", "ada", first], ["Slicer", "bob", second]]
    printer.bus.call(*AUTH, "allowAuthorizationRequest", "s", [second])
    printer.bus.call(*AUTH, "denyAuthorizationRequest", "s", [second])
    printer.bus.call(*AUTH, "denyAuthorizationRequest", "s", ["request-99"])
    answers = printer.control.access_requests()
    assert (answers[first]["answer"], answers[second]["answer"]) == (None, "allowed")
    statuses = [call["status"] for call in printer.calls(path=AUTH[1])]
    assert statuses == ["ok", "refused", "refused"]


def test_drives_come_and_go_with_mount_units(printer):
    mark = printer.bus.mark()
    printer.control.insert_drive("usb1")
    signal = printer.bus.wait_for_signal("UnitNew", mark)
    assert signal[:4] == ("/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager", "UnitNew", "so")
    assert signal[4][0] == "media-usb1.mount"
    with open(os.path.join(printer.stack.sysroot, "proc/mounts")) as file:
        mounts = [line.split() for line in file]
    assert ["/media/usb0", "/media/usb1"] == [fields[1] for fields in mounts if "usb" in fields[1]]
    drive = os.path.join(printer.stack.sysroot, "media/usb1")
    assert os.path.isfile(os.path.join(drive, "Brackets/Large/wall_mount.gcode"))
    printer.control.remove_drive("usb1")
    assert printer.bus.wait_for_signal("UnitRemoved", mark)[4][0] == "media-usb1.mount"
    assert not os.path.exists(drive)
    with open(os.path.join(printer.stack.sysroot, "proc/mounts")) as file:
        assert "/media/usb1" not in file.read()
