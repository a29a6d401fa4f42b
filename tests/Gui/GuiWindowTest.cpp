/*
 * Exercises the GuiWindow singleton end to end. Tests show throwaway screens whose only widget
 * runs a test-supplied paint function, call update() to draw a frame, and then read back the
 * results: the canvas through litPixels(), and the framebuffer and backlight files through
 * TestEnvironment. The window keeps state from one frame to the next, including the last frame
 * written, the clip stack, focus, idle frames and brightness. So each test runs a sequence of
 * update() calls and checks what changed after each one. handleRotate and handlePress reach the
 * focused screen, and focus changes are delivered at the next update().
 */
#include "Gui/GuiWindow.h"

#include "Gui/GuiScreen.h"
#include "Gui/GuiWidget.h"
#include "Support/CanvasProbe.h"
#include "Support/TestEnvironment.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A widget that draws whatever the test gives it.
class PaintWidget : public GuiWidget
{
public:
    PaintWidget(GuiScreen* screen, std::function<void(GuiWindow*)> paint_)
        : GuiWidget(screen), paint(std::move(paint_))
    {}

    // The window is fetched at draw time, so the paint function draws onto the canvas of the frame
    // now being built.
    void draw() override { paint(GuiWindow::getInstance()); }

private:
    std::function<void(GuiWindow*)> paint;
};

// A screen that records the focus notifications it receives.
class RecordingScreen : public GuiScreen
{
public:
    RecordingScreen(GuiScreen* parent, std::string name_, std::vector<std::string>* log_)
        : GuiScreen(parent), name(std::move(name_)), log(log_)
    {}

    void onFocusGained(FocusSource source) override
    {
        // FROM_CHILD marks focus that returns to a screen when its child is hidden, and the log
        // keeps it apart from an ordinary gain so the order test can check both.
        log->push_back(name + (source == FROM_CHILD ? " gained from child" : " gained"));
    }
    void onFocusLost() override { log->push_back(name + " lost"); }
    void onUpdate() override { log->push_back(name + " update"); }
    void buttonRotate(int steps) override { log->push_back(name + " rotate " + std::to_string(steps)); }
    void buttonClick() override { log->push_back(name + " click"); }

private:
    std::string name;
    std::vector<std::string>* log;
};

// The screen is a child of the initial screen and is shown at once, so it takes the focus at the
// next update().
GuiScreen* paintedScreen(std::function<void(GuiWindow*)> paint)
{
    auto* screen = new GuiScreen(GuiWindow::getInstance()->getInitialScreen());
    new PaintWidget(screen, std::move(paint));
    screen->show();
    return screen;
}

using CanvasProbe::litPixels;
using Pixels = std::vector<std::string>;

TEST(GuiWindowTest, PacksTheCanvasIntoTheFrameBufferFile)
{
    // Values above 128 light a pixel and 128 or less leave it dark, as (8, 1) at 129 and (9, 1) at
    // 128 show.
    paintedScreen([](GuiWindow* window) {
        window->drawPixel(0, 0, 255);
        window->drawPixel(127, 0, 255);
        window->drawPixel(8, 1, 129);
        window->drawPixel(9, 1, 128);
        window->drawPixel(13, 63, 200);
    });
    GuiWindow::getInstance()->update();

    // Each row packs 128 pixels into 16 bytes with the leftmost pixel in bit 0: (127, 0) is bit 7
    // of byte 15, and (13, 63) is bit 5 of byte 63 * 16 + 1.
    std::vector<unsigned char> expected(GuiWindow::FRAME_SIZE, 0);
    expected[0] = 0x01;
    expected[15] = 0x80;
    expected[16 + 1] = 0x01;
    expected[63 * 16 + 1] = 0x20;
    EXPECT_EQ(TestEnvironment::readFrame(), expected);
}

// Puts a byte into the framebuffer file behind the window's back, as a
// write that the window did not make.
void markFrameBuffer(unsigned char value)
{
    // "r+b" updates the existing file in place without truncating it; the byte goes last, where no
    // pixel drawn by these tests lands.
    std::FILE* file = std::fopen(TestEnvironment::frameBufferPath().c_str(), "r+b");
    // In a void helper ASSERT_NE returns from the helper only, not from the calling test.
    ASSERT_NE(file, nullptr);
    std::fseek(file, GuiWindow::FRAME_SIZE - 1, SEEK_SET);
    std::fputc(value, file);
    std::fclose(file);
}

TEST(GuiWindowTest, WritesTheFrameBufferOnlyWhenTheFrameChanges)
{
    // Captured by reference, so flipping it between updates changes what the next frame paints
    // without a new screen.
    bool lit = false;
    paintedScreen([&lit](GuiWindow* window) {
        if (lit) {
            window->drawPixel(3, 2, 255);
        }
    });
    std::vector<unsigned char> dark(GuiWindow::FRAME_SIZE, 0);
    std::vector<unsigned char> marked = dark;
    marked.back() = 0x5A;

    // The first frame is written even when it is dark like a new mapping.
    markFrameBuffer(0x5A);
    GuiWindow::getInstance()->update();
    EXPECT_EQ(TestEnvironment::readFrame(), dark);

    // The same frame again leaves the mapping alone.
    markFrameBuffer(0x5A);
    GuiWindow::getInstance()->update();
    // The mark survives, so an unchanged frame is compared with the last frame the window wrote,
    // not with what the file holds.
    EXPECT_EQ(TestEnvironment::readFrame(), marked);

    // A changed frame is written whole.
    lit = true;
    GuiWindow::getInstance()->update();
    std::vector<unsigned char> withPixel = dark;
    // Pixel (3, 2) is bit 3 of the first byte of row 2, hence 0x08; the mark left by the previous
    // step is expected to be gone because the whole frame is rewritten.
    withPixel[2 * GuiWindow::FRAME_ROW_BYTES] = 0x08;
    EXPECT_EQ(TestEnvironment::readFrame(), withPixel);

    markFrameBuffer(0x5A);
    GuiWindow::getInstance()->update();
    // Repeating the changed frame skips the write again, so this mark stays.
    withPixel.back() = 0x5A;
    EXPECT_EQ(TestEnvironment::readFrame(), withPixel);
}

TEST(GuiWindowTest, DrawingPrimitives)
{
    struct Case
    {
        char const* name;
        std::function<void(GuiWindow*)> paint;
        Pixels lit;
    } const cases[] = {
        {"1 x 1 rectangle is one pixel", [](GuiWindow* w) { w->drawRect(5, 6, 1, 1, 255); }, {"5,6"}},
        {"rectangle outline",
         [](GuiWindow* w) { w->drawRect(Rectangle(1, 1, 3, 3), 255); },
         {"1,1", "2,1", "3,1", "1,2", "3,2", "1,3", "2,3", "3,3"}},
        {"filled rectangle clipped at the display",
         [](GuiWindow* w) { w->drawFilledRect(126, 62, 5, 5, 255); },
         {"126,62", "127,62", "126,63", "127,63"}},
        {"shallow line",
         [](GuiWindow* w) { w->drawLine(0, 0, 4, 2, 255); },
         {"0,0", "1,0", "2,1", "3,1", "4,2"}},
        {"steep line drawn backwards",
         [](GuiWindow* w) {
             // The steep line steps one row at a time and lights exactly one pixel in each of rows
             // 0 to 3.
             w->drawLine(Point{1, 3}, Point{0, 0}, 255);
         },
         {"0,0", "0,1", "1,2", "1,3"}},
        {"line from (1, 3) to (0, 3)", [](GuiWindow* w) { w->drawLine(1, 3, 0, 3, 255); }, {"0,3", "1,3"}},
        {"pixels off the display are dropped",
         [](GuiWindow* w) {
             // Each coordinate is just past one display edge, and the case expects nothing lit
             // rather than a wrapped or clamped pixel.
             w->drawPixel(-1, 0, 255);
             w->drawPixel(128, 0, 255);
             w->drawPixel(0, 64, 255);
         },
         {}},
        {"clip limits drawing",
         [](GuiWindow* w) {
             // The clip spans x 2 and 3 of row 0, so the six-pixel line keeps only those two.
             w->pushClip(Rectangle(2, 0, 2, 1));
             w->drawLine(0, 0, 5, 0, 255);
             w->popClip();
         },
         {"2,0", "3,0"}},
        {"a pushed clip replaces the outer one instead of narrowing it",
         [](GuiWindow* w) {
             w->pushClip(Rectangle(0, 0, 1, 1));
             // The inner 3 x 1 clip is not intersected with the outer 1 x 1 one, so three pixels
             // light; both pops leave the stack empty for update().
             w->pushClip(Rectangle(0, 0, 3, 1));
             w->drawLine(0, 0, 5, 0, 255);
             w->popClip();
             w->popClip();
         },
         {"0,0", "1,0", "2,0"}},
        {"dark paints over lit",
         [](GuiWindow* w) {
             w->drawFilledRect(0, 0, 3, 1, 255);
             // Level 0 clears a pixel that is already lit instead of being skipped as transparent.
             w->drawPixel(1, 0, 0);
         },
         {"0,0", "2,0"}},
    };
    GuiScreen* screen = nullptr;
    // Each case hides the previous case's screen before showing its own, so only one paint
    // function draws per frame.
    for (auto const& c : cases) {
        if (screen != nullptr) {
            screen->hideAll();
        }
        screen = paintedScreen(c.paint);
        GuiWindow::getInstance()->update();
        EXPECT_EQ(litPixels(), c.lit) << c.name;
    }
}

TEST(GuiWindowTest, PoppingAnEmptyClipStackResetsToTheDisplay)
{
    GuiWindow* window = GuiWindow::getInstance();
    window->pushClip(Rectangle(1, 1, 1, 1));
    window->popClip();
    testing::internal::CaptureStderr();
    // The stack is empty by now, so this pop logs to stderr and falls back to the whole display
    // instead of failing.
    window->popClip();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Trying to pop a non existing clipping region\n");
    EXPECT_EQ(window->getClip().w, ThemeConstants::DISPLAY_WIDTH);
    EXPECT_EQ(window->getClip().h, ThemeConstants::DISPLAY_HEIGHT);
}

TEST(GuiWindowTest, RegionsLeftOnTheClipStackAreDiscardedBeforeDrawing)
{
    GuiWindow* window = GuiWindow::getInstance();
    paintedScreen([](GuiWindow* w) { w->drawPixel(50, 50, 255); });
    window->pushClip(Rectangle(0, 0, 1, 1));
    testing::internal::CaptureStderr();
    // update() empties the stack before drawing and logs as it pops; the logged rectangle is the
    // full display, not the 1 x 1 region pushed here.
    window->update();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Popping clipping region: R[0,0,128,64]\n");
    // The clip saved under the leftover region comes back for the frame.
    EXPECT_EQ(litPixels(), Pixels{"50,50"});
}

TEST(GuiWindowDeathTest, AClipLeftByADrawIsAProgrammingError)
{
    // The push happens inside draw(), after update() has cleared the stack, so update()'s check
    // that no clip is left after drawing ends the process.
    paintedScreen([](GuiWindow* w) { w->pushClip(Rectangle(0, 0, 2, 2)); });
    // The regular expression escapes the parentheses of the assertion text.
    EXPECT_DEATH(GuiWindow::getInstance()->update(), "clippings.size\\(\\) == 0");
}

TEST(GuiWindowTest, DeliversFocusChangesOncePerFrame)
{
    GuiWindow* window = GuiWindow::getInstance();
    std::vector<std::string> log;
    // Created first, the fault screen covers the menu while it is visible.
    auto* fault = new RecordingScreen(window->getInitialScreen(), "fault", &log);
    auto* menu = new RecordingScreen(window->getInitialScreen(), "menu", &log);
    // sub is a child of menu, so hiding it later hands the focus back to menu with FROM_CHILD.
    auto* sub = new RecordingScreen(menu, "sub", &log);
    menu->show();
    window->update();
    sub->show();
    window->update();
    sub->hideAll();
    window->update();
    fault->show();
    // The rotate comes before the update that moves the focus to fault, so menu still receives it.
    window->handleRotate(2);
    window->update();
    window->handlePress();
    window->update();
    fault->hideAll();
    window->update();
    // At each change the losing screen is told before the gaining one, and each update() ends with
    // one onUpdate for the focused screen only.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "menu gained",
                       "menu update", //
                       "menu lost",
                       "sub gained",
                       "sub update", //
                       "sub lost",
                       "menu gained from child",
                       "menu update",   //
                       "menu rotate 2", // the fault shows at the next frame
                       "menu lost",
                       "fault gained",
                       "fault update", //
                       "fault click",
                       "fault update", //
                       "fault lost",
                       "menu gained",
                       "menu update",
                   }));
}

TEST(GuiWindowTest, ActivityIndicatorMovesDownTheRightEdge)
{
    GuiWindow* window = GuiWindow::getInstance();
    window->enableActivityIndicator();
    // Update n, counting from 0, lights row (n / 4) modulo 16 across x 126 and 127: update 63 is
    // at row 15 and update 64 is back at row 0.
    std::vector<std::pair<int, Pixels>> const frames = {
        {0, {"126,0", "127,0"}},
        {4, {"126,1", "127,1"}},
        {63, {"126,15", "127,15"}},
        {64, {"126,0", "127,0"}},
    };
    int frame = 0;
    for (auto const& [number, lit] : frames) {
        // frame counts the updates made so far, so after this loop number + 1 updates have run in
        // all.
        for (; frame <= number; ++frame) {
            window->update();
        }
        EXPECT_EQ(litPixels(), lit) << "frame " << number;
    }
    window->disableActivityIndicator();
    window->update();
    EXPECT_EQ(litPixels(), Pixels{});
}

TEST(GuiWindowTest, WelcomeSetupPageCountDrawsProgressLine)
{
    GuiWindow* window = GuiWindow::getInstance();
    window->enableWelcomeSetupPageCount(0);
    window->update();
    EXPECT_EQ(litPixels(), Pixels{}) << "a total of 0 draws nothing";

    // The root screen counted once when it took the focus at the first frame.
    window->enableWelcomeSetupPageCount(64);
    window->update();
    // At a total of 64, each counted page adds two pixels to a line on row 3 that starts at x 1,
    // so one page lights x 1 and 2.
    EXPECT_EQ(litPixels(), (Pixels{"1,3", "2,3"}));

    // Each newly focused screen counts one page.
    paintedScreen([](GuiWindow*) {});
    // The painted screen takes the focus at this update and counts as the second page, so the line
    // now reaches x 4.
    window->update();
    EXPECT_EQ(litPixels(), (Pixels{"1,3", "2,3", "3,3", "4,3"}));

    window->disableWelcomeSetupPageCount();
    window->update();
    EXPECT_EQ(litPixels(), Pixels{});
}

TEST(GuiWindowTest, BacklightFadesAfterIdleFramesAndWakesOnInput)
{
    std::string const backlight = GuiWindow::BACKLIGHT_PATH;
    // Starting from an empty file means every level read back was written by the window.
    TestEnvironment::writeFile(backlight, "");
    GuiWindow* window = GuiWindow::getInstance();
    struct Step
    {
        int frame;
        char const* level;
    } const steps[] = {{1, "200"}, {300, "200"}, {301, "199"}, {450, "100"}, {600, "0"}};
    int frame = 0;
    for (auto const& step : steps) {
        // frame keeps counting across steps, so each step adds only the updates it still needs.
        for (; frame < step.frame; ++frame) {
            window->update();
        }
        EXPECT_EQ(TestEnvironment::readFile(backlight), step.level) << "frame " << step.frame;
    }

    // A steady level is not written again.
    TestEnvironment::writeFile(backlight, "untouched");
    // The level is already 0, so these idle frames would write the same value, and they leave the
    // file alone.
    for (int i = 0; i < 50; ++i) {
        window->update();
    }
    EXPECT_EQ(TestEnvironment::readFile(backlight), "untouched");

    // A rotate counts as input, so the next update restores 200.
    window->handleRotate(1);
    window->update();
    EXPECT_EQ(TestEnvironment::readFile(backlight), "200");
}

TEST(GuiWindowTest, BrightnessIsClampedAndAMissingFileIsIgnored)
{
    GuiWindow* window = GuiWindow::getInstance();
    // The file does not exist yet, so this write is dropped, yet 255 is still taken as the current
    // level.
    window->setBrightness(999);
    TestEnvironment::writeFile(GuiWindow::BACKLIGHT_PATH, "");
    // 300 clamps to 255, which equals the level already held, so nothing is written and the file
    // stays empty.
    window->setBrightness(300);
    EXPECT_EQ(TestEnvironment::readFile(GuiWindow::BACKLIGHT_PATH), "") << "255 was already written";
    // -5 clamps to 0, a new level, so this one is written.
    window->setBrightness(-5);
    EXPECT_EQ(TestEnvironment::readFile(GuiWindow::BACKLIGHT_PATH), "0");
}

} // namespace
