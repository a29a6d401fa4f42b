#include "Wizards/WizardChangeSetting.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiSingleButton.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// A step size is exact at a number of decimals when it is a whole number of
// those units, up to the error of single precision.
constexpr double UNIT_TOLERANCE = 1e-3;

} // namespace

WizardChangeSetting::WizardChangeSetting(Wizard* wizard, UnicodeString const& text,
                                         std::string const& procedureKey, UnicodeString const& message,
                                         float stepSize, bool cumulative, UnicodeString const& buttonText)
    : GuiScreen(wizard), m_wizard(wizard),
      m_info_label(new GuiLabel(this, text, true, GuiFontFactory::SIZE_10)), m_button(nullptr),
      m_procedure_key(procedureKey), m_message(message.toUtf8()), m_step_size(stepSize),
      m_cumulative(cumulative), m_answer(wizard)
{
    m_info_label->setRect(INFO_RECT);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_button = new GuiSingleButton(this, buttonText.empty() ? getTranslation("@action:button", "CONTINUE")
                                                            : buttonText);
    m_button->setInverted(true);

    double scale = std::pow(10.0, m_decimals);
    while (m_decimals < MAXIMUM_DECIMALS &&
           std::abs(m_step_size * scale - std::round(m_step_size * scale)) > UNIT_TOLERANCE) {
        ++m_decimals;
        scale *= 10.0;
    }
    m_step_units = std::llround(m_step_size * scale);

    DBusPrinter::getInstance()->attachFinishedProcedure(m_procedure_key, [this] { onProcedureFinished(); });
}

std::string WizardChangeSetting::targetFor(int rotation) const
{
    // Whole units, so that no rounding of a float adds up over the detents.
    long long const units = m_step_units * rotation;
    long long const magnitude = std::llabs(units);
    long long scale = 1;
    for (int i = 0; i < m_decimals; ++i) {
        scale *= 10;
    }
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(m_decimals) - fraction.size(), '0');
    return std::string(units < 0 ? "-" : "") + std::to_string(magnitude / scale) + "." + fraction;
}

void WizardChangeSetting::onFocusGained(FocusSource)
{
    m_answer.reset();
    m_rotation_count = 0;
    m_last_sent_rotation = 0;
    runProcedure();
}

void WizardChangeSetting::buttonRotate(int steps)
{
    GuiScreen::buttonRotate(steps);
    m_rotation_count += steps;
    if (!m_busy) {
        runProcedure();
    }
}

void WizardChangeSetting::buttonClick()
{
    GuiScreen::buttonClick();
    m_answer.send(m_message);
}

void WizardChangeSetting::runProcedure()
{
    std::map<std::string, std::string> const arguments{{"target", targetFor(m_rotation_count)}};
    int const rotation = m_rotation_count;
    int const lastSent = m_last_sent_rotation;
    if (!m_cumulative) {
        m_rotation_count = 0;
    }
    m_busy = true;
    m_last_sent_rotation = m_rotation_count;
    if (!DBusPrinter::getInstance()->startProcedure(m_procedure_key, arguments)) {
        // Nothing moves and no finish will come: the steps wait for the next turn.
        m_busy = false;
        m_rotation_count = rotation;
        m_last_sent_rotation = lastSent;
    }
}

void WizardChangeSetting::onProcedureFinished()
{
    // The same procedure may have been run by another page or from outside.
    if (!m_busy) {
        return;
    }
    m_busy = false;
    if (m_cumulative && m_rotation_count != m_last_sent_rotation) {
        runProcedure();
    }
}
