/*
 * Adds procedure tracking to the property cache. Start, next-step and finished signals update
 * m_active_procedures, which maps each procedure key to the steps seen so far, and then run the
 * callbacks registered for that key. When the service's owner goes away every procedure is
 * finished; when it returns, the list is rebuilt from a query and the current fault is reported
 * again. Procedure metadata is cached per key together with its fetch time.
 */
#include "DBus/DBusPrinter.h"

#include "Clock.h"
#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"

#include <memory>
#include <utility>

DBusPrinter* DBusPrinter::getInstance()
{
    static DBusPrinter* instance = new DBusPrinter();
    return instance;
}

// The base constructor has already subscribed to propertyChanged and fetched the properties before
// these signals are attached.
DBusPrinter::DBusPrinter() : DBusObjectWithProperties(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{
    getProxy()->attachSignal("onProcedureStart",
                             [this](DBus::Message* message) { onProcedureStart(message); });
    getProxy()->attachSignal("onProcedureNextStep",
                             [this](DBus::Message* message) { onProcedureNextStep(message); });
    getProxy()->attachSignal("onProcedureFinished",
                             [this](DBus::Message* message) { onProcedureFinished(message); });
    getProxy()->attachServiceOwnerChanged([this](bool present) {
        if (present) {
            onServiceStarted();
        } else {
            onServiceEnded();
        }
    });
}

void DBusPrinter::attachServiceStarted(std::function<void()> callback)
{
    m_service_started_callbacks.add(std::move(callback));
}

void DBusPrinter::onServiceEnded()
{
    // The procedures ended with the service that ran them; no screen may
    // stay up on a step that nobody will follow. Nor is its metadata true.
    m_metadata.clear();
    m_metadata_times.clear();
    finishAllProcedures();
}

void DBusPrinter::onServiceStarted()
{
    // The base class has fetched the properties again by now.
    m_metadata.clear();
    m_metadata_times.clear();
    // Procedures that the service that came does not run are over.
    finishAllProcedures();
    // The list was just emptied, so every running procedure is reported afresh to its start and
    // next-step callbacks.
    updateInitialActiveProcedures();
    // This runs only once attachError has installed a handler; the fault is then parsed exactly as
    // an onError signal would be.
    if (m_error_handler) {
        auto call = getProxy()->createCall("getError");
        call->call();
        m_error_handler(call.get());
    }
    m_service_started_callbacks.call();
}

void DBusPrinter::finishAllProcedures()
{
    while (!m_active_procedures.empty()) {
        // The key is copied out before finishProcedure erases its entry. begin() is read again on
        // each pass because the erase invalidates the old iterator.
        std::string const key = m_active_procedures.begin()->first;
        finishProcedure(key);
    }
}

void DBusPrinter::finishProcedure(std::string const& key)
{
    // The entry is erased before the callbacks run, so isProcedureActive is already false inside
    // them. A key that was never active still runs its finished callbacks.
    m_active_procedures.erase(key);
    auto const found = m_finished_callbacks.find(key);
    if (found != m_finished_callbacks.end()) {
        found->second.call();
    }
}

DBusPrinter::ErrorLevel DBusPrinter::toErrorLevel(int level)
{
    // Example: 3 gives level 3, while -1 or 8 give NO_FAULT (255).
    if (level >= 0 && level <= 7) {
        return static_cast<ErrorLevel>(level);
    }
    return NO_FAULT;
}

bool DBusPrinter::startProcedure(std::string const& key)
{
    return startProcedure(key, {});
}

bool DBusPrinter::startProcedure(std::string const& key, std::map<std::string, std::string> const& arguments)
{
    auto call = getProxy()->createCall("startProcedure");
    call->param(key);
    call->param(arguments);
    call->call();
    return call->readBoolean();
}

bool DBusPrinter::messageProcedure(std::string const& key, std::string const& message)
{
    auto call = getProxy()->createCall("messageProcedure");
    call->param(key);
    call->param(message);
    call->call();
    return call->readBoolean();
}

DBusPrinter::MetaData const& DBusPrinter::getMetaData(std::string const& key, std::uint64_t maxAgeMs)
{
    std::uint64_t const now = getMilliseconds();
    auto const cached = m_metadata.find(key);
    // The subtraction is unsigned. With maxAgeMs 0 the test is never true, so a fetch always
    // happens. Example: fetched at 1000 with maxAgeMs 500, a call at 1400 gives 400 < 500 and
    // returns the cached copy; a call at 1600 fetches again. Both maps are written together, so a
    // cached key always has a time.
    if (cached != m_metadata.end() && now - m_metadata_times[key] < maxAgeMs) {
        return cached->second;
    }
    auto call = getProxy()->createCall("getProcedureMetaData");
    call->param(key);
    call->call();
    // std::map nodes do not move when other keys are inserted, so the returned reference stays
    // valid. A later fetch for the same key replaces its contents in place.
    MetaData& entry = m_metadata[key];
    entry = call->readStringVariantDictionary();
    m_metadata_times[key] = now;
    return entry;
}

void DBusPrinter::updateInitialActiveProcedures()
{
    auto call = getProxy()->createCall("getActiveProcedures");
    call->call();
    std::shared_ptr<DBus::Message> procedures = call->readArray();
    if (!procedures) {
        return;
    }
    // Each struct holds a key and then its current step; the loop ends when readStruct gives null.
    while (std::shared_ptr<DBus::Message> procedure = procedures->readStruct()) {
        std::string const key = procedure->readString();
        std::string const step = procedure->readString();
        // A procedure already known from a signal is skipped, so its callbacks do not run twice.
        if (isProcedureActive(key)) {
            continue;
        }
        // Only the current step is recorded, so getCurrentStep works but earlier steps stay
        // unknown.
        m_active_procedures[key].push_back(step);
        callStepCallbacks(m_start_callbacks, key, step);
        callStepCallbacks(m_next_step_callbacks, key, step);
    }
}

std::map<std::string, Variant> DBusPrinter::getXyOffsetIndexes()
{
    auto call = getProxy()->createCall("getXyOffsetIndexes");
    call->call();
    return call->readStringVariantDictionary();
}

Variant DBusPrinter::getHotendCartridgeProperty(int index, std::string const& name)
{
    auto call = getProxy()->createCall("getHotendCartridgeProperty");
    call->param(index);
    call->param(name);
    call->call();
    return call->readVariant();
}

std::string DBusPrinter::getHotendCartridgeSerial(int index)
{
    auto call = getProxy()->createCall("getHotendCartridgeSerial");
    call->param(index);
    call->call();
    return call->readString();
}

bool DBusPrinter::hasBuildPlateLevelData()
{
    auto call = getProxy()->createCall("hasBuildPlateLevelData");
    call->call();
    return call->readBoolean();
}

std::vector<std::string> DBusPrinter::getSupportedFileTypes()
{
    auto call = getProxy()->createCall("getSupportedFileTypes");
    call->call();
    std::vector<std::string> types;
    std::shared_ptr<DBus::Message> array = call->readArray();
    if (!array) {
        return types;
    }
    for (std::string type = array->readString(); !type.empty(); type = array->readString()) {
        types.push_back(std::move(type));
    }
    return types;
}

void DBusPrinter::ignoreNewFirmwareVersion()
{
    getProxy()->createCall("ignoreNewFirmwareVersion")->call();
}

void DBusPrinter::clearError(std::uint8_t level, int code)
{
    auto call = getProxy()->createCall("clearError");
    call->param(int(level));
    call->param(code);
    call->call();
}

void DBusPrinter::attachStartProcedure(std::string const& key, StepCallback callback)
{
    m_start_callbacks[key].add(std::move(callback));
}

void DBusPrinter::attachNextStepProcedure(std::string const& key, StepCallback callback)
{
    m_next_step_callbacks[key].add(std::move(callback));
}

void DBusPrinter::attachFinishedProcedure(std::string const& key, FinishedCallback callback)
{
    m_finished_callbacks[key].add(std::move(callback));
}

bool DBusPrinter::isProcedureActive(std::string const& key) const
{
    return m_active_procedures.count(key) != 0;
}

std::string DBusPrinter::getCurrentStep(std::string const& key) const
{
    auto const found = m_active_procedures.find(key);
    if (found == m_active_procedures.end() || found->second.empty()) {
        return std::string();
    }
    return found->second.back();
}

void DBusPrinter::attachError(ErrorCallback callback)
{
    // The callback is captured by value, so the handler can be stored twice: as the signal handler
    // and in m_error_handler for reuse on restart. The fields are read as level, code, text, then
    // parameters.
    auto handler = [callback](DBus::Message* message) {
        int const level = message->readInt();
        int const code = message->readInt();
        std::string const text = message->readString();
        std::map<std::string, Variant> const parameters = message->readStringVariantDictionary();
        callback(toErrorLevel(level), code, text, parameters);
    };
    // The subscription comes before the query, so a fault raised in between is still heard.
    getProxy()->attachSignal("onError", handler);
    // A later attachError replaces the handler that onServiceStarted uses.
    m_error_handler = handler;
    auto call = getProxy()->createCall("getError");
    call->call();
    handler(call.get());
}

void DBusPrinter::callStepCallbacks(std::map<std::string, CallbackList<std::string>> const& callbacks,
                                    std::string const& key, std::string const& step) const
{
    auto const found = callbacks.find(key);
    if (found != callbacks.end()) {
        found->second.call(step);
    }
}

void DBusPrinter::onProcedureStart(DBus::Message* message)
{
    std::string const key = message->readString();
    std::string const step = message->readString();
    // A start replaces any step list left over from an earlier run of the same key.
    m_active_procedures[key] = {step};
    callStepCallbacks(m_start_callbacks, key, step);
}

void DBusPrinter::onProcedureNextStep(DBus::Message* message)
{
    std::string const key = message->readString();
    std::string const step = message->readString();
    // operator[] creates the entry when no start was seen, so a next step on its own also makes
    // the procedure active.
    m_active_procedures[key].push_back(step);
    callStepCallbacks(m_next_step_callbacks, key, step);
}

void DBusPrinter::onProcedureFinished(DBus::Message* message)
{
    finishProcedure(message->readString());
}
