#pragma once

#include "NoCopy.h"
#include "PollSource.h"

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

    void addProxy(Proxy* proxy);
    void removeProxy(Proxy* proxy);

    // Match rules are sent without waiting for the answer; a refused rule
    // only means that its signals never arrive.
    void addMatch(std::string const& rule);
    void removeMatch(std::string const& rule);

private:
    Bus();
    ~Bus();
    void dispatchSignal(DBusMessage* message);

    DBusConnection* m_connection = nullptr;
    std::vector<Proxy*> m_proxies;
    bool m_nothing_to_read = false;
};

} // namespace DBus
