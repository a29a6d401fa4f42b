#pragma once

#include "Gui/GuiScreen.h"
#include "UnicodeString.h"

class GuiLabel;
class GuiReturnButton;

// A screen on which the knob adjusts one value: a description, the value, a
// usage tip and "CLICK TO RETURN". The knob steps of one frame are added up
// and applied together in the next update, so a value reaches the system at
// most once per frame; fast turning can count several times (see
// getRotation). Any press closes the screen.
class ParameterTuningScreen : public GuiScreen
{
public:
    ParameterTuningScreen(GuiScreen* parent, UnicodeString const& description);

    void buttonRotate(int steps) override;
    void buttonClick() override;
    void onUpdate() override;

    // More than threshold steps in one frame count factor times each.
    void setRotationSpeedThreshold(int threshold, double factor);
    int getRotationThreshold() const { return m_rotation_threshold; }
    double getAccelerationFactor() const { return m_acceleration_factor; }
    // The steps of this frame, accelerated (truncated toward zero).
    int getRotation() const;
    void resetRotation() { m_rotation = 0; }

protected:
    // Applies the frame's (accelerated) steps to the value.
    virtual void updateRotation(int steps) = 0;

    GuiLabel* m_description_label;
    GuiLabel* m_value_label;
    GuiLabel* m_usage_tip_label;
    GuiReturnButton* m_return_button;

private:
    int m_rotation = 0;
    int m_rotation_threshold = 0;
    double m_acceleration_factor = 1.0;
};
