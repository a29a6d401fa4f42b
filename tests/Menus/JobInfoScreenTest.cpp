/*
 * Tests JobInfoScreen against a MenuFixture whose printer service answers getProcedureMetaData
 * from a dictionary that the test can replace at any time. The screen's first label names where
 * the print came from. The test checks this text for several origins while the screen stays open,
 * and that polling stays within two reads a second.
 */
#include "Menus/JobInfoScreen.h"

#include "Support/GoldenFrame.h"
#include "Support/MenuFixture.h"
#include "Support/ScreenProbe.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class JobInfoScreenTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        addPrinter("{'state': 'printing'}");
        // The method returns self.metadata at call time, so metadata() changes later answers
        // without registering the method again.
        services.addMethod(DBusPrinter::PATH, "getProcedureMetaData", "s", "a{sv}",
                           "ret = dbus.Dictionary(self.metadata, signature='sv')");
        metadata("{'origin': 'WEB_API', 'origin_user': 'Ada', 'origin_application': 'Slicer'}");
    }

    void metadata(std::string const& dictionary)
    {
        onObject(DBusPrinter::PATH, "self.metadata = " + dictionary);
    }
    std::vector<std::string> metadataCalls()
    {
        std::vector<std::string> result;
        for (std::string const& call : callsOn(DBusPrinter::PATH)) {
            // rfind with start 0 is a starts-with test, which keeps only the metadata reads from
            // the printer's call log.
            if (call.rfind("getProcedureMetaData(", 0) == 0) {
                result.push_back(call);
            }
        }
        return result;
    }
};

TEST_F(JobInfoScreenTest, ShowsWhereThePrintCameFromAndReadsItTwiceASecond)
{
    auto* screen = new JobInfoScreen(root());
    services.clearCalls();
    open(screen);
    EXPECT_EQ(ScreenProbe::labels(screen), (std::vector<std::string>{"Ada - Slicer", "Print job origin:"}));
    EXPECT_EQ(ScreenProbe::buttons(screen), std::vector<std::string>{"< RETURN"});
    // Opening makes exactly one read, asking for the metadata of the PRINT procedure.
    EXPECT_EQ(metadataCalls(), std::vector<std::string>{"getProcedureMetaData('PRINT')"});
    EXPECT_GOLDEN_FRAME("job_info");

    struct Case
    {
        char const* metadata;
        char const* text;
    } const cases[] = {
        {"{'origin': 'USB'}", "USB Drive."},
        {"{'origin': 'WEB_API'}", "Anonymous - Unknown"},
        {"{'origin': 'SOMEWHERE_NEW'}", "Unknown"},
        {"{}", "Unknown"},
    };
    for (auto const& c : cases) {
        metadata(c.metadata);
        services.clearCalls();
        // Two seconds of frames.
        for (int frame = 0; frame < 80; ++frame) {
            time.advance(25);
            Knob::pass();
        }
        EXPECT_EQ(ScreenProbe::labels(screen).at(0), c.text) << c.metadata;
        // 80 frames of 25 ms make 2000 ms, and two reads a second allow at most 4.
        EXPECT_LE(metadataCalls().size(), 4U) << c.metadata;
    }
    knob.press();
    EXPECT_FALSE(screen->isVisible());
}

} // namespace
