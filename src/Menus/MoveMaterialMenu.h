#pragma once

#include "Gui/GuiScreen.h"

#include <cstdint>
#include <string>

class GuiLabel;

// Moves the material of one feeder by hand: every knob detent is a tenth of
// a millimetre, forward or back. The Hotcart heats to its printing
// temperature while the screen has the focus and is switched off when it
// loses it. One move runs at a time; detents turned meanwhile are gathered
// into the next move, and detents of a move the printer refused wait for the
// next try, so that no detent is lost or counted twice. Any press closes the
// screen.
class MoveMaterialMenu : public GuiScreen
{
public:
    static constexpr float MILLIMETRES_PER_DETENT = 0.1f;
    // Millimetres per second.
    static constexpr float SPEED = 10.0f;
    // How long detents of a refused move wait before the move is asked for again.
    static constexpr std::uint64_t RETRY_MS = 500;

    MoveMaterialMenu(GuiScreen* parent, int hotendIndex);

    void buttonRotate(int steps) override;
    void buttonClick() override;
    void onUpdate() override;
    void onFocusGained(FocusSource source) override;
    void onFocusLost() override;

    // Asks the printer to move the detents gathered so far.
    void runProcedure();
    // Starts the move procedure over distance millimetres; returns whether
    // the printer accepted it.
    bool moveMaterial(float distance);

    std::string const& getProcedureKey() const { return m_procedure_key; }
    // Detents not yet sent to the printer.
    int getPendingDetents() const { return m_rotation; }
    bool isMoving() const { return m_moving; }

private:
    int m_hotend_index;
    std::string m_procedure_key;
    int m_rotation = 0;
    bool m_moving = false;
    bool m_refused = false;
    std::uint64_t m_refused_at = 0;
    bool m_temperature_stale = true;
    GuiLabel* m_title_label;
    GuiLabel* m_caption_label;
    GuiLabel* m_temperature_label;
    GuiLabel* m_usage_tip_label;
};
