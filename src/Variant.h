#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The tagged value that crosses the bus: none, 32-bit integer, double, UTF-8
// string, list or string-keyed dictionary. Copies are deep. Readers of the
// wrong kind give neutral values (0, 0.0, "", none) instead of failing.
class Variant
{
public:
    enum Kind : std::int32_t
    {
        NONE = 0,
        INT = 1,
        DOUBLE = 2,
        STRING = 3,
        LIST = 4,
        DICT = 5,
    };

    using List = std::vector<Variant>;
    using Dict = std::map<std::string, Variant>;

    Variant() = default;
    Variant(std::int32_t value);
    Variant(double value);
    Variant(char const* value);
    Variant(std::string value);
    Variant(List const& value);
    Variant(Dict const& value);
    Variant(Variant const& other);
    Variant(Variant&& other) noexcept;
    ~Variant() = default;

    Variant& operator=(Variant const& other);
    Variant& operator=(Variant&& other) noexcept;
    Variant& operator=(std::string value);
    Variant& operator=(char const* value);
    Variant& operator=(std::int32_t value);
    Variant& operator=(double value);

    Kind getKind() const { return m_kind; }
    bool isNone() const { return m_kind == NONE; }
    bool isInt() const { return m_kind == INT; }
    bool isDouble() const { return m_kind == DOUBLE; }
    bool isString() const { return m_kind == STRING; }
    bool isList() const { return m_kind == LIST; }
    bool isDict() const { return m_kind == DICT; }

    // Integers as they are, doubles truncated toward zero, anything else 0.
    std::int32_t getInt() const;
    double getDouble() const;
    std::string getString() const;
    int getListSize() const;
    Variant getListEntry(int index) const;
    Variant getDictEntry(std::string const& key) const;

    // Only a list takes entries; other kinds ignore the call.
    void addToList(Variant const& value);
    // Only a dictionary takes entries; an existing key is replaced.
    void addToDict(std::string const& key, Variant const& value);
    void clear();

    // One-line text form for diagnostics.
    std::string repr() const;

private:
    Kind m_kind = NONE;
    union {
        std::int32_t integer;
        double real;
    } m_number{};
    std::string m_text;
    std::unique_ptr<List> m_list;
    std::unique_ptr<Dict> m_dict;
};
