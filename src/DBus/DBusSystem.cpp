/*
 * Each query or command is one call on the system service's proxy, and every getter asks again.
 * The constructor attaches the signals for update start, reboot, firmware checks and copied log
 * files once. Most of them fan out to callback lists; log copying has a single callback that can
 * be replaced.
 */
#include "DBus/DBusSystem.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"

DBusSystem* DBusSystem::getInstance()
{
    // Never deleted, so the constructor's lambdas that hold this stay valid.
    static DBusSystem* instance = new DBusSystem();
    return instance;
}

DBusSystem::DBusSystem() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{
    m_proxy->attachSignal("onUpdateProcedureStart",
                          [this](DBus::Message*) { m_update_start_callbacks.call(); });
    m_proxy->attachSignal("onReboot", [this](DBus::Message*) { m_reboot_callbacks.call(); });
    // The two texts are read into locals in signal order, so the first goes to the callbacks
    // first.
    m_proxy->attachSignal("onHasNewFirmware", [this](DBus::Message* message) {
        std::string const current = message->readString();
        std::string const available = message->readString();
        m_new_firmware_callbacks.call(current, available);
    });
    m_proxy->attachSignal("onHasEqualFirmware", [this](DBus::Message* message) {
        m_equal_firmware_callbacks.call(message->readString());
    });
    m_proxy->attachSignal("onFirmwareVersionLoadFailed", [this](DBus::Message* message) {
        m_load_failed_callbacks.call(message->readString());
    });
    m_proxy->attachSignal("onLogFilesCopied", [this](DBus::Message* message) {
        bool const success = message->readBoolean();
        // A copy: the callback may register its successor.
        auto const callback = m_log_copied_callback;
        if (callback) {
            callback(success);
        }
    });
}

std::string DBusSystem::callForString(char const* method)
{
    auto call = m_proxy->createCall(method);
    call->call();
    return call->readString();
}

bool DBusSystem::callWithString(char const* method, std::string const& argument)
{
    auto call = m_proxy->createCall(method);
    call->param(argument);
    // Unlike callForString, the result is whether the call itself went through; no reply is read.
    return call->call();
}

void DBusSystem::callWithoutArguments(char const* method)
{
    m_proxy->createCall(method)->call();
}

std::string DBusSystem::getVersion()
{
    return callForString("getVersion");
}

std::string DBusSystem::getPlatform()
{
    return callForString("getPlatform");
}

std::string DBusSystem::getHostName()
{
    return callForString("getHostName");
}

std::string DBusSystem::getMachineName()
{
    return callForString("getMachineName");
}

std::string DBusSystem::getLanguage()
{
    return callForString("getLanguage");
}

void DBusSystem::setLanguage(std::string const& code)
{
    // The result is dropped, so a language change is not confirmed here.
    callWithString("setLanguage", code);
}

std::pair<int, int> DBusSystem::getMachineBOM()
{
    auto call = m_proxy->createCall("getMachineBOM");
    call->call();
    std::shared_ptr<DBus::Message> fields = call->readStruct();
    if (!fields) {
        // A reply without the struct gives {0, 0}; otherwise the two ints are read in field order.
        return {0, 0};
    }
    int const first = fields->readInt();
    int const second = fields->readInt();
    return {first, second};
}

std::string DBusSystem::getMachineGUID()
{
    return callForString("getMachineGUID");
}

bool DBusSystem::isDeveloperModeActive()
{
    auto call = m_proxy->createCall("isDeveloperModeActive");
    call->call();
    return call->readBoolean();
}

void DBusSystem::setDeveloperMode(bool on)
{
    auto call = m_proxy->createCall("setDeveloperMode");
    call->param(on);
    call->call();
}

void DBusSystem::dumpLogs(std::string const& target)
{
    callWithString("dumpLogs", target);
}

bool DBusSystem::factoryReset(bool full)
{
    // The result only tells whether the call went through, not what the service did with the
    // request.
    return callWithString("factoryReset", full ? "DESTROY" : "SOFT_DESTROY");
}

std::string DBusSystem::getUpdateState()
{
    // Reads only the state text from the same getUpdateState reply from which
    // getUpdateStateAndProgress reads two fields.
    return callForString("getUpdateState");
}

float DBusSystem::getUpdateDownloadProgress()
{
    // Makes a full getUpdateState call and drops the state.
    return getUpdateStateAndProgress().second;
}

std::pair<std::string, float> DBusSystem::getUpdateStateAndProgress()
{
    auto call = m_proxy->createCall("getUpdateState");
    call->call();
    std::string state = call->readString();
    // Progress arrives as a double and is narrowed to float.
    float const progress = static_cast<float>(call->readDouble());
    return {std::move(state), progress};
}

void DBusSystem::startUpdate(std::string const& channel)
{
    callWithString("startUpdate", channel);
}

void DBusSystem::startLocalUpdate(std::string const& file)
{
    callWithString("startLocalUpdate", file);
}

std::map<std::string, std::string> DBusSystem::getUpdateTargetVersions()
{
    auto call = m_proxy->createCall("getUpdateTargetVersions");
    call->call();
    return call->readStringStringDictionary();
}

void DBusSystem::checkForFirmwareUpdates(std::string const& channel)
{
    callWithString("checkForFirmwareUpdates", channel);
}

bool DBusSystem::wasUpdateCompleted()
{
    auto call = m_proxy->createCall("wasUpdateCompleted");
    call->call();
    return call->readBoolean();
}

void DBusSystem::acknowledgeUpdateCompleted()
{
    callWithoutArguments("acknowledgeUpdateCompleted");
}

void DBusSystem::rebootMachine()
{
    callWithoutArguments("rebootMachine");
}

void DBusSystem::attachOnUpdateStart(std::function<void()> callback)
{
    // Callbacks only accumulate and are never removed.
    m_update_start_callbacks.add(std::move(callback));
}

void DBusSystem::attachOnReboot(std::function<void()> callback)
{
    m_reboot_callbacks.add(std::move(callback));
}

void DBusSystem::attachOnFirmwareVersionUpdate(std::function<void(std::string, std::string)> callback)
{
    m_new_firmware_callbacks.add(std::move(callback));
}

void DBusSystem::attachOnFirmwareVersionEqual(std::function<void(std::string)> callback)
{
    m_equal_firmware_callbacks.add(std::move(callback));
}

void DBusSystem::attachOnFirmwareVersionLoadFailed(std::function<void(std::string)> callback)
{
    m_load_failed_callbacks.add(std::move(callback));
}

void DBusSystem::attachLogFilesCopied(std::function<void(bool)> callback)
{
    // Replaces any earlier callback instead of adding to it. An empty function stops the
    // notification, because the signal handler tests the callback first.
    m_log_copied_callback = std::move(callback);
}
