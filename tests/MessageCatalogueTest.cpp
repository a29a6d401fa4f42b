/*
 * Checks how MessageCatalogue reads compiled gettext catalogues. A small PO text is compiled with
 * msgfmt in either byte order and read back. Copies are then corrupted field by field, and each
 * damaged file must give DAMAGED with no messages. wordAt and setWord read and write little-endian
 * 32-bit words at byte offsets, so the damage cases start from files compiled with "little".
 * Missing paths and directories give MISSING, and a file over MAXIMUM_SIZE gives DAMAGED.
 */
#include "MessageCatalogue.h"

#include "Support/TestEnvironment.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr char const* FILE = "/catalogues/test.mo";

constexpr char const* PO = R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "@action:button"
msgid "Print"
msgstr "Drucken"

msgid "de"
msgstr "Deutsch"

msgctxt "@info"
msgid "One file"
msgid_plural "{count} files"
msgstr[0] "Eine Datei"
msgstr[1] "{count} Dateien"

msgctxt "@info"
msgid "Untranslated"
msgstr ""
)";

// Compiles the catalogue above with msgfmt in the given byte order.
std::string compile(char const* endianness)
{
    // If msgfmt exits nonzero, the test fails, but the output path is still read and returned.
    TestEnvironment::writeFile("/catalogues/test.po", PO);
    std::string const command = std::string("msgfmt --endianness=") + endianness + " -o '" +
                                TestEnvironment::hostPath(FILE) + "' '" +
                                TestEnvironment::hostPath("/catalogues/test.po") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return TestEnvironment::readFile(FILE);
}

// The header words of a little-endian catalogue.
enum Word : std::size_t
{
    // Byte offsets of the .mo header words after the magic number at 0: revision, message count,
    // the offsets of the source and translation tables, and the hash table's size and offset.
    REVISION = 4,
    COUNT = 8,
    SOURCE_TABLE = 12,
    TRANSLATION_TABLE = 16,
    HASH_SIZE = 20,
    HASH_TABLE = 24,
};

std::uint32_t wordAt(std::string const& data, std::size_t offset)
{
    std::uint32_t value = 0;
    // Starts from the highest byte and shifts it left, so bytes 01 02 03 04 read as 0x04030201.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(data[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

void setWord(std::string& data, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        // Byte i gets bits 8i to 8i+7, lowest byte first, mirroring wordAt.
        data[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

TEST(MessageCatalogueTest, ReadsTheMessagesOfEitherByteOrder)
{
    for (char const* endianness : {"little", "big"}) {
        compile(endianness);
        MessageCatalogue const catalogue(FILE);
        ASSERT_EQ(catalogue.getState(), MessageCatalogue::State::VALID) << endianness;
        // Sorted by key as msgfmt writes them; no header, no untranslated
        // text, and a plural entry keeps its singular forms.
        auto const& messages = catalogue.getMessages();
        ASSERT_EQ(messages.size(), 3u) << endianness;
        EXPECT_EQ(messages[0].context, "@action:button");
        EXPECT_EQ(messages[0].source, "Print");
        EXPECT_EQ(messages[0].translation, "Drucken");
        EXPECT_EQ(messages[1].context, "@info");
        EXPECT_EQ(messages[1].source, "One file");
        EXPECT_EQ(messages[1].translation, "Eine Datei");
        EXPECT_EQ(messages[2].context, "");
        EXPECT_EQ(messages[2].source, "de");
        EXPECT_EQ(messages[2].translation, "Deutsch");
    }
}

TEST(MessageCatalogueTest, NoFileIsMissing)
{
    EXPECT_EQ(MessageCatalogue("/catalogues/none.mo").getState(), MessageCatalogue::State::MISSING);
    // A directory named like a catalogue counts as missing too.
    TestEnvironment::writeFile("/catalogues/folder.mo/inside", "");
    EXPECT_EQ(MessageCatalogue("/catalogues/folder.mo").getState(), MessageCatalogue::State::MISSING);
}

TEST(MessageCatalogueTest, FilesThatWouldLeadTheReaderAstrayAreDamaged)
{
    struct Case
    {
        char const* name;
        std::function<void(std::string&)> damage;
    } const cases[] = {
        {"not a catalogue", [](std::string& data) { data = "msgid \"\"\nmsgstr \"\"\n"; }},
        {"empty", [](std::string& data) { data.clear(); }},
        {"cut inside the header", [](std::string& data) { data.resize(20); }},
        {"cut inside the texts", [](std::string& data) { data.resize(data.size() - 10); }},
        {"a later major revision", [](std::string& data) { setWord(data, REVISION, 2u << 16); }},
        {"system-dependent strings",
         [](std::string& data) {
             // Revision 1 allows system-dependent strings; word 36 of that header is their count,
             // set here to one.
             setWord(data, REVISION, 1);
             setWord(data, 36, 1);
         }},
        {"source table beyond the end", [](std::string& data) { setWord(data, SOURCE_TABLE, 0x7fffff00); }},
        {"translation table beyond the end",
         [](std::string& data) { setWord(data, TRANSLATION_TABLE, 0x7fffff00); }},
        {"more messages than tables", [](std::string& data) { setWord(data, COUNT, 0x10000000); }},
        {"hash table beyond the end", [](std::string& data) { setWord(data, HASH_TABLE, 0x7fffff00); }},
        {"hash table larger than the file", [](std::string& data) { setWord(data, HASH_SIZE, 0x40000000); }},
        {"hash entry past the messages",
         [](std::string& data) { setWord(data, wordAt(data, HASH_TABLE), wordAt(data, COUNT) + 1); }},
        {"text beyond the end",
         [](std::string& data) { setWord(data, wordAt(data, SOURCE_TABLE) + 4, 0x7fffff00); }},
        {"text without its terminating NUL",
         [](std::string& data) {
             // Each table entry is a length word then an offset word, so +8 is the second source
             // text's length; growing it by one moves the expected NUL one byte past the real one.
             std::size_t const entry = wordAt(data, SOURCE_TABLE) + 8;
             setWord(data, entry, wordAt(data, entry) + 1);
         }},
    };
    // Each case starts from a freshly compiled file. The hash case writes count+1 into the first
    // hash slot, whose entries are one-based message numbers. The text case moves the first source
    // text's offset (entry word +4) far past the end.
    for (auto const& c : cases) {
        std::string data = compile("little");
        c.damage(data);
        TestEnvironment::writeFile(FILE, data);
        MessageCatalogue const catalogue(FILE);
        EXPECT_EQ(catalogue.getState(), MessageCatalogue::State::DAMAGED) << c.name;
        EXPECT_TRUE(catalogue.getMessages().empty()) << c.name;
    }
}

TEST(MessageCatalogueTest, AFileFarLargerThanACatalogueIsNotRead)
{
    compile("little");
    // Padding a valid catalogue to one byte over MAXIMUM_SIZE is enough to make it DAMAGED.
    std::filesystem::resize_file(TestEnvironment::hostPath(FILE), MessageCatalogue::MAXIMUM_SIZE + 1);
    EXPECT_EQ(MessageCatalogue(FILE).getState(), MessageCatalogue::State::DAMAGED);
}

} // namespace
