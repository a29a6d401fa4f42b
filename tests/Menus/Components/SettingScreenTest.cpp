/*
 * Checks ParameterTuningScreen and SettingScreen through two small subclasses. It covers how knob
 * steps are accelerated past a threshold, that the steps of one frame are applied together, how a
 * setting's steps are clamped to its range, and that the value is fetched from the system again
 * each time the screen gains the focus. RecordingTuningScreen records what each update applies.
 * TestSettingScreen reads its value from a plain field and counts system writes. labelTexts reads
 * every label so the value label can be checked as index 1.
 */
#include "Menus/Components/SettingScreen.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiReturnButton.h"
#include "Support/WidgetScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WidgetScreen::runFrames;

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// Records the steps that each update applies.
class RecordingTuningScreen : public ParameterTuningScreen
{
public:
    using ParameterTuningScreen::ParameterTuningScreen;
    // The steps handed to updateRotation, with one entry for each update that applied any.
    std::vector<int> applied;

protected:
    void updateRotation(int steps) override { applied.push_back(steps); }
};

// A setting kept in a "system" value of the test's own.
class TestSettingScreen : public SettingScreen
{
public:
    using SettingScreen::SettingScreen;
    double system = 0;
    int writes = 0;

protected:
    // Called when the screen fetches its value; setValue takes the field as it is, even when it
    // lies outside the range.
    void onFetchValueFromSystem() override { setValue(system); }
    // Counts calls; the tests expect none.
    void onUpdateSystemState() override { ++writes; }
};

// The texts of all labels in widget order, where index 1 is the value label.
std::vector<std::string> labelTexts(GuiScreen const* screen)
{
    std::vector<std::string> texts;
    for (auto const& widget : screen->getWidgets()) {
        if (auto* label = dynamic_cast<GuiLabel*>(widget.get())) {
            texts.push_back(label->getText().toUtf8());
        }
    }
    return texts;
}

TEST(ParameterTuningScreenTest, AcceleratedRotation)
{
    WidgetScreen::prepareFontsAndPictures();
    // Rotation equals the steps while their size is at most the threshold, and steps times factor
    // beyond it, with the fraction dropped toward zero. For example, 6 times 5 gives 30, 3 times
    // 1.5 gives 4 (and -3 gives -4), and 1 times 0.5 gives 0.
    struct Case
    {
        int threshold;
        double factor;
        int steps;
        int rotation;
    } const cases[] = {
        {0, 1.0, 3, 3},    {0, 1.0, -7, -7}, {5, 5.0, 5, 5},   {5, 5.0, -5, -5}, {5, 5.0, 6, 30},
        {5, 5.0, -6, -30}, {2, 1.5, 3, 4},   {2, 1.5, -3, -4}, {0, 2.0, 0, 0},   {0, 0.5, 1, 0},
    };
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new RecordingTuningScreen(parent, "Temperature");
    for (auto const& c : cases) {
        screen->setRotationSpeedThreshold(c.threshold, c.factor);
        EXPECT_EQ(screen->getRotationThreshold(), c.threshold);
        EXPECT_EQ(screen->getAccelerationFactor(), c.factor);
        // Cleared for each case so that rotations do not add up across cases.
        screen->resetRotation();
        screen->buttonRotate(c.steps);
        EXPECT_EQ(screen->getRotation(), c.rotation)
            << c.steps << " steps, threshold " << c.threshold << ", factor " << c.factor;
    }
}

TEST(ParameterTuningScreenTest, TheStepsOfOneFrameAreAppliedTogetherAndAPressCloses)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new RecordingTuningScreen(parent, "Fan speed");
    screen->setRotationSpeedThreshold(5, 5.0);
    screen->show();
    runFrames();
    // The value label stays empty until a value is set.
    EXPECT_EQ(labelTexts(screen),
              (std::vector<std::string>{"Fan speed", "", "Rotate to adjust", "CLICK TO RETURN"}));

    // 2 and 1 in one frame make 3, which is within the threshold of 5. The next frame's 4 and 3
    // make 7, past the threshold, giving 35. The empty frame adds no entry.
    window()->handleRotate(2);
    window()->handleRotate(1);
    runFrames();
    window()->handleRotate(4);
    window()->handleRotate(3);
    runFrames();
    runFrames();
    window()->handleRotate(-1);
    runFrames();
    EXPECT_EQ(screen->applied, (std::vector<int>{3, 35, -1})) << "nothing applied in a frame without steps";

    window()->handlePress();
    EXPECT_FALSE(screen->isVisible());
}

TEST(SettingScreenTest, StepsAreClampedToTheRange)
{
    WidgetScreen::prepareFontsAndPictures();
    // The range is 0 to 10 in steps of 0.5, with one decimal. Steps are added to the fetched value
    // without rounding to the step grid, and the sum is clamped. So 0.7 goes to 0.2 and then 0.0,
    // 14.0 minus 0.5 becomes 10.0, -3.0 plus 0.5 becomes 0.0, and seven steps from 2.0 give 5.5.
    struct Case
    {
        char const* name;
        double start;
        std::vector<int> turns;
        std::vector<std::string> shown;
    } const cases[] = {
        {"up to the maximum and no further", 9.8, {1, 1}, {"10.0mm", "10.0mm"}},
        {"down to the minimum", 0.7, {-1, -1, -1}, {"0.2mm", "0.0mm", "0.0mm"}},
        {"above the range before the first step", 14.0, {-1}, {"10.0mm"}},
        {"below the range before the first step", -3.0, {1, 1}, {"0.0mm", "0.5mm"}},
        {"several steps in one frame", 2.0, {7}, {"5.5mm"}},
    };
    for (auto const& c : cases) {
        GuiScreen* parent = WidgetScreen::showNewScreen();
        // The arguments after the unit are one decimal, minimum 0, maximum 10 and step 0.5.
        auto* screen = new TestSettingScreen(parent, "Retraction", "mm", 1, 0, 10, 0.5);
        screen->system = c.start;
        screen->show();
        runFrames();
        std::vector<std::string> shown;
        for (int const turn : c.turns) {
            window()->handleRotate(turn);
            runFrames();
            shown.push_back(labelTexts(screen)[1]);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        parent->hideAll();
    }
}

TEST(SettingScreenTest, TheValueIsFetchedAgainEachTimeTheScreenGainsTheFocus)
{
    WidgetScreen::prepareFontsAndPictures();
    GuiScreen* parent = WidgetScreen::showNewScreen();
    auto* screen = new TestSettingScreen(parent, "Speed", "%", 0, 10, 400, 1);
    screen->system = 100;
    screen->show();
    runFrames();
    // Outside the range as read: shown as it is.
    EXPECT_EQ(labelTexts(screen)[1], "100%");
    screen->hideAll();
    runFrames();
    // 1000 lies above the maximum of 400 and is shown unclamped after the value is fetched again
    // on show.
    screen->system = 1000;
    screen->show();
    runFrames();
    EXPECT_EQ(labelTexts(screen)[1], "1000%");
    EXPECT_EQ(screen->getValue(), 1000);
    EXPECT_EQ(screen->writes, 0) << "writing is the derived screen's business";
}

} // namespace
