/*
 * Tests GuiScreen's focus handling and screen tree, using a recording widget that logs each
 * callback into a vector the test reads. The screen treats each widget as a run of focus
 * positions. Knob turns move a focus value through those positions, carrying into neighbouring
 * widgets and wrapping or clamping at the ends. Widgets are told in order that they gained the
 * focus, which value they hold and that they lost it. Other tests cover exclusive focus, explicit
 * focusing, hiding, drawing order, which child screen holds the focus, and counting pages of the
 * welcome setup.
 */
#include "Gui/GuiScreen.h"

#include "Gui/GuiWidget.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A widget with a given number of focus positions that records what happens to it.
class RecordingWidget : public GuiWidget
{
public:
    // Passing the screen to the GuiWidget base attaches the widget to it; the tests create widgets
    // with new and never delete them.
    RecordingWidget(GuiScreen* screen, int focusSize, std::string name_, std::vector<std::string>* log_)
        : GuiWidget(screen), size(focusSize), name(std::move(name_)), log(log_)
    {}

    void draw() override { log->push_back(name + " draw"); }
    // Returning the field lets a test give a widget zero or negative positions, which the
    // navigation cases show makes it unfocusable.
    int getFocusSize() override { return size; }
    void onFocusGained() override { log->push_back(name + " gained"); }
    void onFocusLost() override { log->push_back(name + " lost"); }
    void onFocusValueChange(int value) override { log->push_back(name + " value " + std::to_string(value)); }
    void onClick() override { log->push_back(name + " click"); }

    int size;

private:
    std::string name;
    // Not owned: it points at the fixture's log, which must outlive the widget.
    std::vector<std::string>* log;
};

struct Fixture
{
    explicit Fixture(std::vector<int> const& sizes, bool wrap = true)
    {
        screen.allowScreenWrap(wrap);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Widgets are named A, B, C and so on in creation order, the order in which the screen
            // steps through them.
            widgets.push_back(new RecordingWidget(&screen, sizes[i], std::string(1, char('A' + i)), &log));
        }
    }

    // The focused widget's name and the focus value, "-" when nothing has the focus.
    std::string focus() const
    {
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            if (screen.getFocusedWidget() == widgets[i]) {
                // For example "B1" means widget B holds the focus at value 1.
                return std::string(1, char('A' + i)) + std::to_string(screen.getFocusValue());
            }
        }
        return "-";
    }

    GuiScreen screen;
    std::vector<RecordingWidget*> widgets;
    std::vector<std::string> log;
};

TEST(GuiScreenTest, KnobNavigation)
{
    struct Case
    {
        char const* name;
        std::vector<int> sizes;
        bool wrap;
        std::vector<int> turns;
        std::string focus;
    } const cases[] = {
        {"first step lands on the first widget", {3, 2}, true, {1}, "A0"},
        {"steps move inside a widget", {3, 2}, true, {1, 2}, "A2"},
        {"overflow carries into the next widget", {3, 2}, true, {1, 4}, "B1"},
        {"wraps to the first widget", {3, 2}, true, {1, 5}, "A0"},
        {"backward into the previous widget", {3, 2}, true, {1, 3, -1}, "A2"},
        {"backward wraps to the last widget", {3, 2}, true, {1, -1}, "B1"},
        {"single widget wraps onto itself", {3}, true, {1, 2, 1}, "A0"},
        {"without wrap clamps at the end", {3, 2}, false, {1, 9}, "B1"},
        {"without wrap clamps at the start", {3, 2}, false, {1, 1, -5}, "A0"},
        {"negative first turn goes back from the first widget", {3, 2}, false, {-1}, "A0"},
        {"widgets without focus positions are skipped", {2, -1, 0, 2}, true, {1, 2}, "D0"},
        {"nothing focusable: turns do nothing", {-1, 0}, true, {1, 3, -2}, "-"},
    };
    for (auto const& c : cases) {
        Fixture f(c.sizes, c.wrap);
        for (int steps : c.turns) {
            // Traced for sizes {3, 2}: the positions run A0 A1 A2 B0 B1. A first turn of 1 lands
            // on A0, a further 4 reaches B1, and a further 5 goes round all five positions back to
            // A0.
            f.screen.buttonRotate(steps);
        }
        EXPECT_EQ(f.focus(), c.focus) << c.name;
    }
}

TEST(GuiScreenTest, ExclusiveFocusWrapsInsideTheWidget)
{
    Fixture f({4, 2});
    f.screen.focusWidget(f.widgets[0], 3);
    f.widgets[0]->setExclusiveFocus(true);
    // From A3, turning 6 over A's four positions gives (3 + 6) mod 4 = 1; turning back 3 then
    // gives (1 - 3) mod 4 = 2, and B is never reached.
    f.screen.buttonRotate(6);
    EXPECT_EQ(f.focus(), "A1");
    f.screen.buttonRotate(-3);
    EXPECT_EQ(f.focus(), "A2");
}

TEST(GuiScreenTest, FocusChangesAreDeliveredInOrder)
{
    Fixture f({1, 1});
    f.screen.buttonRotate(1);
    f.screen.buttonRotate(1);
    // A's lost is logged before B's gained, and each gained is followed by its value.
    EXPECT_EQ(f.log, (std::vector<std::string>{"A gained", "A value 0", "A lost", "B gained", "B value 0"}));

    f.log.clear();
    // A click goes only to the widget holding the focus.
    f.screen.buttonClick();
    EXPECT_EQ(f.log, (std::vector<std::string>{"B click"}));
}

TEST(GuiScreenTest, FocusWidgetChoosesTheMiddleForNegativeValues)
{
    Fixture f({5, 3});
    // A has 5 positions, so -1 picks the middle one, 5 / 2 = 2.
    f.screen.focusWidget(f.widgets[0], -1);
    EXPECT_EQ(f.focus(), "A2");
    f.log.clear();
    f.screen.focusWidget(f.widgets[0], 4);
    // Refocusing the same widget only reports the new value, with no lost or gained.
    EXPECT_EQ(f.log, (std::vector<std::string>{"A value 4"}));
    f.screen.focusWidget(f.widgets[1], 0);
    EXPECT_EQ(f.log, (std::vector<std::string>{"A value 4", "A lost", "B gained", "B value 0"}));
    f.screen.focusWidget(nullptr, 0);
    EXPECT_EQ(f.focus(), "-");
}

TEST(GuiScreenTest, HidingTheFocusedWidgetUnfocusesIt)
{
    Fixture f({3, 3});
    f.screen.buttonRotate(1);
    f.screen.buttonRotate(1);
    // After two turns A holds the focus at 1; hiding A clears the focus at once, and the next turn
    // starts at the first visible widget, B.
    f.widgets[0]->setVisible(false);
    EXPECT_EQ(f.focus(), "-");
    f.screen.buttonRotate(1);
    EXPECT_EQ(f.focus(), "B0");
}

TEST(GuiScreenTest, DrawsVisibleWidgetsInCreationOrder)
{
    Fixture f({1, 1, 1});
    f.widgets[1]->setVisible(false);
    f.screen.draw();
    // The hidden widget B is skipped, and the rest draw in creation order.
    EXPECT_EQ(f.log, (std::vector<std::string>{"A draw", "C draw"}));
}

TEST(GuiScreenTest, FocusFollowsTheFirstVisibleChild)
{
    GuiScreen root;
    root.show();
    auto* first = new GuiScreen(&root);
    auto* second = new GuiScreen(&root);
    auto* sub = new GuiScreen(second);
    // Before any child is shown the root reports itself as holding the focus.
    EXPECT_EQ(root.getFocus(), &root);

    second->show();
    sub->show();
    // The focus descends through shown screens: second is shown and so is its child sub, so sub
    // holds it.
    EXPECT_EQ(root.getFocus(), sub);
    first->show();
    // first was created before second, so showing it takes the focus away from sub.
    EXPECT_EQ(root.getFocus(), first);
    first->hideAll();
    EXPECT_EQ(root.getFocus(), sub);
    // hideAll on second also hides its child sub, but the parent and child links stay in place.
    second->hideAll();
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(root.isChild(sub));
    EXPECT_FALSE(first->isChild(sub));
    EXPECT_EQ(sub->getParent(), second);
}

TEST(GuiScreenTest, WelcomeSetupPageCounting)
{
    GuiScreen root;
    auto* wizard = new GuiScreen(&root);
    wizard->setDisplayCountForWelcomeSetup(2);
    auto* page = new GuiScreen(wizard);
    auto* empty = new GuiScreen(wizard);
    std::vector<std::string> log;
    new RecordingWidget(page, 1, "P", &log);

    EXPECT_EQ(page->getDisplayCountForWelcomeSetup(), 2);
    EXPECT_EQ(empty->getDisplayCountForWelcomeSetup(), 0);
    // The page with a widget reports the wizard's count of 2, the empty page reports 0, and the
    // root totals 2.
    EXPECT_EQ(root.getTotalNrOfPages(), 2);

    EXPECT_TRUE(page->countScreenTowardsWelcomeSetupProgress());
    EXPECT_TRUE(page->countScreenTowardsWelcomeSetupProgress());
    // Each call uses up one of the page's two counts and returns false once both are spent.
    EXPECT_FALSE(page->countScreenTowardsWelcomeSetupProgress());
}

} // namespace
