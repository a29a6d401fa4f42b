/*
 * Follows the hardware-initialisation procedure through the printer service. A next step, or a
 * start reported at the writing step, sets the label and shows the screen, and any other step is
 * ignored. The end of the procedure calls hideAll. While the screen is shown, onUpdate reads the
 * procedure's metadata no more often than the refresh timer allows and moves the progress bar.
 */
#include "Menus/FirmwareUpdateScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiProgressbar.h"
#include "Translation.h"

FirmwareUpdateScreen::FirmwareUpdateScreen(GuiScreen* parent)
    : GuiScreen(parent), m_progressbar(new GuiProgressbar(this, 0.0f, 1.0f)),
      m_label(new GuiLabel(this, UnicodeString(), true, GuiFontFactory::SIZE_10))
{
    // The label fills the space above the progress bar, ending one pixel above the bar's top.
    m_label->setRect(1, 5, 126, m_progressbar->getY() - 1);
    new GuiBottomSeparator(this, 1, 49, 126, 49);

    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachNextStepProcedure(PROCEDURE_KEY, [this](std::string const& step) { onStep(step); });
    // A procedure already writing when the display starts is reported as a
    // start at that step.
    printer->attachStartProcedure(PROCEDURE_KEY, [this](std::string const& step) { onStep(step); });
    printer->attachFinishedProcedure(PROCEDURE_KEY, [this] { hideAll(); });
}

void FirmwareUpdateScreen::onStep(std::string const& step)
{
    if (step != WRITING_STEP) {
        return;
    }
    m_label->setText(getTranslation("@info", "Updating motion controller..."));
    show();
}

void FirmwareUpdateScreen::onFocusGained(FocusSource)
{
    m_refresh.restart();
}

void FirmwareUpdateScreen::onUpdate()
{
    GuiScreen::onUpdate();
    // Base updates run on every frame; only the metadata read waits for the timer.
    if (!m_refresh.due()) {
        return;
    }
    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(PROCEDURE_KEY, METADATA_MAX_AGE_MS);
    auto const progress = metadata.find("progress");
    // A missing progress key shows an empty bar. The bar's range is 0 to 1, so the value is taken
    // as a fraction.
    m_progressbar->setValue(progress != metadata.end() ? static_cast<float>(progress->second.getDouble())
                                                       : 0.0f);
}

float FirmwareUpdateScreen::getProgress() const
{
    // This is the last value set by onUpdate.
    return m_progressbar->getValue();
}
