/*
 * Tests the translation lookup, language selection and time formatting against catalogues compiled
 * into the fake device tree. Most cases write a small German catalogue with writeCatalogue and
 * select a language by its code. They then check what setLanguage prints, the environment
 * variables it sets and what getTranslation returns. Other cases damage the compiled file, pass
 * codes that are not plain language codes, or link in the catalogues from the build. formatTime is
 * checked both translated and on its own across edge values.
 */
#include "Translation.h"

#include "Menus/LanguageMenu.h"
#include "MessageCatalogue.h"
#include "Support/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The entry for the empty msgid is the header that declares UTF-8. msgctxt tells apart texts that
// share a msgid, which the lookup test relies on when it asks for "Print" under two contexts.
constexpr char const* GERMAN = R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "de"
msgstr "Deutsch"

msgctxt "@action:button"
msgid "Print"
msgstr "Drucken"

msgctxt "@info:tooltip hours"
msgid "h"
msgstr "Std."

msgctxt "@info:tooltip"
msgid "Time unknown."
msgstr "Zeit unbekannt."

msgctxt "@action:button short"
msgid "BACK"
msgstr "ZURÜCK"

msgctxt "@info"
msgid "Slot {number} is empty."
msgstr "Steckplatz {nummer} ist leer."
)";

// The device path of the German catalogue that writeCatalogue compiles; the damage test and the
// path test read and rewrite it through TestEnvironment.
constexpr char const* GERMAN_CATALOGUE = "/usr/share/morvik/locale/de/LC_MESSAGES/tavir-display.mo";

// Activates a language and returns what that printed.
std::string select(std::string const& code)
{
    // Capturing stdout around setLanguage lets a test compare the messages it prints.
    testing::internal::CaptureStdout();
    setLanguage(code);
    return testing::internal::GetCapturedStdout();
}

TEST(TranslationTest, LooksUpUnderTheContext)
{
    TestEnvironment::writeCatalogue("de", GERMAN);
    testing::internal::CaptureStdout();
    setLanguage("de");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Selected language: Deutsch\n");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
    // Besides LANGUAGE, the selection sets LANG to a UTF-8 locale.
    EXPECT_STREQ(std::getenv("LANG"), "C.UTF-8");

    EXPECT_EQ(getTranslation("@action:button", "Print"), UnicodeString("Drucken"));
    // The same text under another context, or an unknown text, stays as it is.
    EXPECT_EQ(getTranslation("@info", "Print"), UnicodeString("Print"));
    EXPECT_EQ(getTranslation("@info", "Unknown"), UnicodeString("Unknown"));
    // 5400 seconds is 1 hour and 30 minutes. The hour unit comes from the "@info:tooltip hours"
    // entry, while "min" has no translation in this catalogue and stays as it is.
    EXPECT_EQ(formatTime(5400), UnicodeString("1Std. 30min"));
    EXPECT_EQ(formatTime(std::numeric_limits<double>::infinity()), UnicodeString("Zeit unbekannt."));
}

TEST(TranslationTest, EmptyCodeSelectsEnglishAndMissingCatalogueKeepsTexts)
{
    testing::internal::CaptureStdout();
    setLanguage("");
    // An empty code falls back to "en", and with no catalogue written every text comes back
    // unchanged.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Selected language: en\n");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "en");
    EXPECT_EQ(getTranslation("@info", "Keep me"), UnicodeString("Keep me"));
}

TEST(TranslationTest, TheLocaleOfTheEnvironmentCannotSilenceTheLanguage)
{
    // LC_ALL or LC_MESSAGES of C make the C library ignore LANGUAGE, and a C
    // character locale turns every letter beyond ASCII into "?".
    TestEnvironment::writeCatalogue("de", GERMAN);
    struct Case
    {
        char const* variable;
        char const* value;
    } const cases[] = {{"LC_ALL", "C"}, {"LC_MESSAGES", "POSIX"}, {"LC_CTYPE", "C"}};
    for (auto const& c : cases) {
        // Each case sets one variable before selecting; the check after it expects setLanguage to
        // have removed that variable, so the cases do not pile up.
        setenv(c.variable, c.value, 1);
        select("de");
        EXPECT_EQ(getTranslation("@action:button short", "BACK"), UnicodeString("ZURÜCK")) << c.variable;
        EXPECT_EQ(std::getenv(c.variable), nullptr) << c.variable;
    }
}

TEST(TranslationTest, ADamagedCatalogueLeavesTheSourceTexts)
{
    TestEnvironment::writeCatalogue("de", GERMAN);
    // The C library would follow the source table's offset beyond the file.
    std::string data = TestEnvironment::readFile(GERMAN_CATALOGUE);
    // Four bytes at offset 12 are replaced in place, so the file keeps its length and only that
    // field changes.
    data.replace(12, 4, std::string("\x00\xff\xff\x7f", 4));
    TestEnvironment::writeFile(GERMAN_CATALOGUE, data);

    // The damaged file is reported, yet the selected language stays "de"; only the lookups fall
    // back to the source texts.
    EXPECT_EQ(select("de"), std::string("Ignoring the damaged catalogue ") + GERMAN_CATALOGUE +
                                "\nSelected language: de\n");
    EXPECT_EQ(getTranslation("@action:button", "Print"), UnicodeString("Print"));
}

TEST(TranslationTest, ACodeWithoutCatalogueOrOneThatIsNoCodeLeavesTheSourceTexts)
{
    TestEnvironment::writeCatalogue("de", GERMAN);
    // Where "../elsewhere/de" would lead the C library.
    TestEnvironment::writeFile("/usr/share/morvik/elsewhere/de/LC_MESSAGES/tavir-display.mo",
                               TestEnvironment::readFile(GERMAN_CATALOGUE));
    struct Case
    {
        char const* code;
        char const* printed;
        char const* language;
    } const cases[] = {
        {"xx", "Selected language: xx\n", "xx"},
        {"../elsewhere/de", "Ignoring the language code '../elsewhere/de'\nSelected language: en\n", "en"},
        {"de:fr", "Ignoring the language code 'de:fr'\nSelected language: en\n", "en"},
        {"de.UTF-8", "Ignoring the language code 'de.UTF-8'\nSelected language: en\n", "en"},
        {"de@euro", "Ignoring the language code 'de@euro'\nSelected language: en\n", "en"},
    };
    // A code without a catalogue, such as "xx", is still selected. Codes with a path part, a colon
    // list, an encoding or a modifier are refused, and English is selected instead.
    for (auto const& c : cases) {
        EXPECT_EQ(select(c.code), c.printed) << c.code;
        EXPECT_STREQ(std::getenv("LANGUAGE"), c.language) << c.code;
        EXPECT_EQ(getTranslation("@action:button", "Print"), UnicodeString("Print")) << c.code;
    }
}

TEST(TranslationTest, ATranslationWithAnotherPlaceholderLosesOnlyThatValue)
{
    TestEnvironment::writeCatalogue("de", GERMAN);
    select("de");
    // The German text names its placeholder differently, so formatMap finds no value for it. The
    // value vanishes while the rest of the sentence stays, which leaves two spaces.
    UnicodeString const text = getTranslation("@info", "Slot {number} is empty.");
    EXPECT_EQ(text.formatMap(std::map<UnicodeString, UnicodeString>{{"number", "2"}}),
              UnicodeString("Steckplatz  ist leer."));
}

TEST(TranslationTest, TheBuiltCataloguesReachTheLookup)
{
    TestEnvironment::installCatalogues();
    struct Case
    {
        char const* language;
        char const* print;
    } const cases[] = {
        {"x-test", "#PRINT#"}, {"de", "DRUCKEN"}, {"zh-cn", "打印"}, {"ru", "ПЕЧАТЬ"}, {"en", "PRINT"}};
    // Apart from English, each language's expected text differs from the source "PRINT", so a
    // match shows that the built catalogue was read.
    for (auto const& c : cases) {
        select(c.language);
        EXPECT_EQ(getTranslation("@item:inmenu icon", "PRINT"), UnicodeString(c.print)) << c.language;
    }
    // Every text of the test language stands between marks, units too.
    select("x-test");
    // The units of 5400 seconds come out marked as well, which shows that formatTime looks them
    // up.
    EXPECT_EQ(formatTime(5400), UnicodeString("1#h# 30#min#"));
}

TEST(TranslationTest, EveryLanguageOfTheMenuHasACatalogue)
{
    TestEnvironment::installCatalogues();
    std::vector<LanguageMenu::Language> languages = LanguageMenu::getLanguages();
    // TEST_LANGUAGE is appended so that its catalogue is checked along with those of the menu's
    // languages.
    languages.push_back(LanguageMenu::TEST_LANGUAGE);
    for (LanguageMenu::Language const& language : languages) {
        std::string const file =
            std::string(CATALOGUE_DIRECTORY) + "/" + language.code + "/LC_MESSAGES/" + TEXT_DOMAIN + ".mo";
        // Uses the same path layout as writeCatalogue: CATALOGUE_DIRECTORY, the code, LC_MESSAGES,
        // then TEXT_DOMAIN with ".mo". A file that does not load shows a state other than VALID.
        EXPECT_EQ(MessageCatalogue(file).getState(), MessageCatalogue::State::VALID) << language.code;
    }
}

TEST(TranslationTest, FormatTimeChoosesTwoUnits)
{
    struct Case
    {
        double seconds;
        char const* text;
    } const cases[] = {
        {93784, "1d 2h"},
        {5400, "1h 30min"},
        {1500, "25min 0s"},
        {0, "0min 0s"},
        {1860, "0h 31min"},
        {1800, "30min 0s"},
        {86400, "1d 0h"},
        {59.9, "0min 59s"},
        {-100, "-1min -40s"},
        {std::numeric_limits<double>::infinity(), "Time unknown."},
        // Outside what a print job gives: defined texts, never undefined behaviour.
        {std::numeric_limits<double>::quiet_NaN(), "0min 0s"},
        {-std::numeric_limits<double>::infinity(), "-3h -14min"},
        {1e12, "24855d 3h"},
    };
    // 93784 seconds is 86400 + 7200 + 184, so 1 day and 2 hours, with the rest dropped. 1860
    // seconds already shows hours and minutes, while 1800 still shows minutes and seconds. 59.9
    // drops its fraction, giving 59s, and -100 carries the sign on both units.
    for (auto const& c : cases) {
        EXPECT_EQ(formatTime(c.seconds), UnicodeString(c.text)) << c.seconds;
    }
}

} // namespace
