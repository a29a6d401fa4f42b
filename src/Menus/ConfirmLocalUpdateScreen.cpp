/*
 * Asks before installing firmware from a file on a USB drive. setFile stores the full path and
 * puts the file name, cut to FILE_NAME_LENGTH, into the question. INSTALL later hands that stored
 * path to the system service, so setFile must run before the screen is answered.
 */
#include "Menus/ConfirmLocalUpdateScreen.h"

#include "DBus/DBusSystem.h"
#include "Gui/Widgets/GuiButton.h"
#include "Translation.h"
#include "UntrustedText.h"

#include <map>

namespace {

// Long enough for the usual firmware file names.
constexpr int FILE_NAME_LENGTH = 48;

} // namespace

ConfirmLocalUpdateScreen::ConfirmLocalUpdateScreen(GuiScreen* parent)
    : BackConfirmScreen(parent, UnicodeString())
{
    m_right_button->setText(getTranslation("@action:button", "INSTALL"));
    // The lambda reads m_path only when the answer comes, so the last setFile before the answer
    // decides what gets installed.
    setOnConfirmAnswer([this] { DBusSystem::getInstance()->startLocalUpdate(m_path); });
}

void ConfirmLocalUpdateScreen::setFile(std::string const& partition, std::string const& fileName)
{
    m_path = partition + "/" + fileName;
    setInfoText(getTranslation("@info", "Install the firmware in {file_name} from the USB drive?")
                    .formatMap(std::map<UnicodeString, UnicodeString>{
                        {"file_name", UntrustedText::line(fileName, FILE_NAME_LENGTH)},
                    }));
}
