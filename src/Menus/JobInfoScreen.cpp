/*
 * Shows where the running print came from under a fixed heading; each timed refresh from the base
 * screen replaces the text with the job source that MetaDataHelper reports at that moment.
 */
#include "Menus/JobInfoScreen.h"

#include "Gui/Widgets/GuiLabel.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"

JobInfoScreen::JobInfoScreen(GuiScreen* parent)
    : RefreshedInfoScreen(parent, UnicodeString(), UnicodeString(), REFRESH_MS),
      m_origin_label(new GuiLabel(this, getTranslation("@title:window", "Print job origin:"), false,
                                  GuiFontFactory::SIZE_10))
{
    // The origin follows under its heading, down to the content's bottom.
    int const textTop = m_origin_label->getY() + m_origin_label->getHeight();
    // The height keeps the label's old bottom edge while its top moves down to the heading's
    // bottom.
    m_info_label->setRect(1, textTop, 126, m_info_label->getY() + m_info_label->getHeight() - textTop);
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
}

void JobInfoScreen::refresh()
{
    setInfoText(MetaDataHelper::getInstance()->getJobSource());
}
