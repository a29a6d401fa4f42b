// Messages from the bus: the fuzzer's bytes are read as one marshalled D-Bus
// message, which is read through every reader of DBus::Message and then
// handled as the bus handles what it receives (owner changes, signals to the
// proxies of every service the program talks to, answers), with callbacks
// attached that use what they are given.

#include "Check.h"
#include "DBus/Bus.h"
#include "DBus/DBusBeep.h"
#include "DBus/DBusCluster.h"
#include "DBus/DBusDisplayMessage.h"
#include "DBus/DBusFileSystem.h"
#include "DBus/DBusInterfaceHttpAuth.h"
#include "DBus/DBusLed.h"
#include "DBus/DBusMaterial.h"
#include "DBus/DBusNetwork.h"
#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "DBus/DBusSystem.h"
#include "DBus/Message.h"
#include "FuzzSysroot.h"
#include "UnicodeString.h"
#include "UntrustedText.h"

#include <cstdint>
#include <memory>
#include <string>

#include <dbus/dbus.h>

namespace {

// The properties and procedures that screens follow.
constexpr char const* PROPERTIES[] = {
    "state", "job_state", "hotend_count", "current_temperature", "target_temperature", "progress"};
// The procedure keys for which start, next-step and finished callbacks are attached on the printer
// proxy.
constexpr char const* PROCEDURES[] = {"PRINT", "CHANGE_MATERIAL_WIZARD", "CALIBRATE_XY_OFFSET"};

// Decoding yields at most one character per byte, so the decoded size cannot exceed the byte
// count; the cleaned line is dropped, since only the cleaning itself is exercised.
void useText(std::string const& text)
{
    UnicodeString const decoded(text);
    DISPLAY_CHECK(decoded.size() <= text.size());
    UntrustedText::line(text);
}

// Reads the value through every getter, whatever its kind, and recurses into each list entry, so
// nested lists are walked to their full depth.
void useValue(Variant const& value)
{
    useText(value.getString());
    value.getInt();
    value.getDouble();
    useText(value.repr());
    for (int i = 0; i < value.getListSize(); ++i) {
        useValue(value.getListEntry(i));
    }
}

// Registers callbacks on the proxies once, at start-up, so that the signals handleMessage delivers
// reach code that reads their arguments.
void attachEverything()
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    for (char const* key : PROCEDURES) {
        printer->attachStartProcedure(key, [](std::string const& step) { useText(step); });
        // Captures the printer and the key so the callback can also ask for the current step of
        // the same procedure.
        printer->attachNextStepProcedure(key, [printer, key](std::string const& step) {
            useText(step);
            useText(printer->getCurrentStep(key));
        });
        // A finished procedure must no longer be reported as active when its callback runs.
        printer->attachFinishedProcedure(key,
                                         [printer, key] { DISPLAY_CHECK(!printer->isProcedureActive(key)); });
    }
    printer->attachError([](DBusPrinter::ErrorLevel, int, std::string const& text,
                            std::map<std::string, Variant> const& parameters) {
        useText(text);
        // The parameter map is wrapped in a Variant so useValue walks each of its values.
        useValue(Variant(parameters));
    });
    // Both head slots, 0 and 1, follow the same properties as the printer, bed and head.
    DBusObjectWithProperties* const objects[] = {
        printer, DBusPrinterBed::getInstance(), DBusPrinterHead::getInstance(),
        DBusPrinterHeadSlot::getInstance(0), DBusPrinterHeadSlot::getInstance(1)};
    for (DBusObjectWithProperties* object : objects) {
        for (char const* name : PROPERTIES) {
            object->attachPropertyChanged(name, [](Variant value) { useValue(value); });
        }
    }

    DBusSystem* system = DBusSystem::getInstance();
    system->attachOnUpdateStart([] {});
    system->attachOnReboot([] {});
    system->attachOnFirmwareVersionUpdate([](std::string const& current, std::string const& next) {
        useText(current);
        useText(next);
    });
    // useText takes a string reference, so it serves directly as the callback.
    system->attachOnFirmwareVersionEqual(useText);
    system->attachOnFirmwareVersionLoadFailed(useText);
    system->attachLogFilesCopied([](bool) {});
    DBusNetwork::getInstance()->attachModeChanged([](DBusNetwork::Mode) {});
    DBusDisplayMessage::getInstance()->attachOnDisplayMessageFromUser(
        [](std::string const& title, std::string const& message) {
            useText(title);
            UntrustedText::message(message);
        });
    DBusDisplayMessage::getInstance()->attachOnClearMessageFromUser([] {});
    DBusInterfaceHttpAuth::getInstance()->attachOnNewAuthorizationRequest(
        [](std::string const& id, std::string const& application, std::string const& user) {
            useText(id);
            useText(application);
            useText(user);
        });
    DBusFileSystem::getInstance()->attachOnUsbNewStorage([] {});
    DBusFileSystem::getInstance()->attachOnUsbRemoved([] {});
    DBusMaterial::getInstance();
    DBusNfc::getInstance();
    DBusBeep::getInstance();
    DBusLed::getInstance();
    DBusCluster::getInstance();
}

// Reads every argument with the typed readers, opening every container.
void readTyped(DBus::Message& message, int depth)
{
    while (message.hasArgument()) {
        message.readBoolean();
        message.readInt();
        message.readDouble();
        useText(message.readString());
        std::shared_ptr<DBus::Message> container = message.readArray();
        if (!container) {
            container = message.readStruct();
        }
        if (!container) {
            container = message.readDict();
        }
        if (container) {
            // A demarshalled message cannot nest this deep, since D-Bus limits nesting to 32
            // arrays and 32 structs.
            DISPLAY_CHECK(depth < 100);
            readTyped(*container, depth + 1);
        } else {
            message.iterNext();
        }
    }
}

} // namespace

// The sysroot is made before attachEverything creates any proxy singleton.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSysroot::getInstance();
    attachEverything();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Only a null message counts as failure, so the error is freed unread.
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* const message =
        dbus_message_demarshal(reinterpret_cast<char const*>(data), static_cast<int>(size), &error);
    dbus_error_free(&error);
    if (message == nullptr) {
        return 0;
    }
    {
        // The reader takes a reference of its own, leaving this function's reference for
        // handleMessage and the final unref.
        DBus::Message reader(dbus_message_ref(message));
        while (reader.hasArgument()) {
            useValue(reader.readVariant());
        }
        // Each pass rewinds so that every way of reading starts from the first argument.
        reader.rewind();
        for (auto const& [key, value] : reader.readStringVariantDictionary()) {
            useText(key);
            useValue(value);
        }
        reader.rewind();
        for (auto const& [key, value] : reader.readStringStringDictionary()) {
            useText(key);
            useText(value);
        }
        reader.rewind();
        readTyped(reader, 0);
    }
    // The same message then goes through the bus's own handling: owner changes, signals to the
    // attached proxies, or ping answers.
    DBus::Bus::getInstance()->handleMessage(message);
    dbus_message_unref(message);
    return 0;
}
