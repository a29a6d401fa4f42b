#include "WizardFixture.h"

#include "DBus/DBusPrinterBed.h"
#include "Gui/GuiWindow.h"
#include "Support/WidgetScreen.h"
#include "Wizards/Wizard.h"

void WizardFixture::SetUp()
{
    WidgetScreen::prepareFontsAndPictures();
    services.addMethod(DBusBeep::PATH, "beep", "ii", "");
    services.addProperties(DBusPrinterBed::PATH,
                           "{'current_temperature': dbus.Int32(24), 'target_temperature': dbus.Int32(0)}");
    below = GuiWindow::getInstance()->getInitialScreen();
    wizard = new Wizard(below, KEY);
    PrivateBus::sync();
}

void WizardFixture::bringForward(GuiScreen* page, std::string const& step)
{
    wizard->addPage(step, page);
    procedures.start(KEY, step);
    procedures.clearCalls();
}

std::string WizardFixture::printerObject()
{
    return "objects[" + MockService::quote(DBusPrinter::PATH) + "]";
}

GuiWindow* WizardFixture::window()
{
    return GuiWindow::getInstance();
}

Rectangle WizardFixture::rectOf(GuiWidget const* widget)
{
    return Rectangle(widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
}

std::string WizardFixture::message(std::string const& text)
{
    return "messageProcedure(" + MockService::quote(KEY) + ", " + MockService::quote(text) + ")";
}
