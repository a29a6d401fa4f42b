#include "Menus/MoveMaterialMenu.h"

#include "Clock.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiReturnButton.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"
#include "Variant.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char const* MOVE_PROCEDURE_PREFIX = "MOVE_MATERIAL_";
constexpr char const* HEATING_PROCEDURE = "SET_HOTEND_TEMPERATURE";

} // namespace

MoveMaterialMenu::MoveMaterialMenu(GuiScreen* parent, int hotendIndex)
    : GuiScreen(parent), m_hotend_index(hotendIndex),
      m_procedure_key(MOVE_PROCEDURE_PREFIX + std::to_string(hotendIndex)),
      m_title_label(new GuiLabel(
          this,
          getTranslation("@title:window", "Move material {0}.").format({UnicodeString(hotendIndex + 1)}),
          false, GuiFontFactory::SIZE_10)),
      m_caption_label(
          new GuiLabel(this, getTranslation("@info", "Hotcart temperature"), false, GuiFontFactory::SIZE_10)),
      m_temperature_label(new GuiLabel(this, UnicodeString(), false, GuiFontFactory::SIZE_10)),
      m_usage_tip_label(new GuiLabel(this, getTranslation("@info:usagetip", "Rotate to move"), true,
                                     GuiFontFactory::SIZE_10))
{
    // Each line one row into the bottom of the one above it.
    m_caption_label->setRect(1, m_title_label->getY() + m_title_label->getHeight() - 1, 126, 12);
    m_temperature_label->setRect(1, m_caption_label->getY() + m_caption_label->getHeight() - 1, 126, 12);
    m_usage_tip_label->setRect(1, 38, 126, 12);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    new GuiReturnButton(this);

    DBusPrinter::getInstance()->attachFinishedProcedure(m_procedure_key, [this] { m_moving = false; });
    // The label follows the temperatures as the printer reports them, not every frame.
    for (char const* property : {"current_temperature", "target_temperature"}) {
        DBusPrinterHeadSlot::getInstance(hotendIndex)
            ->attachPropertyChanged(property, [this](Variant const&) { m_temperature_stale = true; });
    }
}

void MoveMaterialMenu::buttonRotate(int steps)
{
    GuiScreen::buttonRotate(steps);
    // Saturates instead of overflowing on absurd step counts.
    long long const sum = static_cast<long long>(m_rotation) + steps;
    m_rotation = static_cast<int>(
        std::clamp<long long>(sum, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

void MoveMaterialMenu::buttonClick()
{
    GuiScreen::buttonClick();
    hideAll();
}

void MoveMaterialMenu::onUpdate()
{
    GuiScreen::onUpdate();
    if (m_temperature_stale) {
        m_temperature_stale = false;
        m_temperature_label->setText(MetaDataHelper::getInstance()->getNozzleTemperatureData(m_hotend_index));
    }
    if (m_moving || m_rotation == 0) {
        return;
    }
    if (m_refused && getMilliseconds() - m_refused_at < RETRY_MS) {
        return;
    }
    runProcedure();
}

void MoveMaterialMenu::onFocusGained(FocusSource source)
{
    GuiScreen::onFocusGained(source);
    m_rotation = 0;
    m_refused = false;
    m_temperature_stale = true;
    // An empty move first; like any move, the next one may start when it
    // ends. When it is refused, no end is waited for: an end that never came
    // must not hold the knob's moves back for good.
    m_moving = moveMaterial(0.0f);
    DBusPrinter::getInstance()->startProcedure(
        HEATING_PROCEDURE,
        {{"hotend_nr", std::to_string(m_hotend_index)}, {"target", "printing_temperature"}});
}

void MoveMaterialMenu::onFocusLost()
{
    GuiScreen::onFocusLost();
    DBusPrinterHeadSlot* slot = DBusPrinterHeadSlot::getInstance(m_hotend_index);
    slot->setProperty("pre_tune_target_temperature", Variant(0));
    slot->setProperty("is_primed", Variant(1));
}

void MoveMaterialMenu::runProcedure()
{
    if (moveMaterial(static_cast<float>(m_rotation) * MILLIMETRES_PER_DETENT)) {
        m_moving = true;
        m_refused = false;
        m_rotation = 0;
    } else {
        // The detents stay for the next try.
        m_refused = true;
        m_refused_at = getMilliseconds();
    }
}

bool MoveMaterialMenu::moveMaterial(float distance)
{
    return DBusPrinter::getInstance()->startProcedure(
        m_procedure_key, {{"target", std::to_string(distance)}, {"speed", std::to_string(SPEED)}});
}
