#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class GuiWidget;

// A node of the screen tree. The window draws, and sends the knob to, the
// deepest screen reached from the root by following the first visible child
// at every level; so a screen opens with show() and closes with hideAll(),
// and an earlier sibling covers a later one.
//
// Child screens and widgets are created with new and adopted by their owner
// in their constructor; the owner deletes them.
class GuiScreen
{
public:
    // Why a screen gained the focus.
    enum FocusSource
    {
        OTHER = 0,      // it or an ancestor was shown, or an earlier sibling hidden
        FROM_CHILD = 1, // a descendant that had the focus was hidden
    };

    GuiScreen();
    explicit GuiScreen(GuiScreen* parent);
    GuiScreen(GuiScreen const&) = delete;
    GuiScreen& operator=(GuiScreen const&) = delete;
    virtual ~GuiScreen();

    virtual void show();
    // The knob turned by steps (positive forward): moves the widget focus.
    virtual void buttonRotate(int steps);
    // The knob pressed: clicks the focused widget.
    virtual void buttonClick();
    // Called every frame while this screen has the focus.
    virtual void onUpdate();
    virtual void onFocusGained(FocusSource source);
    virtual void onFocusLost();
    // Draws the visible widgets in creation order.
    virtual void draw();

    // Hides this screen and all its descendants.
    void hideAll();
    bool isVisible() const { return m_visible; }
    GuiScreen* getParent() const { return m_parent; }
    GuiScreen* getFocus();
    // True if other is a child or a deeper descendant.
    bool isChild(GuiScreen const* other) const;

    // Focuses widget at value; a negative value means its middle position.
    void focusWidget(GuiWidget* widget, int value);
    void unfocusWidget();
    GuiWidget* getFocusedWidget() const { return m_focused_widget; }
    int getFocusValue() const { return m_focus_value; }
    std::vector<std::unique_ptr<GuiWidget>> const& getWidgets() const { return m_widgets; }
    // The widget's position in the list, or the largest size_t when absent.
    std::size_t indexOfWidget(GuiWidget const* widget) const;
    void allowScreenWrap(bool allowed) { m_screen_wrap_allowed = allowed; }
    // Whether any of the screen's buttons (GuiButton) is visible.
    bool areButtonsVisible() const;
    // Makes every button of the screen invisible.
    void hideButtons();
    void setOnUpdateHandler(std::function<void()> handler);

    void setDisplayCountForWelcomeSetup(int count) { m_display_count_for_welcome_setup = count; }
    int getDisplayCountForWelcomeSetup() const;
    // Counts one showing of this screen towards the welcome setup's progress,
    // at most the display count times.
    bool countScreenTowardsWelcomeSetupProgress();
    int getTotalNrOfPages() const;

private:
    friend class GuiWidget;

    static bool isFocusable(GuiWidget* widget);
    GuiWidget* findFocusable(std::size_t begin, std::size_t end) const;
    GuiWidget* findFocusableBackwards(std::size_t begin, std::size_t end) const;

    int m_display_count_for_welcome_setup = 1;
    bool m_visible = false;
    GuiScreen* m_parent = nullptr;
    std::vector<std::unique_ptr<GuiScreen>> m_children;
    std::vector<std::unique_ptr<GuiWidget>> m_widgets;
    GuiWidget* m_focused_widget = nullptr;
    int m_focus_value = 0;
    bool m_screen_wrap_allowed = true;
    std::function<void()> m_update_handler;
};
