#pragma once

#include "DBus/CallbackList.h"
#include "DBus/DBusObjectWithProperties.h"
#include "Variant.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace DBus {
class Message;
}

// The printer object of the printer service: procedures (started, answered
// and followed here), their metadata, faults, and the printer's properties.
// The list of active procedures changes only through the service's signals
// (and the start-up query), never by starting a procedure here.
class DBusPrinter : public DBusObjectWithProperties
{
public:
    static constexpr char const* SERVICE = "nl.orvane.printer";
    static constexpr char const* PATH = "/nl/orvane/printer";
    static constexpr char const* INTERFACE = "nl.orvane";

    // The fault level as the service sends it: 0 to 7, and NO_FAULT for any
    // other number.
    enum ErrorLevel : std::uint8_t
    {
        NO_FAULT = 255,
    };
    static ErrorLevel toErrorLevel(int level);

    using StepCallback = std::function<void(std::string const&)>;
    using FinishedCallback = std::function<void()>;
    using ErrorCallback = std::function<void(ErrorLevel level, int code, std::string const& text,
                                             std::map<std::string, Variant> const& parameters)>;
    using MetaData = std::map<std::string, Variant>;

    static DBusPrinter* getInstance();

    // The service's answer; false on a failure as well.
    bool startProcedure(std::string const& key);
    bool startProcedure(std::string const& key, std::map<std::string, std::string> const& arguments);
    bool messageProcedure(std::string const& key, std::string const& message);

    // The procedure's metadata, fetched again only when the copy at hand is
    // at least maxAgeMs old (0 always fetches); an empty map on a failure.
    // The copy is kept for the program's life and replaced by the next fetch
    // for the key, so a frame reads it without copying it.
    MetaData const& getMetaData(std::string const& key, std::uint64_t maxAgeMs);

    // Asks which procedures already run and reports each one that no signal
    // has reported yet to its start and then its next-step callbacks, as if
    // it had just started and reached its current step.
    void updateInitialActiveProcedures();

    std::map<std::string, Variant> getXyOffsetIndexes();
    Variant getHotendCartridgeProperty(int index, std::string const& name);
    std::string getHotendCartridgeSerial(int index);
    bool hasBuildPlateLevelData();
    // The accepted file types, up to the first empty one.
    std::vector<std::string> getSupportedFileTypes();
    void ignoreNewFirmwareVersion();
    // Both numbers go out as unsigned 32-bit integers.
    void clearError(std::uint8_t level, int code);

    void attachStartProcedure(std::string const& key, StepCallback callback);
    void attachNextStepProcedure(std::string const& key, StepCallback callback);
    void attachFinishedProcedure(std::string const& key, FinishedCallback callback);
    bool isProcedureActive(std::string const& key) const;
    // The last step reported for key; the empty text when it is not active.
    std::string getCurrentStep(std::string const& key) const;

    // Follows the service's faults and reports the current one at once. A
    // failed query reports NO_FAULT.
    void attachError(ErrorCallback callback);

    // When the printer service ends, every active procedure finishes (its
    // finished callbacks run). When it comes (back), its properties, running
    // procedures and current fault are fetched again as at start-up; then
    // these callbacks run, for screens that read the service's values when
    // they were built.
    void attachServiceStarted(std::function<void()> callback);

private:
    DBusPrinter();
    void onProcedureStart(DBus::Message* message);
    void onProcedureNextStep(DBus::Message* message);
    void onProcedureFinished(DBus::Message* message);
    void onServiceStarted();
    void onServiceEnded();
    void finishAllProcedures();
    void finishProcedure(std::string const& key);
    void callStepCallbacks(std::map<std::string, CallbackList<std::string>> const& callbacks,
                           std::string const& key, std::string const& step) const;

    std::map<std::string, MetaData> m_metadata;
    std::map<std::string, std::uint64_t> m_metadata_times;
    std::map<std::string, std::vector<std::string>> m_active_procedures;
    std::map<std::string, CallbackList<std::string>> m_start_callbacks;
    std::map<std::string, CallbackList<std::string>> m_next_step_callbacks;
    std::map<std::string, CallbackList<>> m_finished_callbacks;
    std::function<void(DBus::Message*)> m_error_handler;
    CallbackList<> m_service_started_callbacks;
};
