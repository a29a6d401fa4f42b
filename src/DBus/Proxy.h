#pragma once

#include "DBus/CallbackList.h"
#include "NoCopy.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace DBus {

class Call;
class Message;

// One remote object: its service (bus name), object path and interface, and
// the callbacks for the signals it sends. Any of the three names may be
// empty; an empty service accepts signals from every sender.
class Proxy : private NoCopy
{
public:
    using SignalCallback = std::function<void(Message*)>;

    Proxy(std::string service, std::string path, std::string interface);
    ~Proxy();

    // A method call addressed to this object, ready for its arguments.
    std::shared_ptr<Call> createCall(std::string const& method) const;

    // Subscribes to a signal; a second callback for the same member replaces
    // the first. The message passed to the callback lives only during the call.
    void attachSignal(std::string const& member, SignalCallback callback);
    void detachSignal(std::string const& member);
    // The bus match rule for one member of this object's signals.
    std::string getFilter(std::string const& member) const;

    // Runs the callback attached to member, if any.
    void deliverSignal(std::string const& member, Message* message) const;

    // Called inside Bus::update() with false when the service's bus name
    // loses its owner (the service ended) and with true when it gains one
    // (the service started, maybe again); a name that another connection
    // takes over gives false and then true. Callbacks run in the order of
    // attaching.
    void attachServiceOwnerChanged(std::function<void(bool present)> callback);
    void deliverOwnerChange(bool present) const;

    std::string const& getService() const { return m_service; }
    std::string const& getPath() const { return m_path; }
    std::string const& getInterface() const { return m_interface; }

private:
    std::string m_service;
    std::string m_path;
    std::string m_interface;
    std::map<std::string, SignalCallback> m_signals;
    CallbackList<bool> m_owner_callbacks;
};

} // namespace DBus
