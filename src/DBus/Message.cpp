/*
 * Reads the arguments of a libdbus message through one iterator per reader. Each reader checks the
 * type at the read position, copies the value out with dbus_message_iter_get_basic and then moves
 * on with iterNext; a mismatch returns a neutral value and leaves the position alone. A container
 * is read by a sub-message that recurses from the parent's iterator and holds its own reference to
 * the same message, while the parent steps past the whole container. readVariant and the
 * dictionary readers build on these steps, recursing into nested containers.
 */
#include "DBus/Message.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace DBus {

Message::Message(DBusMessage* message)
{
    // m_message starts null, so setMessage releases nothing here and only takes over the reference
    // and opens the first argument.
    setMessage(message);
}

Message::Message(SubMessage, Message& parent) : m_sub_message(true)
{
    // The reference keeps the parent's data valid for as long as this reader lives.
    m_message = dbus_message_ref(parent.m_message);
    dbus_message_iter_recurse(&parent.m_iterator, &m_iterator);
    // An empty array or structure starts with nothing to read, so every reader on it gives its
    // neutral value at once.
    m_has_argument = dbus_message_iter_get_arg_type(&m_iterator) != DBUS_TYPE_INVALID;
}

Message::~Message()
{
    if (m_message != nullptr) {
        dbus_message_unref(m_message);
    }
}

void Message::setMessage(DBusMessage* message)
{
    if (m_message != nullptr) {
        dbus_message_unref(m_message);
    }
    m_message = message;
    // Cleared so that rewind initialises the iterator from the message instead of leaving it as a
    // recursed sub-iterator.
    m_sub_message = false;
    rewind();
}

void Message::rewind()
{
    if (m_sub_message) {
        return;
    }
    // dbus_message_iter_init returns false for a message without arguments, which leaves the
    // reader exhausted from the start.
    m_has_argument = m_message != nullptr && dbus_message_iter_init(m_message, &m_iterator);
}

int Message::argumentType() const
{
    // An exhausted reader reports DBUS_TYPE_INVALID, which no reader accepts, so they all fall
    // back to their neutral values.
    if (!m_has_argument) {
        return DBUS_TYPE_INVALID;
    }
    // libdbus takes a non-const iterator even for this query.
    return dbus_message_iter_get_arg_type(const_cast<DBusMessageIter*>(&m_iterator));
}

void Message::iterNext()
{
    if (m_has_argument) {
        // Once dbus_message_iter_next reports the end, m_has_argument stays false and later calls
        // do nothing.
        m_has_argument = dbus_message_iter_next(&m_iterator);
    }
}

bool Message::readBoolean()
{
    if (argumentType() != DBUS_TYPE_BOOLEAN) {
        return false;
    }
    dbus_bool_t value = FALSE;
    dbus_message_iter_get_basic(&m_iterator, &value);
    iterNext();
    return value != FALSE;
}

int Message::readInt()
{
    int result = -1;
    switch (argumentType()) {
    case DBUS_TYPE_INT32: {
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = value;
        break;
    }
    case DBUS_TYPE_UINT32: {
        dbus_uint32_t value = 0;
        dbus_message_iter_get_basic(&m_iterator, &value);
        // The bits are kept, so 3000000000 reads as -1294967296 and 4294967295 reads as -1, the
        // same as the failure value.
        result = static_cast<std::int32_t>(value);
        break;
    }
    case DBUS_TYPE_INT16: {
        dbus_int16_t value = 0;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = value;
        break;
    }
    case DBUS_TYPE_UINT16: {
        dbus_uint16_t value = 0;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = value;
        break;
    }
    case DBUS_TYPE_BYTE: {
        unsigned char value = 0;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = value;
        break;
    }
    case DBUS_TYPE_INVALID:
        return -1;
    default:
        std::printf("Failed to read integer. Unknown type: 0x%X\n", static_cast<unsigned>(argumentType()));
        return -1;
    }
    iterNext();
    return result;
}

double Message::readDouble()
{
    if (argumentType() != DBUS_TYPE_DOUBLE) {
        return -1.0;
    }
    double value = 0.0;
    dbus_message_iter_get_basic(&m_iterator, &value);
    iterNext();
    return value;
}

std::string Message::readString()
{
    int const type = argumentType();
    if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH) {
        return std::string();
    }
    char const* value = nullptr;
    // The pointer points into the message's own data, so the text is copied before the position
    // moves.
    dbus_message_iter_get_basic(&m_iterator, &value);
    std::string result(value != nullptr ? value : "");
    iterNext();
    return result;
}

std::shared_ptr<Message> Message::openContainer(int type)
{
    if (argumentType() != type) {
        return nullptr;
    }
    // The sub-message must be built before iterNext, because it recurses from the parent's current
    // position.
    std::shared_ptr<Message> container(new Message(SubMessage{}, *this));
    iterNext();
    return container;
}

std::shared_ptr<Message> Message::readArray()
{
    return openContainer(DBUS_TYPE_ARRAY);
}

std::shared_ptr<Message> Message::readStruct()
{
    return openContainer(DBUS_TYPE_STRUCT);
}

std::shared_ptr<Message> Message::readDict()
{
    return openContainer(DBUS_TYPE_DICT_ENTRY);
}

std::string Message::readKey()
{
    int const type = argumentType();
    if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
        return readString();
    }
    // Skipping a key that is not text keeps the entry's value next in line for the caller.
    iterNext();
    return std::string();
}

Variant Message::readDictionaryVariant(Message& array)
{
    Variant result{Variant::Dict()};
    // Each entry is a key followed by one value; readDict returns null once the array runs out,
    // which ends the loop.
    while (std::shared_ptr<Message> entry = array.readDict()) {
        std::string const key = entry->readKey();
        result.addToDict(key, entry->readVariant());
    }
    return result;
}

Variant Message::readVariant()
{
    int const type = argumentType();
    switch (type) {
    case DBUS_TYPE_INVALID:
        return Variant();
    case DBUS_TYPE_VARIANT: {
        std::shared_ptr<Message> content = openContainer(DBUS_TYPE_VARIANT);
        // openContainer cannot return null here, because the type was just checked.
        return content->readVariant();
    }
    case DBUS_TYPE_ARRAY: {
        std::shared_ptr<Message> array = openContainer(DBUS_TYPE_ARRAY);
        if (array->argumentType() == DBUS_TYPE_DICT_ENTRY) {
            return readDictionaryVariant(*array);
        }
        Variant result{Variant::List()};
        // Every branch of readVariant moves past its argument, unknown types included, so this
        // loop ends.
        while (array->hasArgument()) {
            result.addToList(array->readVariant());
        }
        return result;
    }
    default:
        break;
    }

    Variant result;
    switch (type) {
    case DBUS_TYPE_BOOLEAN: {
        dbus_bool_t value = FALSE;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = std::int32_t(value != FALSE ? 1 : 0);
        break;
    }
    case DBUS_TYPE_INT32:
    case DBUS_TYPE_UINT32:
    case DBUS_TYPE_INT16:
    case DBUS_TYPE_UINT16:
        // readInt moves on by itself.
        return Variant(std::int32_t(readInt()));
    case DBUS_TYPE_DOUBLE: {
        double value = 0.0;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = value;
        break;
    }
    case DBUS_TYPE_STRING:
    case DBUS_TYPE_OBJECT_PATH:
    case DBUS_TYPE_SIGNATURE: {
        char const* value = nullptr;
        dbus_message_iter_get_basic(&m_iterator, &value);
        result = std::string(value != nullptr ? value : "");
        break;
    }
    default:
        // D-Bus type codes are ASCII letters, so the type prints as its signature character, for
        // example 'x' for a 64-bit integer; the argument is still skipped below.
        std::printf("Unknown variant type: '%c'\n", static_cast<char>(type));
        break;
    }
    iterNext();
    return result;
}

bool Message::argumentSignatureIs(char const* signature) const
{
    if (!m_has_argument) {
        return false;
    }
    // The signature of the whole argument, such as "a{ss}", is allocated by libdbus and released
    // with dbus_free.
    char* actual = dbus_message_iter_get_signature(const_cast<DBusMessageIter*>(&m_iterator));
    bool const same = actual != nullptr && std::strcmp(actual, signature) == 0;
    dbus_free(actual);
    return same;
}

template <typename Value, typename ReadValue>
std::map<std::string, Value> Message::readDictionary(char const* signature, ReadValue readValue)
{
    std::map<std::string, Value> result;
    // Checking the full signature first means every entry below has a string key and a value of
    // the expected type.
    if (!argumentSignatureIs(signature)) {
        return result;
    }
    std::shared_ptr<Message> array = readArray();
    if (!array) {
        return result;
    }
    while (std::shared_ptr<Message> entry = array->readDict()) {
        std::string key = entry->readKey();
        // operator[] assigns, so a repeated key keeps the last value read.
        result[std::move(key)] = readValue(*entry);
    }
    return result;
}

std::map<std::string, Variant> Message::readStringVariantDictionary()
{
    return readDictionary<Variant>("a{sv}", [](Message& entry) { return entry.readVariant(); });
}

std::map<std::string, std::string> Message::readStringStringDictionary()
{
    return readDictionary<std::string>("a{ss}", [](Message& entry) { return entry.readString(); });
}

} // namespace DBus
