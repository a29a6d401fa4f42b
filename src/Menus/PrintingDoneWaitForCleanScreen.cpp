/*
 * Shown when the PRINT procedure reaches WAIT_FOR_CLEANUP and hidden at every other step; each
 * arrival there starts in the cooling state. On each refresh, onUpdate writes the print's result
 * followed by either the plate temperature, while cooling, or a tip to remove the print. The
 * button's first press while cooling only ends cooling; a press after that sends PRINTER_CLEANED
 * to the procedure.
 */
#include "Menus/PrintingDoneWaitForCleanScreen.h"

#include "DBus/DBusPrinter.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/PostPrintingScreen.h"
#include "Translation.h"

PrintingDoneWaitForCleanScreen::PrintingDoneWaitForCleanScreen(GuiScreen* parent)
    : InfoScreen(parent, UnicodeString(), UnicodeString())
{
    setButtonText(getTranslation("@action:button", "PRINT REMOVED"));
    setOnButton([this] { onButton(); });
    DBusPrinter::getInstance()->attachNextStepProcedure(PRINT_PROCEDURE, [this](std::string const& step) {
        if (step == WAIT_STEP) {
            m_cooling = true;
            show();
        } else {
            hideAll();
        }
    });
}

void PrintingDoneWaitForCleanScreen::onButton()
{
    // Skipping the cooling wait sends nothing to the printer.
    if (m_cooling) {
        m_cooling = false;
    } else {
        DBusPrinter::getInstance()->messageProcedure(PRINT_PROCEDURE, "PRINTER_CLEANED");
    }
    // The restart lets the text follow the new state.
    m_refresh.restart();
}

void PrintingDoneWaitForCleanScreen::onFocusGained(FocusSource source)
{
    m_refresh.restart();
    InfoScreen::onFocusGained(source);
}

void PrintingDoneWaitForCleanScreen::onUpdate()
{
    InfoScreen::onUpdate();
    if (!m_refresh.due()) {
        return;
    }
    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(PRINT_PROCEDURE, METADATA_MAX_AGE_MS);
    auto const result = metadata.find("result");
    // A "Failed" result takes precedence over the finished or aborted text.
    UnicodeString text = result != metadata.end() && result->second.getString() == "Failed"
                             ? getTranslation("@info", "Print failed.")
                             : PostPrintingScreen::endText(metadata);
    if (m_cooling) {
        MetaDataHelper* helper = MetaDataHelper::getInstance();
        int const temperature = helper->getBedTemperature();
        // Cooling ends by itself at 59 or below: 59 ends it, 60 keeps it. This refresh still shows
        // the temperature; the next one shows the tip.
        if (temperature <= COOL_BED_TEMPERATURE) {
            m_cooling = false;
        }
        text += UnicodeString("\n") + getTranslation("@info:progress", "Cooling down build plate: ") +
                helper->formatTemperature(temperature);
    } else {
        text += UnicodeString("\n") +
                getTranslation("@info:usagetip", "Carefully remove the print from the build plate.");
    }
    setInfoText(text);
}
