/*
 * Implements the bus value. Each kind keeps its payload in its own member: a shared number slot
 * for integers and doubles, a text, or an owned list or dictionary. Every assignment replaces or
 * empties all members. Copies rebuild lists and dictionaries entry by entry, so no two values
 * share storage.
 */
#include "Variant.h"

#include <cstdio>
#include <utility>

Variant::Variant(std::int32_t value) : m_kind(INT)
{
    m_number.integer = value;
}

Variant::Variant(double value) : m_kind(DOUBLE)
{
    m_number.real = value;
}

// A null pointer gives an empty string instead of reaching std::string with null.
Variant::Variant(char const* value) : m_kind(STRING), m_text(value != nullptr ? value : "")
{}

Variant::Variant(std::string value) : m_kind(STRING), m_text(std::move(value))
{}

// Even an empty list makes this a list that addToList can fill; a default Variant ignores
// addToList.
Variant::Variant(List const& value) : m_kind(LIST), m_list(std::make_unique<List>(value))
{}

Variant::Variant(Dict const& value) : m_kind(DICT), m_dict(std::make_unique<Dict>(value))
{}

// Copying the inner list or dictionary copies each entry through this same constructor, so nested
// containers are copied at every depth.
Variant::Variant(Variant const& other)
    : m_kind(other.m_kind), m_number(other.m_number), m_text(other.m_text),
      m_list(other.m_list ? std::make_unique<List>(*other.m_list) : nullptr),
      m_dict(other.m_dict ? std::make_unique<Dict>(*other.m_dict) : nullptr)
{}

Variant::Variant(Variant&& other) noexcept
    : m_kind(other.m_kind), m_number(other.m_number), m_text(std::move(other.m_text)),
      m_list(std::move(other.m_list)), m_dict(std::move(other.m_dict))
{
    // Clearing leaves the source a plain none value, so a moved-from list reads as kind NONE with
    // 0 entries.
    other.clear();
}

Variant& Variant::operator=(Variant const& other)
{
    if (this != &other) {
        // Copy first: other may live inside this value's own list or dictionary.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    // Without this check the final clear() would wipe the value just assigned to itself.
    if (this != &other) {
        m_kind = other.m_kind;
        m_number = other.m_number;
        m_text = std::move(other.m_text);
        m_list = std::move(other.m_list);
        m_dict = std::move(other.m_dict);
        other.clear();
    }
    return *this;
}

Variant& Variant::operator=(std::string value)
{
    // Clearing first frees any list or dictionary, so a former list stops taking addToList
    // entries.
    clear();
    m_kind = STRING;
    m_text = std::move(value);
    return *this;
}

Variant& Variant::operator=(char const* value)
{
    // Null becomes an empty string, as in the constructor.
    return *this = std::string(value != nullptr ? value : "");
}

Variant& Variant::operator=(std::int32_t value)
{
    clear();
    m_kind = INT;
    m_number.integer = value;
    return *this;
}

Variant& Variant::operator=(double value)
{
    clear();
    m_kind = DOUBLE;
    m_number.real = value;
    return *this;
}

std::int32_t Variant::getInt() const
{
    switch (m_kind) {
    case INT:
        return m_number.integer;
    case DOUBLE:
        // Out-of-range doubles (and NaN) would be undefined as a conversion.
        if (!(m_number.real > -2147483649.0 && m_number.real < 2147483648.0)) {
            // Example: 2147483648.0 fails the test and gives 0, while -2147483648.5 passes and
            // truncates to the smallest int32.
            return 0;
        }
        // The cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<std::int32_t>(m_number.real);
    default:
        return 0;
    }
}

double Variant::getDouble() const
{
    switch (m_kind) {
    case INT:
        return m_number.integer;
    case DOUBLE:
        return m_number.real;
    default:
        return 0.0;
    }
}

std::string Variant::getString() const
{
    // Numbers are not turned into text here: Variant(5).getString() is empty.
    return m_kind == STRING ? m_text : std::string();
}

int Variant::getListSize() const
{
    return m_list ? static_cast<int>(m_list->size()) : 0;
}

Variant Variant::getListEntry(int index) const
{
    if (!m_list || index < 0 || index >= static_cast<int>(m_list->size())) {
        // Negative or too-large indices, and any kind other than a list, give a none value.
        return Variant();
    }
    // Returns a deep copy, so changing the result leaves the stored entry unchanged.
    return (*m_list)[static_cast<std::size_t>(index)];
}

Variant Variant::getDictEntry(std::string const& key) const
{
    if (!m_dict) {
        return Variant();
    }
    auto const found = m_dict->find(key);
    // A missing key gives none; a found entry is returned as a deep copy.
    return found == m_dict->end() ? Variant() : found->second;
}

void Variant::addToList(Variant const& value)
{
    if (m_list) {
        m_list->push_back(value);
    }
}

void Variant::addToDict(std::string const& key, Variant const& value)
{
    if (m_dict) {
        (*m_dict)[key] = value;
    }
}

void Variant::clear()
{
    // All members are reset, not only the one the kind used, so typed assignments rely on this to
    // drop an old payload.
    m_list.reset();
    m_dict.reset();
    m_text.clear();
    m_number.integer = 0;
    m_kind = NONE;
}

std::string Variant::repr() const
{
    switch (m_kind) {
    case NONE:
        return "[NONE]";
    case INT:
        return std::to_string(m_number.integer);
    case DOUBLE: {
        char buffer[512];
        // %f always prints six decimals, e.g. 1.5 gives 1.500000.
        std::snprintf(buffer, sizeof buffer, "%f", m_number.real);
        return buffer;
    }
    case STRING:
        // Inner quotes are not escaped.
        return "\"" + m_text + "\"";
    case LIST: {
        std::string result = "[";
        for (auto const& entry : *m_list) {
            // Every entry is followed by ", ", the last one included: entries 1 and 2 give "[1, 2,
            // ]", and an empty list gives "[]".
            result += entry.repr() + ", ";
        }
        return result + "]";
    }
    case DICT: {
        std::string result = "{";
        // Entries come in the map's key order, e.g. {a=1, b="x", }.
        for (auto const& [key, value] : *m_dict) {
            result += key + "=" + value.repr() + ", ";
        }
        return result + "}";
    }
    }
    // Only reached for a kind value outside the enumeration, e.g. ERR7.
    return "ERR" + std::to_string(static_cast<int>(m_kind));
}
