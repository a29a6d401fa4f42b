#pragma once

#include "Gui/GuiWidget.h"

// An outlined bar filled in proportion to a value, or, in valueless
// activity, a half-width block moving back and forth once every 2 s.
class GuiProgressbar : public GuiWidget
{
public:
    static constexpr Rectangle DEFAULT_RECT{1, 43, 126, 5};
    static constexpr int ACTIVITY_PERIOD_MS = 2000;

    GuiProgressbar(GuiScreen* screen, float minimum, float maximum);

    void draw() override;

    void setValue(float value) { m_value = value; }
    float getValue() const { return m_value; }
    void setValuelessActivity(bool active) { m_valueless_activity = active; }
    bool isValuelessActivity() const { return m_valueless_activity; }

private:
    float m_minimum;
    float m_maximum;
    float m_value;
    bool m_valueless_activity = false;
};
