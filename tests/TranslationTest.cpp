#include "Translation.h"

#include "Support/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Builds a real catalogue with msgfmt into the fake device tree.
void installCatalogue(std::string const& language, std::string const& po)
{
    std::string const folder = std::string(CATALOGUE_DIRECTORY) + "/" + language + "/LC_MESSAGES";
    TestEnvironment::writeFile(folder + "/source.po", po);
    std::string const command = "msgfmt -o '" +
                                TestEnvironment::hostPath(folder + "/" + TEXT_DOMAIN + ".mo") + "' '" +
                                TestEnvironment::hostPath(folder + "/source.po") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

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
)";

TEST(TranslationTest, LooksUpUnderTheContext)
{
    installCatalogue("de", GERMAN);
    testing::internal::CaptureStdout();
    setLanguage("de");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Selected language: Deutsch\n");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
    EXPECT_STREQ(std::getenv("LANG"), "C.UTF-8");

    EXPECT_EQ(getTranslation("@action:button", "Print"), UnicodeString("Drucken"));
    // The same text under another context, or an unknown text, stays as it is.
    EXPECT_EQ(getTranslation("@info", "Print"), UnicodeString("Print"));
    EXPECT_EQ(getTranslation("@info", "Unknown"), UnicodeString("Unknown"));
    EXPECT_EQ(formatTime(5400), UnicodeString("1Std. 30min"));
    EXPECT_EQ(formatTime(std::numeric_limits<double>::infinity()), UnicodeString("Zeit unbekannt."));
}

TEST(TranslationTest, EmptyCodeSelectsEnglishAndMissingCatalogueKeepsTexts)
{
    testing::internal::CaptureStdout();
    setLanguage("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Selected language: en\n");
    EXPECT_STREQ(std::getenv("LANGUAGE"), "en");
    EXPECT_EQ(getTranslation("@info", "Keep me"), UnicodeString("Keep me"));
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
    for (auto const& c : cases) {
        EXPECT_EQ(formatTime(c.seconds), UnicodeString(c.text)) << c.seconds;
    }
}

} // namespace
