/*
 * Tests the Hotcart programming screen. The checks cover listing the profile files in
 * HOTCART_PROFILES_PATH with a type and size taken from each name, which file names count as
 * supported, and a missing folder. They also follow the exchange with the PROCEDURE_KEY procedure.
 * When it reaches WAIT_FOR_PROFILE the screen shows and sends an empty message. A pressed profile
 * is sent by its file name and shown on a profile screen until Return sends the empty message
 * again. A refused message keeps the list, and the procedure's end hides both screens. The helpers
 * build profile paths and the expected messageProcedure call text.
 */
#include "Menus/ProgrammingHotcartsScreen.h"

#include "Gui/Widgets/GuiListbox.h"
#include "Menus/HotcartProfileScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"
#include "Support/PrinterProcedures.h"
#include "Support/ScreenProbe.h"
#include "Support/TestEnvironment.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr char const* KEY = ProgrammingHotcartsScreen::PROCEDURE_KEY;

std::string profile(std::string const& name)
{
    return std::string(ProgrammingHotcartsScreen::HOTCART_PROFILES_PATH) + "/" + name;
}

std::string message(std::string const& text)
{
    return "messageProcedure(" + MockService::quote(KEY) + ", " + MockService::quote(text) + ")";
}

class ProgrammingHotcartsScreenTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter();
        procedures = std::make_unique<PrinterProcedures>(services);
    }

    std::unique_ptr<PrinterProcedures> procedures;
};

TEST_F(ProgrammingHotcartsScreenTest, ListsTheProfileFilesWithTypeAndSize)
{
    // Expected listing: only supported names that do not start with a dot, with the extension
    // removed and sorted by bytes, so the double space in AA  0.25 sorts before AA 0.4. Type and
    // size come from a name of exactly two single-space-separated words. AA  0.25, CC and DD 0.6
    // old cannot be parsed.
    for (char const* name : {"BB 0.8.json", "AA 0.4.JSON", "CC.JSON", "AA  0.25.Json", "notes.txt",
                             "AA 0.4.JSON.bak", "DD 0.6 old.JSON", ".hidden.JSON"}) {
        TestEnvironment::writeFile(profile(name), "{}");
    }
    // Neither a folder nor an empty or damaged file stops the list: the
    // printer reads the profiles, the panel only names them.
    mkdir(TestEnvironment::hostPath(profile("folder.JSON")).c_str(), 0755);
    TestEnvironment::writeFile(profile("EE 0.4.JSON"), "");
    TestEnvironment::writeFile(profile("FF 0.4.JSON"), std::string(1 << 20, '\xff'));

    auto* screen = new ProgrammingHotcartsScreen(root());
    EXPECT_EQ(texts(screen), (std::vector<std::string>{"AA  0.25", "AA 0.4", "BB 0.8", "CC", "DD 0.6 old",
                                                       "EE 0.4", "FF 0.4"}));
    EXPECT_EQ(descriptions(screen),
              (std::vector<std::string>{"Unable to parse profile", "Type AA Size 0.4", "Type BB Size 0.8",
                                        "Unable to parse profile", "Unable to parse profile",
                                        "Type EE Size 0.4", "Type FF Size 0.4"}));
}

TEST_F(ProgrammingHotcartsScreenTest, SupportedFilesEndInTheExtensionInAnyCase)
{
    struct Case
    {
        char const* name;
        bool supported;
    } const cases[] = {
        {"AA 0.4.JSON", true}, {"AA 0.4.json", true}, {"x.Json", true},   {".JSON", true},
        {"JSON", false},       {"AA.JSONX", false},   {"AA_JSON", false}, {"", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ProgrammingHotcartsScreen::isSupportedFile(c.name), c.supported) << c.name;
    }
}

TEST_F(ProgrammingHotcartsScreenTest, WithoutTheFolderTheListIsEmptyAndTheKnobDoesNothing)
{
    // No profile is written, so the folder does not exist. The list stays empty, and turning and
    // pressing send nothing.
    auto* screen = new ProgrammingHotcartsScreen(root());
    procedures->start(KEY, "WAIT_FOR_PROFILE");
    EXPECT_EQ(activeScreen(), screen);
    EXPECT_EQ(texts(screen), std::vector<std::string>{});
    procedures->clearCalls();
    knob.turn(4);
    knob.press();
    EXPECT_EQ(activeScreen(), screen);
    EXPECT_EQ(procedures->answers(), std::vector<std::string>{});
}

TEST_F(ProgrammingHotcartsScreenTest, ThePressedProfileIsSentAndShownUntilReturnAndTheEndClosesAll)
{
    TestEnvironment::writeFile(profile("AA 0.4.JSON"), "{}");
    auto* screen = new ProgrammingHotcartsScreen(root());
    // A profile installed after start-up is offered when the procedure starts.
    TestEnvironment::writeFile(profile("BB 0.8.json"), "{}");
    EXPECT_FALSE(screen->isVisible());
    procedures->start(KEY, "WAIT_FOR_PROFILE");
    EXPECT_EQ(activeScreen(), screen);
    EXPECT_EQ(texts(screen), (std::vector<std::string>{"AA 0.4", "BB 0.8"}));
    // Reaching WAIT_FOR_PROFILE sends an empty message.
    EXPECT_EQ(procedures->answers(), std::vector<std::string>{message("")});
    // The frame after the one that places the list shows its entries.
    Knob::pass();
    EXPECT_GOLDEN_FRAME("hotcart_programming");

    procedures->clearCalls();
    select(screen, 1);
    knob.press();
    Knob::pass();
    // The message carries the full file name, extension and case included, while the profile
    // screen shows it without the extension.
    EXPECT_EQ(procedures->answers(), std::vector<std::string>{message("BB 0.8.json")});
    EXPECT_EQ(activeScreen(), screen->getProfileScreen());
    EXPECT_EQ(ScreenProbe::labels(screen->getProfileScreen()), std::vector<std::string>{"BB 0.8"});
    EXPECT_EQ(ScreenProbe::buttons(screen->getProfileScreen()), std::vector<std::string>{"< RETURN"});
    EXPECT_GOLDEN_FRAME("hotcart_profile");

    procedures->clearCalls();
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), screen);
    EXPECT_EQ(procedures->answers(), std::vector<std::string>{message("")});
    // Return keeps the selection on the profile that was sent.
    EXPECT_EQ(screen->getListbox()->getSelectedIndex(), 1);

    // A profile the printer refuses is not shown as being written.
    procedures->acceptMessages(false);
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), screen);

    procedures->acceptMessages(true);
    select(screen, 0);
    knob.press();
    Knob::pass();
    EXPECT_EQ(activeScreen(), screen->getProfileScreen());
    // The procedure's end hides both the profile screen and the list.
    procedures->finish(KEY);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(screen->getProfileScreen()->isVisible());
}

} // namespace
