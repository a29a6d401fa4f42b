/*
 * Builds one blocking D-Bus method call on libdbus, sends it and then lets the same object read
 * the reply. The constructor validates every name and creates the message with an append iterator.
 * Each param overload checks that a message exists and has not been sent, turns any text into
 * well-formed UTF-8 and appends it. call() marks the object sent and fails at once when the
 * address was invalid, the bus is missing or the service is marked hung. Otherwise it blocks for
 * the reply and installs it as the message that the inherited readers walk.
 */
#include "DBus/Call.h"

#include "DBus/Bus.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace DBus {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0. Overlong forms,
// surrogates and code points above U+10FFFF are not well formed.
std::size_t sequenceLength(std::string const& text, std::size_t i)
{
    // byte() reads without a bound check, because callers only pass i below text.size().
    // continuation() checks its own index first, so a sequence cut off by the end of the text
    // gives 0.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    auto continuation = [&](std::size_t k, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i + k < text.size() && byte(k) >= low && byte(k) <= high;
    };
    unsigned char const lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall through to the final 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, or the code point would fit in two
        // bytes. After 0xED it must be at most 0x9F, which keeps out U+D800 to U+DFFF. Example: ED
        // A0 80 gives 0, while ED 9F BF gives 3.
        unsigned char const low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char const high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // 0xF0 needs a second byte of at least 0x90 to keep out overlong forms. 0xF4 allows at
        // most 0x8F, so nothing passes U+10FFFF. Leads of 0xF5 and above reach the final 0.
        unsigned char const low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char const high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// libdbus aborts the process on a string that is not UTF-8.
std::string toWellFormedUtf8(std::string const& text)
{
    // dbus_validate_utf8 reads the C string up to its first NUL, so text that is already well
    // formed comes back unchanged.
    if (dbus_validate_utf8(text.c_str(), nullptr)) {
        return text;
    }
    std::string result;
    // Each bad byte grows into three, so a little room is kept above the input size.
    result.reserve(text.size() + 8);
    std::size_t i = 0;
    // Stopping at the first NUL matches what the c_str() pointer handed to libdbus would carry.
    while (i < text.size() && text[i] != '\0') {
        std::size_t const length = sequenceLength(text, i);
        // Every byte that starts no well-formed sequence becomes its own U+FFFD, and the scan
        // moves on by one byte. So the bytes 61 FF 62 become 61 EF BF BD 62.
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            ++i;
        } else {
            result.append(text, i, length);
            i += length;
        }
    }
    return result;
}

// The library's own time-out error has no sender; the bus daemon sends the
// same error name when the service ended before it answered.
bool isTimeOut(DBusMessage* reply)
{
    char const* sender = dbus_message_get_sender(reply);
    return dbus_message_is_error(reply, DBUS_ERROR_NO_REPLY) &&
           (sender == nullptr || std::strcmp(sender, DBUS_SERVICE_DBUS) != 0);
}

char const* nullIfEmpty(std::string const& name)
{
    // libdbus takes a null destination or interface to mean none. The pointer stays valid only as
    // long as name lives.
    return name.empty() ? nullptr : name.c_str();
}

} // namespace

Call::Call(std::string const& service, std::string const& path, std::string const& interface,
           std::string const& method)
    : m_service(service), m_description(service + " " + path + " " + interface + "." + method)
{
    // libdbus aborts the process on a malformed name instead of failing.
    bool const valid = (service.empty() || dbus_validate_bus_name(service.c_str(), nullptr)) &&
                       dbus_validate_path(path.c_str(), nullptr) &&
                       (interface.empty() || dbus_validate_interface(interface.c_str(), nullptr)) &&
                       dbus_validate_member(method.c_str(), nullptr);
    // When any name fails, dbus_message_new_method_call is not reached and the iterator is left
    // uninitialised. call() then reports m_description.
    if (valid) {
        m_message = dbus_message_new_method_call(nullIfEmpty(service), path.c_str(), nullIfEmpty(interface),
                                                 method.c_str());
    }
    // Message creation can also return null when memory runs out, so the iterator is set up only
    // for a real message.
    if (m_message != nullptr) {
        dbus_message_iter_init_append(m_message, &m_iterator);
    }
}

void Call::param(bool value)
{
    // Every appender shares this guard. Without a message there is nothing to append to, and after
    // call() m_message holds the reply, which must not be written.
    if (m_message == nullptr || m_sent) {
        return;
    }
    // dbus_bool_t is 32 bits wide and libdbus accepts only 0 or 1, so the C++ bool is mapped
    // explicitly.
    dbus_bool_t const wire = value ? TRUE : FALSE;
    dbus_message_iter_append_basic(&m_iterator, DBUS_TYPE_BOOLEAN, &wire);
}

void Call::param(int value)
{
    if (m_message == nullptr || m_sent) {
        return;
    }
    dbus_uint32_t const wire = static_cast<std::uint32_t>(value);
    dbus_message_iter_append_basic(&m_iterator, DBUS_TYPE_UINT32, &wire);
}

void Call::param(double value)
{
    if (m_message == nullptr || m_sent) {
        return;
    }
    dbus_message_iter_append_basic(&m_iterator, DBUS_TYPE_DOUBLE, &value);
}

void Call::param(char const* value)
{
    // A null pointer is sent as the empty string rather than dereferenced.
    appendString(value != nullptr ? value : "");
}

void Call::param(std::string const& value)
{
    appendString(value);
}

void Call::param(UnicodeString const& value)
{
    appendString(value.toUtf8());
}

void Call::appendString(std::string const& value)
{
    if (m_message == nullptr || m_sent) {
        return;
    }
    // The converted copy must stay alive until the append copies its bytes into the message.
    // libdbus takes the address of the char pointer, not the pointer itself.
    std::string const text = toWellFormedUtf8(value);
    char const* wire = text.c_str();
    dbus_message_iter_append_basic(&m_iterator, DBUS_TYPE_STRING, &wire);
}

void Call::param(Variant const& value)
{
    if (m_message == nullptr || m_sent) {
        return;
    }
    DBusMessageIter content;
    // Each case opens a variant container whose signature is the single type it appends. The
    // default returns before opening anything, so it leaves no open container behind.
    switch (value.getKind()) {
    case Variant::STRING: {
        std::string const text = toWellFormedUtf8(value.getString());
        char const* wire = text.c_str();
        dbus_message_iter_open_container(&m_iterator, DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING,
                                         &content);
        dbus_message_iter_append_basic(&content, DBUS_TYPE_STRING, &wire);
        break;
    }
    case Variant::INT: {
        // Integers inside a variant go as signed "i", unlike param(int), which sends "u".
        dbus_int32_t const wire = value.getInt();
        dbus_message_iter_open_container(&m_iterator, DBUS_TYPE_VARIANT, DBUS_TYPE_INT32_AS_STRING, &content);
        dbus_message_iter_append_basic(&content, DBUS_TYPE_INT32, &wire);
        break;
    }
    case Variant::DOUBLE: {
        double const wire = value.getDouble();
        dbus_message_iter_open_container(&m_iterator, DBUS_TYPE_VARIANT, DBUS_TYPE_DOUBLE_AS_STRING,
                                         &content);
        dbus_message_iter_append_basic(&content, DBUS_TYPE_DOUBLE, &wire);
        break;
    }
    default:
        std::printf("Tried to send empty Variant (no value) through DBus.\n");
        return;
    }
    dbus_message_iter_close_container(&m_iterator, &content);
}

void Call::param(std::map<std::string, std::string> const& value)
{
    if (m_message == nullptr || m_sent) {
        return;
    }
    DBusMessageIter array;
    // The element signature is {sv}, so the argument's wire type is a{sv}.
    dbus_message_iter_open_container(&m_iterator, DBUS_TYPE_ARRAY,
                                     DBUS_DICT_ENTRY_BEGIN_CHAR_AS_STRING DBUS_TYPE_STRING_AS_STRING
                                         DBUS_TYPE_VARIANT_AS_STRING DBUS_DICT_ENTRY_END_CHAR_AS_STRING,
                                     &array);
    for (auto const& [key, text] : value) {
        std::string const wireKey = toWellFormedUtf8(key);
        std::string const wireText = toWellFormedUtf8(text);
        char const* keyData = wireKey.c_str();
        char const* textData = wireText.c_str();
        DBusMessageIter entry;
        DBusMessageIter content;
        // A dict entry container takes no signature of its own. Key and variant are appended in
        // that order, and containers close innermost first: content, then entry, then the array
        // after the loop. An empty map gives an empty array.
        dbus_message_iter_open_container(&array, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &keyData);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING, &content);
        dbus_message_iter_append_basic(&content, DBUS_TYPE_STRING, &textData);
        dbus_message_iter_close_container(&entry, &content);
        dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(&m_iterator, &array);
}

// Dropping the message leaves the readers nothing to read, so they give their neutral values.
void Call::fail(std::string const& reason)
{
    std::printf("Error on DBus call: '%s'\n", reason.c_str());
    setMessage(nullptr);
}

bool Call::call()
{
    if (m_sent) {
        return false;
    }
    // m_sent is set before any check, so even a failed call() makes later param() calls and a
    // second call() do nothing.
    m_sent = true;
    if (m_message == nullptr) {
        fail("Invalid method address: " + m_description);
        return false;
    }
    Bus* bus = Bus::getInstance();
    DBusConnection* connection = bus->getConnection();
    if (connection == nullptr) {
        fail("Not connected to the bus");
        return false;
    }
    // A hung service would hold the panel for the whole time-out on every call.
    if (bus->isServiceHung(m_service)) {
        fail(m_service + " does not answer");
        return false;
    }

    DBusPendingCall* pending = nullptr;
    // The time-out comes from the bus object, in the milliseconds that libdbus expects.
    bool const sent = dbus_connection_send_with_reply(connection, m_message, &pending, bus->getCallTimeout());
    // libdbus holds its own reference to the queued message, so the call message is dropped here.
    // From now on m_message is either null or the reply.
    setMessage(nullptr);
    // libdbus reports a closed connection by leaving the pending call null, so both results are
    // checked.
    if (!sent || pending == nullptr) {
        fail("Disconnected from the bus");
        return false;
    }
    // The flush writes the queued message out before blocking. The block then waits until a reply
    // or the library's own time-out error arrives.
    dbus_connection_flush(connection);
    dbus_pending_call_block(pending);
    // steal_reply hands over the reply reference, after which the pending call is released.
    // setMessage then makes the reply what the readers walk.
    DBusMessage* reply = dbus_pending_call_steal_reply(pending);
    dbus_pending_call_unref(pending);
    if (reply == nullptr) {
        fail("No reply");
        return false;
    }
    setMessage(reply);

    if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
        // An error reply's first string argument, when present, is its readable text. Otherwise
        // the error name stands in, such as org.freedesktop.DBus.Error.NoReply.
        std::string reason = readString();
        if (reason.empty()) {
            char const* name = dbus_message_get_error_name(reply);
            reason = name != nullptr ? name : "";
        }
        std::printf("Error on DBus call: '%s'\n", reason.c_str());
        // Only a time-out marks the service hung, so later calls to it fail at once instead of
        // waiting out the time-out again.
        if (isTimeOut(reply)) {
            bus->setServiceHung(m_service);
        }
        // An error's text is not an answer: the readers must give their neutral values.
        setExhausted();
        return false;
    }
    return true;
}

} // namespace DBus
