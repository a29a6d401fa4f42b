#pragma once

#include "DBus/Message.h"
#include "UnicodeString.h"
#include "Variant.h"

#include <map>
#include <string>

namespace DBus {

// One synchronous method call: the arguments are appended in order, call()
// sends it and waits, and the reply's arguments are then read with the
// readers of Message.
class Call : public Message
{
public:
    // Empty service and interface are left out of the call. Names that the
    // bus would refuse leave the call empty; call() then reports the failure.
    Call(std::string const& service, std::string const& path, std::string const& interface,
         std::string const& method);

    // "b".
    void param(bool value);
    // "u": the 32 bits of value, so -1 arrives as 4294967295.
    void param(int value);
    // "d".
    void param(double value);
    // "s". Bytes that are not UTF-8 (a file name from a USB drive, say) are
    // sent as U+FFFD each, since the bus refuses such text.
    void param(char const* value);
    void param(std::string const& value);
    void param(UnicodeString const& value);
    // One "v" holding "s", "i" or "d". Other kinds append nothing and say so.
    void param(Variant const& value);
    // One a{sv}, each value a variant holding "s", in key order.
    void param(std::map<std::string, std::string> const& value);

    // Sends the call, waits for the reply (up to Bus::getCallTimeout()) and
    // opens it for reading. An error reply, a time-out or a missing
    // connection prints "Error on DBus call: '<reason>'" and leaves nothing
    // to read, so the readers give their neutral values. A time-out marks
    // the service as hung, and calls to a hung service fail at once without
    // sending (see Bus). Returns whether a proper reply arrived. Only the
    // first call() sends.
    bool call();

private:
    void appendString(std::string const& value);
    void fail(std::string const& reason);

    std::string m_service;
    std::string m_description;
    bool m_sent = false;
};

} // namespace DBus
