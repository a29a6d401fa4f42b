#pragma once

#include "NoCopy.h"
#include "Variant.h"

#include <map>
#include <memory>
#include <string>

#include <dbus/dbus.h>

namespace DBus {

// A received message (a signal or a method reply) with one read position.
// Each reader takes the argument at the read position and, if it is of a
// type the reader accepts, moves past it; otherwise it returns its neutral
// value and leaves the position where it was. Reading past the last argument
// gives neutral values too.
class Message : private NoCopy
{
public:
    // Takes over one reference to message (which may be null) and opens the
    // read position on its first argument.
    explicit Message(DBusMessage* message);
    virtual ~Message();

    // "b"; false otherwise.
    bool readBoolean();
    // "i", "u", "n", "q", "y" as a signed 32-bit number ("u" above
    // 2147483647 wraps to negative); -1 otherwise.
    int readInt();
    // "d"; -1.0 otherwise.
    double readDouble();
    // "s" or "o"; the empty text otherwise.
    std::string readString();
    // Any argument, variants unwrapped; none when no argument is left or the
    // type has no Variant form.
    Variant readVariant();
    // Readers of the elements of an array, the fields of a structure or the
    // key and value of a dictionary entry; null when the argument is not one.
    // A sub-message keeps the message alive, so it may outlive its parent.
    std::shared_ptr<Message> readArray();
    std::shared_ptr<Message> readStruct();
    std::shared_ptr<Message> readDict();
    // a{sv} and a{ss}; an empty map for any other argument. A later duplicate
    // key replaces an earlier one.
    std::map<std::string, Variant> readStringVariantDictionary();
    std::map<std::string, std::string> readStringStringDictionary();

    // Moves past the argument at the read position, whatever its type.
    void iterNext();
    bool hasArgument() const { return m_has_argument; }
    // Puts the read position back on the first argument of the message; a
    // sub-message stays where it is.
    void rewind();

    DBusMessage* getMessage() const { return m_message; }

protected:
    // For a call, which sets its message later.
    Message() = default;
    // Releases the current message and takes over message in its place.
    void setMessage(DBusMessage* message);
    void setExhausted() { m_has_argument = false; }

    DBusMessage* m_message = nullptr;
    DBusMessageIter m_iterator{};
    bool m_has_argument = false;

private:
    struct SubMessage
    {};
    // A reader of the container at the parent's read position.
    Message(SubMessage, Message& parent);
    int argumentType() const;
    bool argumentSignatureIs(char const* signature) const;
    std::shared_ptr<Message> openContainer(int type);
    // A dictionary key: "s" or "o" as text; any other key is skipped and
    // reads as the empty text.
    std::string readKey();
    Variant readDictionaryVariant(Message& array);
    // Reads an array of dictionary entries of the given signature, each value
    // with readValue; an empty map for any other argument.
    template <typename Value, typename ReadValue>
    std::map<std::string, Value> readDictionary(char const* signature, ReadValue readValue);

    bool m_sub_message = false;
};

} // namespace DBus
