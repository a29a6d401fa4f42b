/*
 * Plays the printer's D-Bus services as one MockService: the constructor gives each object its
 * properties and methods, seeds the attributes that the method bodies read, and only then claims
 * the bus names and waits on the bus. Tests change answers by rewriting those attributes through
 * set(). They send signals through deliver(), which waits on a marker signal counted by this
 * object's own proxy. They read the recorded calls back, optionally narrowed to one member.
 * insertDrive and removeDrive keep a list of mounted drives, rebuild the test's /proc/mounts from
 * it and then announce the change with a unit signal on the file-system path.
 */
#include "Support/PrinterDouble.h"

#include "DBus/DBusBeep.h"
#include "DBus/DBusCluster.h"
#include "DBus/DBusDisplayMessage.h"
#include "DBus/DBusFileSystem.h"
#include "DBus/DBusInterfaceHttpAuth.h"
#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "DBus/DBusSystem.h"
#include "DBus/Proxy.h"
#include "Support/PrivateBus.h"
#include "Support/TestEnvironment.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Path and interface of the marker signal that deliver() sends after each real signal and that
// m_marker counts.
constexpr char const* MARKER_PATH = "/test/marker";
constexpr char const* MARKER_INTERFACE = "org.tavir.Test";
// The root line that every generated mounts file starts with; writeMounts appends one line per
// drive after it.
constexpr char const* BASE_MOUNTS = "/dev/root / ext4 rw 0 0\n";

// The bus names claimed at the end of the constructor, once every object and attribute below
// exists.
std::vector<std::string> const SERVICES{
    DBusPrinter::SERVICE, DBusSystem::SERVICE,         DBusNfc::SERVICE,
    DBusCluster::SERVICE, DBusDisplayMessage::SERVICE, DBusInterfaceHttpAuth::SERVICE,
    DBusBeep::SERVICE,
};

} // namespace

// The names are taken once every object is in place, as the printer's
// services do when they start: a program that follows them may ask at once.
PrinterDouble::PrinterDouble() : m_mock(std::string("org.tavir.PrinterDouble"))
{
    std::string const printer = DBusPrinter::PATH;
    m_mock.addProperties(
        printer, "{'state': 'idle', 'job_state': 'none', 'hotend_count': dbus.Int32(2), "
                 "'machine_type_name': 'Orvane Dual', 'feature_filament_flow_sensor': dbus.Int32(1)}");
    // One property set per head slot, at the prefix plus the slot index, so slot 1 lives at
    // PATH_PREFIX + "1".
    for (int slot = 0; slot < DBusPrinterHeadSlot::SLOT_COUNT; ++slot) {
        m_mock.addProperties(
            DBusPrinterHeadSlot::PATH_PREFIX + std::to_string(slot),
            "{'is_present': dbus.Int32(1), 'current_temperature': 24.5, 'target_temperature': 0.0}");
    }
    // Answers that never change use addMethodReturning; answers a test may change use a body that
    // reads an attribute seeded by set() below, so a later set() changes the answer without
    // registering the method again.
    m_mock.addMethodReturning(printer, "getError", "", "iisa{sv}", "(255, 0, '', {})");
    m_mock.addMethodReturning(printer, "getActiveProcedures", "", "a(ss)", "[]");
    m_mock.addMethod(printer, "startProcedure", "sa{sv}", "b", "ret = self.start_answer");
    m_mock.addMethod(printer, "messageProcedure", "ss", "b", "ret = self.message_answer");
    // A key with no stored metadata answers an empty dictionary rather than an error.
    m_mock.addMethod(printer, "getProcedureMetaData", "s", "a{sv}",
                     "ret = dbus.Dictionary(self.metadata.get(args[0], {}), signature='sv')");
    // args[0] is the cartridge index and args[1] the property name, both looked up in the
    // cartridges attribute; the seeded data gives the same property as Int32 for one index and as
    // a double for the other.
    m_mock.addMethod(printer, "getHotendCartridgeProperty", "us", "v",
                     "ret = self.cartridges[args[0]][args[1]]");
    m_mock.addMethod(printer, "getHotendCartridgeSerial", "u", "s",
                     "ret = self.cartridges[args[0]]['serial']");
    m_mock.addMethod(printer, "clearError", "uu", "");
    set(printer, "start_answer", "True");
    set(printer, "message_answer", "True");
    set(printer, "metadata", "{}");
    set(printer, "cartridges",
        "{0: {'serial': '4A3C19F2000012AB', 'time_spend_hot': dbus.Int32(90), "
        "'material_extruded': 12345.0, 'max_exp_temperature': dbus.Int32(262)}, "
        "1: {'serial': '4A3C19F2000031CD', 'time_spend_hot': 30.0, "
        "'material_extruded': dbus.Int32(250), 'max_exp_temperature': 240.5}}");

    std::string const system = DBusSystem::PATH;
    m_mock.addMethodReturning(system, "getLanguage", "", "s", "'en'");
    m_mock.addMethod(system, "getVersion", "", "s", "ret = self.version");
    m_mock.addMethod(system, "getMachineBOM", "", "(ii)", "ret = self.bom");
    m_mock.addMethod(system, "isDeveloperModeActive", "", "b", "ret = self.developer");
    m_mock.addMethod(system, "setDeveloperMode", "b", "");
    // Answers a string and a double together, taken from two separate attributes so a test can
    // change state and progress independently.
    m_mock.addMethod(system, "getUpdateState", "", "sd", "ret = (self.update_state, self.update_progress)");
    m_mock.addMethod(system, "getUpdateTargetVersions", "", "a{ss}",
                     "ret = dbus.Dictionary(self.target_versions, signature='ss')");
    m_mock.addMethod(system, "checkForFirmwareUpdates", "s", "");
    m_mock.addMethod(system, "startUpdate", "s", "");
    m_mock.addMethod(system, "startLocalUpdate", "s", "");
    m_mock.addMethod(system, "wasUpdateCompleted", "", "b", "ret = self.update_completed");
    m_mock.addMethod(system, "acknowledgeUpdateCompleted", "", "");
    // Succeeds silently unless reset_refused is true; set(system, "reset_refused", "True") makes
    // every later call fail with a D-Bus error.
    m_mock.addMethod(system, "factoryReset", "s", "",
                     "if self.reset_refused: raise dbus.exceptions.DBusException('refused', "
                     "name='nl.orvane.Error.Refused')");
    m_mock.addMethod(system, "rebootMachine", "", "");
    m_mock.addMethod(system, "dumpLogs", "s", "");
    set(system, "version", "'5.2.1'");
    set(system, "bom", "(dbus.Int32(9051), dbus.Int32(1))");
    set(system, "developer", "False");
    set(system, "update_state", "'IDLE'");
    set(system, "update_progress", "0.0");
    set(system, "target_versions", "{'stable': '5.3.0', 'testing': '5.4.0'}");
    set(system, "update_completed", "False");
    set(system, "reset_refused", "False");

    std::string const nfc = DBusNfc::PATH;
    m_mock.addMethod(nfc, "isHardwareDetected", "", "b", "ret = self.hardware");
    m_mock.addMethod(nfc, "getAllVisibleTags", "", "a{ss}",
                     "ret = dbus.Dictionary(self.tags, signature='ss')");
    // An index with no linked tag answers an empty string.
    m_mock.addMethod(nfc, "getLinkedTagUID", "u", "s", "ret = self.linked.get(args[0], '')");
    set(nfc, "hardware", "True");
    set(nfc, "tags", "{}");
    set(nfc, "linked", "{}");

    // These objects only get methods without bodies, so calls to them succeed and can be checked
    // through calls().
    m_mock.addMethod(DBusBeep::PATH, "beep", "uu", "");
    m_mock.addMethod(DBusCluster::PATH, "resetSettings", "s", "");
    m_mock.addMethod(DBusDisplayMessage::PATH, "dismissMessage", "", "");
    m_mock.addMethod(DBusInterfaceHttpAuth::PATH, "allowAuthorizationRequest", "s", "");
    m_mock.addMethod(DBusInterfaceHttpAuth::PATH, "denyAuthorizationRequest", "s", "");
    m_mock.addMethod(DBusInterfaceHttpAuth::PATH, "resetSettings", "s", "");

    // A marker sent after a signal arrives after it: when its handler has
    // run, every handler of the signal has run too.
    m_marker = std::make_unique<DBus::Proxy>("", MARKER_PATH, MARKER_INTERFACE);
    // Each marker signal raises m_markers; deliver() compares the count before and after it sends
    // a marker.
    m_marker->attachSignal("Marker", [this](DBus::Message*) { ++m_markers; });
    // Starts with only the root mount, so no drive is present until insertDrive.
    TestEnvironment::writeFile("/proc/mounts", BASE_MOUNTS);
    for (std::string const& service : SERVICES) {
        m_mock.claim(service);
    }
    // A blocking round trip to the bus daemon, so the name claims have been handled before a test
    // starts.
    PrivateBus::sync();
}

PrinterDouble::~PrinterDouble() = default;

void PrinterDouble::set(std::string const& path, std::string const& name, std::string const& value)
{
    // Builds a Python assignment, e.g. set(DBusSystem::PATH, "developer", "True") runs
    // objects[<quoted path>].developer = True in the double.
    m_mock.run("objects[" + MockService::quote(path) + "]." + name + " = " + value);
}

void PrinterDouble::deliver(std::string const& path, std::string const& member, std::string const& signature,
                            std::string const& arguments, std::string const& interface)
{
    // The real signal and the marker come from the same sender in this order, so the bus hands
    // them over in the same order. Once the count has risen, the program has handled the real
    // signal and everything sent before it.
    int const before = m_markers;
    m_mock.emitSignal(path, member, signature, arguments, interface);
    m_mock.emitSignal(MARKER_PATH, "Marker", "", "[]", MARKER_INTERFACE);
    // ASSERT_TRUE here is a fatal failure that ends only this function; the message names the
    // signal and its arguments.
    ASSERT_TRUE(PrivateBus::deliverUntil([&] { return m_markers > before; })) << member << arguments;
}

std::vector<std::string> PrinterDouble::calls(std::string const& path, std::string const& member)
{
    std::vector<std::string> found;
    for (auto const& call : m_mock.calls(path)) {
        // Matches member plus "(" at the start, so asking for "beep" does not also pick up a call
        // to a member such as "beepLong".
        if (call.rfind(member + "(", 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

void PrinterDouble::insertDrive(std::string const& name, std::vector<std::string> const& files)
{
    for (auto const& file : files) {
        TestEnvironment::writeFile("/media/" + name + "/" + file, "");
    }
    // A drive with no files still gets a .keep file, so its directory exists like a real mount
    // point.
    if (files.empty()) {
        TestEnvironment::writeFile("/media/" + name + "/.keep", "");
    }
    m_drives.push_back(name);
    // The mounts file is rewritten before UnitNew is sent, so the program already finds the drive
    // listed when it handles the signal.
    writeMounts();
    deliver(DBusFileSystem::PATH, "UnitNew", "so", "['media-" + name + ".mount', dbus.ObjectPath('/a')]",
            DBusFileSystem::INTERFACE);
}

void PrinterDouble::removeDrive(std::string const& name)
{
    // Removes every entry with that name; a name that was never inserted leaves the list
    // unchanged, but the signal is still sent.
    m_drives.erase(std::remove(m_drives.begin(), m_drives.end(), name), m_drives.end());
    writeMounts();
    // Its files go with it.
    std::filesystem::remove_all(TestEnvironment::hostPath("/media/" + name));
    deliver(DBusFileSystem::PATH, "UnitRemoved", "so", "['media-" + name + ".mount', dbus.ObjectPath('/a')]",
            DBusFileSystem::INTERFACE);
}

void PrinterDouble::writeMounts()
{
    std::string mounts = BASE_MOUNTS;
    for (std::size_t i = 0; i < m_drives.size(); ++i) {
        // Device names follow list positions: the first drive is /dev/sda1 and the second
        // /dev/sdb1, so removing the first drive renames the next one to sda1 in the rewritten
        // file.
        mounts += "/dev/sd" + std::string(1, static_cast<char>('a' + i)) + "1 /media/" + m_drives[i] +
                  " vfat rw 0 0\n";
    }
    TestEnvironment::writeFile("/proc/mounts", mounts);
}
