/*
 * Plays the printer service for the printing screens. The constructor reuses PrinterProcedures on
 * the same MockService and adds properties and setProperty on the printer, bed, head and both
 * slots. It also adds refusable procedure starts, supported file types and a fixed cartridge
 * property. Per-object attributes drive the answers: served_properties holds property values,
 * refused holds names setProperty rejects, and refused_starts and file_types live on the printer.
 * change() stores a value and announces it, and deliver() waits on a counter-valued marker
 * property read back from the program's printer cache. starts() and writes() turn recorded calls
 * into compact lists.
 */
#include "Support/PrintingDouble.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Support/PrivateBus.h"

#include <stdexcept>

namespace {

// The name of the printer property used as a delivery marker; its value is a counter that rises
// with each deliver().
constexpr char const* MARKER = "test_marker";

constexpr char const* PRINTER_PROPERTIES =
    "{'state': 'idle', 'job_state': 'none', 'hotend_count': dbus.Int32(2), "
    "'feature_filament_flow_sensor': dbus.Int32(1), 'movement_speed_modifier': 100.0, "
    "'extrusion_amount_modifier': 100.0}";

constexpr char const* SLOT_PROPERTIES =
    "{'is_present': dbus.Int32(1), 'current_temperature': 22.0, 'target_temperature': 0.0, "
    "'tune_offset_temperature': 0.0, 'material_guid': '', 'enable_flow_errors': dbus.Int32(1), "
    "'ignore_flow_errors_until': 0.0}";

// setProperty as the printer's objects answer it: stored and announced, or
// refused with false for the names a test refuses.
constexpr char const* SET_PROPERTY =
    "if args[0] in self.refused:\n"
    "    ret = False\n"
    "else:\n"
    "    self.served_properties[args[0]] = args[1]\n"
    "    self.EmitSignal('nl.orvane', 'propertyChanged', 'sv', [args[0], args[1]])\n"
    "    ret = True";

// The Python expression for the object at path in the double's object table.
std::string objectOf(std::string const& path)
{
    return "objects[" + MockService::quote(path) + "]";
}

// The program's object for path, made now so that it follows the changes.
void follow(std::string const& path)
{
    // Creating the singleton makes the program fetch and follow that object. Paths other than
    // these four create nothing; the printer's own object already exists once PrinterProcedures
    // has attached to it.
    if (path == PrintingDouble::BED) {
        DBusPrinterBed::getInstance();
    } else if (path == PrintingDouble::HEAD) {
        DBusPrinterHead::getInstance();
    } else if (path == PrintingDouble::SLOT_0) {
        DBusPrinterHeadSlot::getInstance(0);
    } else if (path == PrintingDouble::SLOT_1) {
        DBusPrinterHeadSlot::getInstance(1);
    }
}

} // namespace

// m_service is declared before m_procedures, so it is built first and PrinterProcedures gets a
// reference to a constructed service.
PrintingDouble::PrintingDouble() : m_service(DBusPrinter::SERVICE), m_procedures(m_service, PRINTER_PROPERTIES)
{
    struct Object
    {
        char const* path;
        char const* properties;
    } const others[] = {
        {BED, "{'current_temperature': 22.0, 'target_temperature': 0.0, 'pre_tune_target_temperature': 0.0, "
              "'tune_offset_temperature': 0.0}"},
        {HEAD, "{'cooling_fan_speed': 0.0}"},
        {SLOT_0, SLOT_PROPERTIES},
        {SLOT_1, SLOT_PROPERTIES},
    };
    for (auto const& object : others) {
        m_service.addProperties(object.path, object.properties);
    }
    // Each object gets its own empty refused set, so setProperty accepts every name until
    // refuseWrites adds one.
    for (char const* path : {PRINTER, BED, HEAD, SLOT_0, SLOT_1}) {
        m_service.addMethod(path, "setProperty", "sv", "b", SET_PROPERTY);
        m_service.run(objectOf(path) + ".refused = set()");
    }
    std::string const printer = objectOf(PRINTER);
    m_service.run(printer + ".refused_starts = set()");
    m_service.run(printer + ".file_types = ['.gcode', '.gcode.gz']");
    // A start is accepted only while accept_starts is true and the key is not in refused_starts.
    m_service.addMethod(PRINTER, "startProcedure", "sa{sv}", "b",
                        "ret = self.accept_starts and args[0] not in self.refused_starts");
    m_service.addMethod(PRINTER, "getSupportedFileTypes", "", "as",
                        "ret = dbus.Array(self.file_types, signature='s')");
    // Every index and property name gets the same string answer.
    m_service.addMethodReturning(PRINTER, "getHotendCartridgeProperty", "us", "v", "dbus.String('AA 0.4')");
}

void PrintingDouble::change(std::string const& path, std::string const& name, std::string const& pythonValue)
{
    // The object is created and the bus round trip finished before the signal goes out, so the
    // program is already following the object when the change arrives.
    follow(path);
    PrivateBus::sync();
    std::string const value = objectOf(path) + ".served_properties[" + MockService::quote(name) + "]";
    m_service.run(value + " = " + pythonValue);
    // The signal carries the stored Python expression itself, so the announced value is exactly
    // the one getProperties would now answer.
    m_service.emitSignal(path, "propertyChanged", "sv", "[" + MockService::quote(name) + ", " + value + "]");
    deliver();
}

void PrintingDouble::preset(std::string const& path, std::string const& name, std::string const& pythonValue)
{
    // Only stores the value; no signal is sent, so it affects objects the program reads
    // afterwards.
    m_service.run(objectOf(path) + ".served_properties[" + MockService::quote(name) + "] = " + pythonValue);
}

void PrintingDouble::remove(std::string const& path, std::string const& name)
{
    // pop with a None default makes removing an absent name a no-op.
    m_service.run(objectOf(path) + ".served_properties.pop(" + MockService::quote(name) + ", None)");
}

void PrintingDouble::refuseWrites(std::string const& path, std::string const& name, bool refuse)
{
    // add and discard on a Python set: refusing twice or allowing an unrefused name changes
    // nothing.
    m_service.run(objectOf(path) + ".refused." + (refuse ? "add(" : "discard(") + MockService::quote(name) +
                  ")");
}

void PrintingDouble::refuseStarts(std::string const& key, bool refuse)
{
    m_service.run(objectOf(PRINTER) + ".refused_starts." + (refuse ? "add(" : "discard(") +
                  MockService::quote(key) + ")");
}

void PrintingDouble::setSupportedFileTypes(std::string const& pythonList)
{
    m_service.run(objectOf(PRINTER) + ".file_types = " + pythonList);
}

void PrintingDouble::deliver()
{
    // A change of a property that no screen follows, sent last: once it has
    // arrived, so has everything before it.
    ++m_markers;
    m_service.emitSignal(PRINTER, "propertyChanged", "sv",
                         std::string("['") + MARKER + "', dbus.Int32(" + std::to_string(m_markers) +
                             ", variant_level=1)]");
    int const marker = m_markers;
    if (!PrivateBus::deliverUntil(
            [marker] { return DBusPrinter::getInstance()->getProperty(MARKER).getInt() == marker; })) {
        // A timeout throws instead of returning, so the test stops at the point where delivery
        // failed.
        throw std::runtime_error("the program did not receive the printer's signals");
    }
}

std::vector<std::string> PrintingDouble::starts()
{
    std::vector<std::string> result;
    for (auto const& call : m_procedures.answers()) {
        // answers() also holds messageProcedure calls; only the starts are kept.
        if (call.rfind("startProcedure(", 0) == 0) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<std::string> PrintingDouble::writes()
{
    std::vector<std::string> result;
    for (auto const& line : m_service.fullCalls()) {
        // "path interface setProperty('name', <value>)"
        std::size_t const member = line.find(" setProperty('");
        if (member == std::string::npos) {
            continue;
        }
        std::string const arguments = line.substr(member + 14, line.size() - member - 15);
        std::size_t const quote = arguments.find("', ");
        result.push_back(line.substr(0, line.find(' ')) + " " + arguments.substr(0, quote) + " " +
                         arguments.substr(quote + 3));
    }
    return result;
}
