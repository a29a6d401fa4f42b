/*
 * Ties the retry question to the printer's REPRINT_AFTER_ABORT procedure. The procedure's start
 * shows the question and its end hides the screen. The answer goes back to that same procedure as
 * the message REPRINT or ABORT.
 */
#include "Menus/ReprintAfterAbortScreen.h"

#include "DBus/DBusPrinter.h"
#include "Translation.h"

ReprintAfterAbortScreen::ReprintAfterAbortScreen(GuiScreen* parent)
    : QuestionScreen(parent, getTranslation("@info", "Print aborted!\nWould you like to retry?"))
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachStartProcedure(PROCEDURE_KEY, [this](std::string const&) { show(); });
    printer->attachFinishedProcedure(PROCEDURE_KEY, [this] { hideAll(); });
    setOnNoAnswer([] { DBusPrinter::getInstance()->messageProcedure(PROCEDURE_KEY, "ABORT"); });
    setOnYesAnswer([] { DBusPrinter::getInstance()->messageProcedure(PROCEDURE_KEY, "REPRINT"); });
}
