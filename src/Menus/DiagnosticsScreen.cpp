/*
 * Shows a buttonless notice whenever the printer starts the PROCEDURE_KEY procedure, and hides it
 * with hideAll when that procedure finishes, wherever it was started.
 */
#include "Menus/DiagnosticsScreen.h"

#include "DBus/DBusPrinter.h"
#include "Gui/Widgets/GuiButton.h"

#include <string>

DiagnosticsScreen::DiagnosticsScreen(GuiScreen* parent)
    : InfoScreen(parent, "DIAGNOSTICS", "Running CAP SENSOR NOISE diagnostics. Contact the test lab.")
{
    m_button->setVisible(false);
    DBusPrinter* printer = DBusPrinter::getInstance();
    printer->attachStartProcedure(PROCEDURE_KEY, [this](std::string const&) { show(); });
    printer->attachFinishedProcedure(PROCEDURE_KEY, [this] { hideAll(); });
}
