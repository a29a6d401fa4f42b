#pragma once

#include "Gui/GuiImage.h"
#include "Gui/Widgets/GuiListEntry.h"

#include <memory>
#include <string>

// A row that shows a resource picture; selected, the picture is dark on a
// lit bar.
class GuiListEntryImage : public GuiListEntry
{
public:
    explicit GuiListEntryImage(std::string const& name);

    int getHeight() const override;
    void draw(bool selected, int x, int y, int width, unsigned char colour) override;

private:
    std::unique_ptr<GuiImage> m_image;
};
