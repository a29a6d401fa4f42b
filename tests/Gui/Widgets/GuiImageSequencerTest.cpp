/*
 * Tests GuiImageSequencer, which shows named pictures in turn inside a rectangle and changes the
 * picture every 25 frames. First, three one-row PNGs are written into the resource directory, each
 * lighting a different one of three pixels. PICTURES maps names to those files, and each sequencer
 * gets a list of names to play, either looping or stopping on the last. Some tests call draw()
 * directly and record getCurrentImageName(), and others draw through the window and read the
 * canvas.
 */
#include "Gui/Widgets/GuiImageSequencer.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Support/PngFile.h"
#include "Support/TestEnvironment.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = ThemeConstants::DISPLAY_WIDTH;

// Three one-row pictures told apart by which pixel is lit.
void writePictures()
{
    TestEnvironment::writeFile(std::string(GuiImage::RESOURCE_DIRECTORY) + "anim/a.png",
                               PngFile::encode(PngFile::greyRow({255, 0, 0})));
    TestEnvironment::writeFile(std::string(GuiImage::RESOURCE_DIRECTORY) + "anim/b.png",
                               PngFile::encode(PngFile::greyRow({0, 255, 0})));
    TestEnvironment::writeFile(std::string(GuiImage::RESOURCE_DIRECTORY) + "anim/c.png",
                               PngFile::encode(PngFile::greyRow({0, 0, 255})));
}

std::map<std::string, std::string> const PICTURES{
    {"a", "anim/a.png"},
    {"b", "anim/b.png"},
    {"c", "anim/c.png"},
};

// The names of the pictures seen in a number of frames, run-length coded as
// "name x count".
std::vector<std::string> play(GuiImageSequencer& sequencer, int frames)
{
    std::vector<std::string> seen;
    std::string last;
    int count = 0;
    for (int frame = 0; frame < frames; ++frame) {
        sequencer.draw();
        std::string const name = sequencer.getCurrentImageName();
        // count > 0 skips the first frame, when last is still empty and nothing has been seen yet.
        if (name != last && count > 0) {
            seen.push_back(last + " x " + std::to_string(count));
            count = 0;
        }
        last = name;
        ++count;
    }
    // The final run is pushed after the loop, because no later change of name closes it.
    seen.push_back(last + " x " + std::to_string(count));
    return seen;
}

TEST(GuiImageSequencerTest, EachPictureStaysTwentyFiveFrames)
{
    writePictures();
    GuiScreen screen;
    struct Case
    {
        char const* name;
        std::vector<std::string> sequence;
        bool looping;
        int frames;
        std::vector<std::string> seen;
    } const cases[] = {
        {"stops on the last picture", {"a", "b", "c"}, false, 200, {"a x 24", "b x 25", "c x 151"}},
        {"loops", {"a", "b"}, true, 124, {"a x 24", "b x 25", "a x 25", "b x 25", "a x 25"}},
        {"a repeated name holds the picture", {"a", "a", "b"}, false, 60, {"a x 49", "b x 11"}},
    };
    for (auto const& c : cases) {
        // The first picture is seen 24 times and later ones 25, a repeated name holds its picture
        // for another 25 ("a", "a", "b" gives 49), and without looping the last picture stays,
        // here 200 - 49 = 151 frames.
        auto* sequencer =
            new GuiImageSequencer(&screen, Rectangle(0, 0, 10, 10), PICTURES, c.sequence, c.looping);
        EXPECT_EQ(play(*sequencer, c.frames), c.seen) << c.name;
    }
}

TEST(GuiImageSequencerTest, DrawsTheCurrentPictureInItsArea)
{
    writePictures();
    GuiWindow* window = GuiWindow::getInstance();
    auto* screen = new GuiScreen(window->getInitialScreen());
    // The area cuts the pictures after their second pixel.
    auto* sequencer =
        new GuiImageSequencer(screen, Rectangle(20, 30, 2, 5), PICTURES, {"c", "b", "a"}, false);
    screen->show();
    auto litColumns = [window] {
        std::string columns;
        // Reads row 30 from x 18 to 24, two columns on each side of the 2-pixel area, and marks
        // values above 128 as lit.
        for (int x = 18; x < 25; ++x) {
            columns += window->getCanvas()[30 * WIDTH + x] > 128 ? '#' : '.';
        }
        return columns;
    };

    window->update();
    // The area covers x 20 and 21, so c's lit third pixel at x 22 is cut off.
    EXPECT_EQ(litColumns(), ".......") << "c's lit pixel is outside the area";
    // Together with the update above this makes 25 updates, which move the sequence on to "b",
    // whose middle pixel lights x 21.
    for (int frame = 1; frame < 25; ++frame) {
        window->update();
    }
    EXPECT_EQ(sequencer->getCurrentImageName(), "b");
    EXPECT_EQ(litColumns(), "...#...");
    // resetSequence returns to the first name in the list, "c".
    sequencer->resetSequence();
    window->update();
    EXPECT_EQ(sequencer->getCurrentImageName(), "c");
}

TEST(GuiImageSequencerTest, PicturesThatCannotBeLoadedOrAreNotListedDrawNothing)
{
    writePictures();
    GuiWindow* window = GuiWindow::getInstance();
    auto* screen = new GuiScreen(window->getInitialScreen());
    testing::internal::CaptureStderr();
    // The missing file is reported while the sequencer is being built, so the stderr capture wraps
    // only the constructor.
    auto* sequencer =
        new GuiImageSequencer(screen, Rectangle(0, 0, 128, 64),
                              {{"a", "anim/a.png"}, {"gone", "anim/missing.png"}}, {"unlisted", "a"}, false);
    std::string const errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        errors.find("Failed to open '/usr/share/morvik/display/resources/anim/missing.png' for reading"),
        std::string::npos)
        << errors;
    screen->show();
    window->update();
    // A name missing from the map still becomes the current name; it just draws nothing.
    EXPECT_EQ(sequencer->getCurrentImageName(), "unlisted");
    // ASSERT_EQ stops at the first lit pixel instead of reporting every one.
    for (int i = 0; i < GuiWindow::CANVAS_SIZE; ++i) {
        ASSERT_EQ(window->getCanvas()[i], 0);
    }
    sequencer->setSequenceList({"gone"});
    window->update();
    EXPECT_EQ(window->getCanvas()[0], 0) << "a missing file draws as a transparent pixel";
}

} // namespace
