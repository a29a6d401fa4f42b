#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A compiled message catalogue (GNU gettext's .mo format), read whole and
// checked before the C library is let near it: the C library trusts the
// file's tables and crashes on one whose offsets point outside the file.
class MessageCatalogue
{
public:
    enum class State
    {
        // No file, or one that cannot be read.
        MISSING,
        // A file that is not a catalogue this program can use safely.
        DAMAGED,
        VALID,
    };

    struct Message
    {
        std::string context;
        std::string source;
        std::string translation;
    };

    // The catalogues of the program are some tens of kilobytes; anything
    // far larger is not one of them and is not read into memory.
    static constexpr std::uintmax_t MAXIMUM_SIZE = 8 * 1024 * 1024;

    // Reads the file at a device path (mapped with Platform::hostPath).
    explicit MessageCatalogue(std::string const& path);

    State getState() const { return m_state; }
    // The translated messages in the file's order, without the header entry;
    // empty unless the catalogue is valid. A plural entry keeps its singular
    // forms only.
    std::vector<Message> const& getMessages() const { return m_messages; }

private:
    bool parse(std::string const& data);

    State m_state = State::MISSING;
    std::vector<Message> m_messages;
};
