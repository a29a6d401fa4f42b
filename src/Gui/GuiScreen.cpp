/*
 * Keeps a tree of screens that own their child screens and widgets, and turns knob turns into
 * focus movement among a screen's widgets. Each widget covers getFocusSize focus positions;
 * buttonRotate walks m_focus_value through them and on into the next or previous visible focusable
 * widget, wrapping round the list unless wrap is disabled, and sends focus-lost, focus-gained and
 * value-change calls. getFocus follows the first visible child at each level. The welcome-setup
 * counters let a screen add up the pages shown by its subtree.
 */
#include "GuiScreen.h"

#include "Gui/Widgets/GuiButton.h"
#include "GuiWidget.h"

#include <algorithm>
#include <limits>
#include <utility>

GuiScreen::GuiScreen() = default;

GuiScreen::GuiScreen(GuiScreen* parent)
    : m_display_count_for_welcome_setup(std::max(1, parent->m_display_count_for_welcome_setup)),
      m_parent(parent)
{
    m_parent->m_children.emplace_back(this);
}

GuiScreen::~GuiScreen()
{
    // The focus pointer is dropped before the widgets it points into are destroyed, and child
    // screens go before this screen's widgets.
    m_focused_widget = nullptr;
    m_children.clear();
    m_widgets.clear();
}

void GuiScreen::show()
{
    m_visible = true;
}

bool GuiScreen::isFocusable(GuiWidget* widget)
{
    // Hidden widgets and widgets with no focus positions are skipped by every focus search.
    return widget != nullptr && widget->isVisible() && widget->getFocusSize() > 0;
}

GuiWidget* GuiScreen::findFocusable(std::size_t begin, std::size_t end) const
{
    // Scans [begin, end) forward; end is clamped to the list size, so callers may pass more.
    for (std::size_t i = begin; i < end && i < m_widgets.size(); ++i) {
        if (isFocusable(m_widgets[i].get())) {
            return m_widgets[i].get();
        }
    }
    return nullptr;
}

GuiWidget* GuiScreen::findFocusableBackwards(std::size_t begin, std::size_t end) const
{
    // Scans [begin, end) backwards from the clamped end; empty when begin is not below it.
    for (std::size_t i = std::min(end, m_widgets.size()); i > begin; --i) {
        if (isFocusable(m_widgets[i - 1].get())) {
            return m_widgets[i - 1].get();
        }
    }
    return nullptr;
}

void GuiScreen::buttonRotate(int steps)
{
    GuiWidget* widget = m_focused_widget;
    if (widget == nullptr) {
        // With nothing focused, rotation starts from the first focusable widget.
        widget = findFocusable(0, m_widgets.size());
        if (widget == nullptr) {
            return;
        }
        // The first step only lands on the widget.
        if (steps > 0) {
            --steps;
        }
    }
    int value = m_focus_value + steps;

    // An exclusive widget keeps the focus and the value wraps inside it: with size 4, 5 becomes 1
    // and -1 becomes 3.
    if (widget->isExclusiveFocus()) {
        int const size = widget->getFocusSize();
        if (size > 0) {
            value %= size;
            if (value < 0) {
                value += size;
            }
        }
    } else {
        // Each overflow moves on: sizes A=2, B=3, A at 1, steps 2 gives 3, then 1 on B. At the
        // last widget without wrap the value clamps to size - 1; with wrap but no other focusable
        // widget it is reduced within the same one, e.g. size 3, value 7 ends at 1.
        while (widget != nullptr && value >= widget->getFocusSize()) {
            value -= widget->getFocusSize();
            std::size_t const index = indexOfWidget(widget);
            GuiWidget* next = findFocusable(index + 1, m_widgets.size());
            if (next == nullptr) {
                if (m_screen_wrap_allowed) {
                    next = findFocusable(0, index);
                } else {
                    value = widget->getFocusSize() - 1;
                }
            }
            if (next != nullptr) {
                widget = next;
            }
            // A widget that is no longer focusable ends the walk with no focus.
            if (!isFocusable(widget)) {
                widget = nullptr;
            }
        }
        // Going back adds the previous widget's size: B at 0, steps -1 gives -1 + 2 = 1 on A.
        // Without wrap at the first widget the value becomes -size and is added back, ending at 0.
        while (widget != nullptr && value < 0) {
            std::size_t const index = indexOfWidget(widget);
            GuiWidget* previous = findFocusableBackwards(0, index);
            if (previous == nullptr) {
                if (m_screen_wrap_allowed) {
                    previous = findFocusableBackwards(index + 1, m_widgets.size());
                } else {
                    value = -widget->getFocusSize();
                }
            }
            if (previous != nullptr) {
                widget = previous;
            }
            if (isFocusable(widget)) {
                value += widget->getFocusSize();
            } else {
                widget = nullptr;
            }
        }
        // The old widget hears of the loss before the new one of the gain, and neither hears
        // anything when the focus stays put.
        if (widget != m_focused_widget) {
            if (m_focused_widget != nullptr) {
                m_focused_widget->onFocusLost();
            }
            m_focused_widget = widget;
            if (m_focused_widget != nullptr) {
                m_focused_widget->onFocusGained();
            }
        }
    }

    // The value is reported on every rotation, even when the widget stays the same.
    m_focus_value = value;
    if (m_focused_widget != nullptr) {
        m_focused_widget->onFocusValueChange(m_focus_value);
    }
}

void GuiScreen::buttonClick()
{
    if (m_focused_widget != nullptr) {
        m_focused_widget->onClick();
    }
}

void GuiScreen::onUpdate()
{
    if (m_update_handler) {
        m_update_handler();
    }
}

void GuiScreen::onFocusGained(FocusSource)
{}

void GuiScreen::onFocusLost()
{}

void GuiScreen::draw()
{
    for (auto const& widget : m_widgets) {
        if (widget->isVisible()) {
            widget->draw();
        }
    }
}

void GuiScreen::hideAll()
{
    m_visible = false;
    for (auto const& child : m_children) {
        child->hideAll();
    }
}

GuiScreen* GuiScreen::getFocus()
{
    // Only the first visible child is followed, so an earlier visible sibling hides later ones;
    // with none visible this screen is the focus.
    for (auto const& child : m_children) {
        if (child->isVisible()) {
            return child->getFocus();
        }
    }
    return this;
}

bool GuiScreen::isChild(GuiScreen const* other) const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [other](auto const& child) { return child.get() == other || child->isChild(other); });
}

void GuiScreen::focusWidget(GuiWidget* widget, int value)
{
    // Refocusing the focused widget skips lost and gained and only sets the value; focusing null
    // tells the old widget it lost focus and leaves the value 0.
    bool const wasFocused = widget != nullptr && widget == m_focused_widget;
    if (m_focused_widget != nullptr && !wasFocused) {
        m_focused_widget->onFocusLost();
    }
    m_focused_widget = widget;
    m_focus_value = 0;
    if (widget == nullptr) {
        return;
    }
    // E.g. a widget of size 5 asked at -1 starts at 2.
    m_focus_value = value < 0 ? widget->getFocusSize() / 2 : value;
    if (!wasFocused) {
        widget->onFocusGained();
    }
    widget->onFocusValueChange(m_focus_value);
}

void GuiScreen::unfocusWidget()
{
    if (m_focused_widget != nullptr) {
        m_focused_widget->onFocusLost();
    }
    m_focused_widget = nullptr;
    m_focus_value = 0;
}

std::size_t GuiScreen::indexOfWidget(GuiWidget const* widget) const
{
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets[i].get() == widget) {
            return i;
        }
    }
    return std::numeric_limits<std::size_t>::max();
}

bool GuiScreen::areButtonsVisible() const
{
    return std::any_of(m_widgets.begin(), m_widgets.end(), [](auto const& widget) {
        // Only widgets whose dynamic type derives from GuiButton count.
        return dynamic_cast<GuiButton const*>(widget.get()) != nullptr && widget->isVisible();
    });
}

void GuiScreen::hideButtons()
{
    for (auto const& widget : m_widgets) {
        if (dynamic_cast<GuiButton*>(widget.get()) != nullptr) {
            widget->setVisible(false);
        }
    }
}

void GuiScreen::setOnUpdateHandler(std::function<void()> handler)
{
    m_update_handler = std::move(handler);
}

int GuiScreen::getDisplayCountForWelcomeSetup() const
{
    // A screen without widgets contributes 0 pages, whatever its count.
    return m_widgets.empty() ? 0 : m_display_count_for_welcome_setup;
}

bool GuiScreen::countScreenTowardsWelcomeSetupProgress()
{
    // With a count of 2 this returns true, true, then false on every later call.
    if (m_display_count_for_welcome_setup < 1) {
        return false;
    }
    --m_display_count_for_welcome_setup;
    return true;
}

int GuiScreen::getTotalNrOfPages() const
{
    int total = 0;
    for (auto const& child : m_children) {
        int const pages = child->getTotalNrOfPages();
        // A leaf child has 0 pages of its own, so its display count is used; a child whose subtree
        // has pages counts those instead, e.g. two leaf grandchildren of count 1 give 2.
        total += pages != 0 ? pages : child->getDisplayCountForWelcomeSetup();
    }
    return total;
}
