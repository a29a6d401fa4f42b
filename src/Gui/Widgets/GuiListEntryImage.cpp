/*
 * Draws a picture row; when selected, a lit bar of the image's height is filled first and the
 * picture is drawn dark on it. The colour argument is ignored.
 */
#include "Gui/Widgets/GuiListEntryImage.h"

#include "Gui/GuiWindow.h"

GuiListEntryImage::GuiListEntryImage(std::string const& name) : m_image(std::make_unique<GuiImage>(name))
{}

int GuiListEntryImage::getHeight() const
{
    return m_image->getHeight();
}

void GuiListEntryImage::draw(bool selected, int x, int y, int width, unsigned char)
{
    GuiWindow* window = GuiWindow::getInstance();
    if (selected) {
        window->drawFilledRect(x, y, width, m_image->getHeight(), 255);
        window->drawImage(x, y, *m_image, 0);
    } else {
        window->drawImage(x, y, *m_image, 255);
    }
}
