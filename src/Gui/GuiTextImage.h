#pragma once

#include "Gui/GuiFontFactory.h"
#include "Gui/GuiImage.h"
#include "Gui/Rectangle.h"
#include "UnicodeString.h"

// A text laid out once into an image: wrapped to a width, aligned line by
// line, 255 where the font has ink and 0 elsewhere. The image's top-left
// corner is the top-left of the inked area. Drawing a label each frame is then
// a plain image copy.
class GuiTextImage : public GuiImage
{
public:
    enum EAlign
    {
        LEFT = 0,
        CENTER = 1,
        RIGHT = 2,
    };

    // Wraps at the last blank or colon that keeps a line within maxWidth
    // pixels (the blank or colon gives way to the line break) and cuts a word
    // longer than a line between characters. Code points that the font lacks
    // are left out. An empty text, or a size without a font, gives a 0 x 0 image.
    GuiTextImage(UnicodeString const& text, int maxWidth, EAlign align,
                 GuiFontFactory::Size size = GuiFontFactory::SIZE_10);

    // The size (w, h) that the image of this text would have, found without
    // laying out its pixels. Being a rectangle, it is cut at the edges of the
    // display: a larger image measures as wide or as high as the display.
    static Rectangle measure(UnicodeString const& text, int maxWidth,
                             GuiFontFactory::Size size = GuiFontFactory::SIZE_10);
};
