/*
 * Loads a whole .mo file into memory and validates it before anything else uses it. The
 * constructor checks for a regular, readable file of bounded size, and parse then checks the
 * header, the revision and every table entry against the file's length. Reader reads 32-bit words
 * in the byte order the magic reveals, and holds only a reference to the data, which must outlive
 * it. The state is VALID only when every check passes; on any failure the partly filled message
 * list is cleared and the state is DAMAGED.
 */
#include "MessageCatalogue.h"

#include "Platform.h"

#include <fstream>
#include <iterator>
#include <utility>

#include <sys/stat.h>

namespace {

// The second constant is the first with its bytes reversed, as it reads when the file's byte order
// differs from the one word() assumes.
constexpr std::uint32_t MAGIC = 0x950412de;
constexpr std::uint32_t SWAPPED_MAGIC = 0xde120495;
// Magic, revision, count, two table offsets, hash size and offset.
constexpr std::size_t HEADER_SIZE = 28;
// A minor revision above 0 adds system-dependent strings after the header.
constexpr std::size_t SYSTEM_DEPENDENT_HEADER_SIZE = 48;
// Position of the count of system-dependent strings within the longer header.
constexpr std::size_t SYSTEM_DEPENDENT_STRING_COUNT_OFFSET = 36;
constexpr std::uint32_t HIGHEST_MAJOR_REVISION = 1;
constexpr char CONTEXT_SEPARATOR = '\x04';

class Reader
{
public:
    explicit Reader(std::string const& data) : m_data(data) {}

    bool readHeader()
    {
        // Checked first, since word(0) and the header fields read later do no bounds check of
        // their own.
        if (m_data.size() < HEADER_SIZE) {
            return false;
        }
        std::uint32_t const magic = word(0, false);
        if (magic != MAGIC && magic != SWAPPED_MAGIC) {
            return false;
        }
        // word() reads little-endian when not swapped, so a big-endian file reads its magic as
        // SWAPPED_MAGIC and every later word is read big-endian.
        m_swapped = magic == SWAPPED_MAGIC;
        return true;
    }

    std::uint32_t at(std::size_t offset) const { return word(offset, m_swapped); }

    bool fits(std::uint64_t offset, std::uint64_t size) const
    {
        // The offset is checked first so the subtraction cannot wrap. With a 100-byte file,
        // fits(96, 4) is true and fits(96, 5) is false. The 64-bit arguments keep a 32-bit count
        // times 8 from overflowing.
        return offset <= m_data.size() && size <= m_data.size() - offset;
    }

    // The string that a table entry (length, offset) describes; the C library
    // relies on the terminating NUL after it.
    bool readString(std::uint64_t entry, std::string& text) const
    {
        std::uint64_t const length = at(entry);
        std::uint64_t const offset = at(entry + 4);
        // Both values are 64-bit, so length + 1 for the NUL cannot wrap to a small number.
        if (!fits(offset, length + 1) || m_data[offset + length] != '\0') {
            return false;
        }
        text.assign(m_data, offset, length);
        return true;
    }

private:
    std::uint32_t word(std::size_t offset, bool swapped) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // Unswapped, the byte at offset + 3 is the most significant, so the bytes 01 00 00 00
            // read as 1.
            auto const byte = static_cast<unsigned char>(m_data[offset + (swapped ? i : 3 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    // A reference: the data string must outlive the Reader, as it does in parse.
    std::string const& m_data;
    bool m_swapped = false;
};

// Plural forms follow the singular, each after a NUL.
void keepSingular(std::string& text)
{
    // A plural key such as "file\0files" becomes "file".
    std::size_t const end = text.find('\0');
    if (end != std::string::npos) {
        text.resize(end);
    }
}

} // namespace

MessageCatalogue::MessageCatalogue(std::string const& path)
{
    std::string const file = Platform::hostPath(path);
    struct stat status
    {};
    // A missing path, a directory or a device leaves the state MISSING.
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return;
    }
    // Checked only after the file opened, so an unreadable file stays MISSING while an oversized
    // one is DAMAGED.
    if (static_cast<std::uintmax_t>(status.st_size) > MAXIMUM_SIZE) {
        m_state = State::DAMAGED;
        return;
    }
    std::string const data{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (parse(data)) {
        m_state = State::VALID;
    } else {
        m_state = State::DAMAGED;
        // A parse that failed part way may already have pushed messages; they are dropped so
        // getMessages is empty.
        m_messages.clear();
    }
}

bool MessageCatalogue::parse(std::string const& data)
{
    Reader reader(data);
    if (!reader.readHeader()) {
        return false;
    }
    std::uint32_t const revision = reader.at(4);
    // The high 16 bits are the major revision; only 0 and 1 pass.
    if (revision >> 16 > HIGHEST_MAJOR_REVISION) {
        return false;
    }
    // msgfmt writes system-dependent strings only for C format macros, which
    // this program's texts never use; such a file is not checked further.
    if ((revision & 0xffff) != 0 && (!reader.fits(0, SYSTEM_DEPENDENT_HEADER_SIZE) ||
                                     reader.at(SYSTEM_DEPENDENT_STRING_COUNT_OFFSET) != 0)) {
        return false;
    }
    std::uint64_t const count = reader.at(8);
    std::uint64_t const sources = reader.at(12);
    std::uint64_t const translations = reader.at(16);
    std::uint64_t const hashSize = reader.at(20);
    std::uint64_t const hashTable = reader.at(24);
    // Each table entry is two words (length, offset), hence count * 8; each hash slot is one word.
    if (!reader.fits(sources, count * 8) || !reader.fits(translations, count * 8) ||
        !reader.fits(hashTable, hashSize * 4)) {
        return false;
    }
    // A hash entry holds a message index plus one, or 0 for an empty slot.
    for (std::uint64_t slot = 0; slot < hashSize; ++slot) {
        // With a count of 3, slot values 0 to 3 pass and 4 fails.
        if (reader.at(hashTable + slot * 4) > count) {
            return false;
        }
    }
    m_messages.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key;
        std::string translation;
        if (!reader.readString(sources + i * 8, key) ||
            !reader.readString(translations + i * 8, translation)) {
            return false;
        }
        if (key.empty()) {
            continue; // the header
        }
        keepSingular(key);
        keepSingular(translation);
        Message message;
        // A key "@action:button\x04Save" gives the context "@action:button" and the source "Save";
        // a key without the separator keeps an empty context.
        std::size_t const separator = key.find(CONTEXT_SEPARATOR);
        if (separator == std::string::npos) {
            message.source = key;
        } else {
            message.context = key.substr(0, separator);
            message.source = key.substr(separator + 1);
        }
        message.translation = translation;
        m_messages.push_back(std::move(message));
    }
    return true;
}
