#pragma once

#include "NoCopy.h"
#include "PollSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <dbus/dbus.h>

namespace DBus {

class Proxy;

// The program's one connection to the system bus. Signals are read only in
// update(), which the main loop calls once per frame; method calls block
// until their reply arrives (see Call). When the bus cannot be reached the
// connection stays null, and every call, subscription and update() does
// nothing and gives its neutral value.
//
// A connection that is lost later ends the process with EXIT_BUS_LOST, and
// the service manager starts it again. Reconnecting in place would have to
// restore every match rule, property cache, procedure and fault of every
// proxy and every screen built from them, a path that would run only when
// the bus daemon itself restarts; a fresh start runs the ordinary start-up,
// which every test exercises.
class Bus : private NoCopy, public PollSource
{
public:
    // The exit status when the bus went away (EX_UNAVAILABLE of sysexits.h).
    static constexpr int EXIT_BUS_LOST = 69;
    // The longest a blocking call waits for its reply. The services answer
    // every call at once (none waits for work to finish): round trips take
    // milliseconds, tens of them on a busy board. Three seconds leave room
    // for a service that is slow for a moment without freezing the panel
    // for long when one hangs.
    static constexpr int CALL_TIMEOUT_MS = 3000;
    // How often a service that is taken as hung is asked whether it lives.
    static constexpr std::uint64_t PING_INTERVAL_MS = 1000;

    static Bus* getInstance();

    // Reads and writes the connection without waiting and delivers every
    // queued signal to the proxies whose path and interface match it.
    // Signals that a blocking call has already read are delivered even when
    // the socket has nothing more. Ends the process with EXIT_BUS_LOST when
    // the connection has been lost.
    void update();

    // The connection's socket; none without a connection.
    void addPollDescriptors(std::vector<pollfd>& descriptors) const override;
    void setNothingToRead(bool nothingToRead) override { m_nothing_to_read = nothingToRead; }

    // Null when the bus could not be reached.
    DBusConnection* getConnection() const { return m_connection; }

    // The time-out of every blocking call; tests shorten it.
    int getCallTimeout() const { return m_call_timeout_ms; }
    void setCallTimeout(int milliseconds) { m_call_timeout_ms = milliseconds; }

    // Follows who owns a service's bus name ("nl.orvane.printer"), from the
    // bus daemon's NameOwnerChanged, and tells the service's proxies inside
    // update() (see Proxy::attachServiceOwnerChanged). Every proxy follows
    // its service.
    void followService(std::string const& service);

    // A service that let a call time out is taken as hung: calls to it fail
    // at once (see Call) until it shows life again. update() then pings it,
    // without waiting, at most once per PING_INTERVAL_MS; its answer, or a
    // new owner of its name, ends the state.
    bool isServiceHung(std::string const& service) const;
    void setServiceHung(std::string const& service);

    void addProxy(Proxy* proxy);
    void removeProxy(Proxy* proxy);

    // Match rules are sent without waiting for the answer; a refused rule
    // only means that its signals never arrive.
    void addMatch(std::string const& rule);
    void removeMatch(std::string const& rule);

    // Handles one incoming message as update() does with every message it
    // reads: a change of a service's owner, a signal for the proxies, or the
    // answer to a ping. The caller keeps its reference to the message.
    void handleMessage(DBusMessage* message);

private:
    Bus();
    ~Bus();
    struct Service
    {
        bool followed = false;
        bool hung = false;
        // The serial of the ping that waits for its answer; 0 for none.
        std::uint32_t ping_serial = 0;
        std::uint64_t ping_time = 0;
    };

    void dispatchSignal(DBusMessage* message);
    bool handleOwnerChange(DBusMessage* message);
    void deliverOwnerChange(std::string const& service, bool present);
    void handleReply(DBusMessage* message);
    void pingHungServices();

    DBusConnection* m_connection = nullptr;
    int m_call_timeout_ms = CALL_TIMEOUT_MS;
    std::map<std::string, Service> m_services;
    std::vector<Proxy*> m_proxies;
    bool m_nothing_to_read = false;
};

} // namespace DBus
