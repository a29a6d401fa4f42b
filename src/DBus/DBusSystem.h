#pragma once

#include "DBus/CallbackList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace DBus {
class Message;
class Proxy;
} // namespace DBus

// The system service: the machine's identity, language, developer mode,
// logs, factory reset, firmware updates and reboot. Every getter is one
// blocking call and gives its neutral value (empty text, false, -1) when the
// service is missing or fails.
class DBusSystem
{
public:
    static constexpr char const* SERVICE = "nl.orvane.system";
    static constexpr char const* PATH = "/nl/orvane/system";
    static constexpr char const* INTERFACE = "nl.orvane";

    static DBusSystem* getInstance();

    std::string getVersion();
    std::string getPlatform();
    std::string getHostName();
    std::string getMachineName();
    std::string getLanguage();
    void setLanguage(std::string const& code);
    // The two numbers of the machine's bill of materials; (0, 0) without an answer.
    std::pair<int, int> getMachineBOM();
    std::string getMachineGUID();
    bool isDeveloperModeActive();
    void setDeveloperMode(bool on);
    // Completion arrives as "onLogFilesCopied".
    void dumpLogs(std::string const& target);
    // "DESTROY" for a full reset, "SOFT_DESTROY" for one that keeps more.
    // Returns whether the service accepted it.
    bool factoryReset(bool full);
    std::string getUpdateState();
    // The second value of the update state; -1 when there is none.
    float getUpdateDownloadProgress();
    // Both values of one "getUpdateState" reply: ("", -1) without an answer.
    std::pair<std::string, float> getUpdateStateAndProgress();
    void startUpdate(std::string const& channel);
    void startLocalUpdate(std::string const& file);
    std::map<std::string, std::string> getUpdateTargetVersions();
    void checkForFirmwareUpdates(std::string const& channel);
    bool wasUpdateCompleted();
    void acknowledgeUpdateCompleted();
    void rebootMachine();

    void attachOnUpdateStart(std::function<void()> callback);
    void attachOnReboot(std::function<void()> callback);
    // Called with the two texts of "onHasNewFirmware" in received order.
    void attachOnFirmwareVersionUpdate(std::function<void(std::string, std::string)> callback);
    void attachOnFirmwareVersionEqual(std::function<void(std::string)> callback);
    void attachOnFirmwareVersionLoadFailed(std::function<void(std::string)> callback);
    // Only one listener: a new one replaces the old.
    void attachLogFilesCopied(std::function<void(bool)> callback);

private:
    DBusSystem();
    std::string callForString(char const* method);
    // Returns whether a proper reply arrived.
    bool callWithString(char const* method, std::string const& argument);
    void callWithoutArguments(char const* method);

    std::unique_ptr<DBus::Proxy> m_proxy;
    CallbackList<> m_update_start_callbacks;
    CallbackList<> m_reboot_callbacks;
    CallbackList<std::string, std::string> m_new_firmware_callbacks;
    CallbackList<std::string> m_equal_firmware_callbacks;
    CallbackList<std::string> m_load_failed_callbacks;
    std::function<void(bool)> m_log_copied_callback;
};
