#pragma once

#include "Gui/GuiImage.h"
#include "Gui/GuiWidget.h"
#include "Gui/Rectangle.h"
#include "Gui/ThemeConstants.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GuiScreen;

// Plays a sequence of named resource images in an area, each for
// FRAMES_PER_IMAGE drawn frames; a sequence may name an image several times to
// hold it longer. It only advances while it is drawn.
class GuiImageSequencer : public GuiWidget
{
public:
    static constexpr int FRAMES_PER_IMAGE = 25;

    // imageList maps image names to resource file names; both lists must not
    // be empty.
    GuiImageSequencer(GuiScreen* screen, Rectangle const& area, std::map<std::string, std::string> imageList,
                      std::vector<std::string> sequenceList, bool looping);

    void draw() override;

    // Loads every file; one that cannot be loaded is reported and left out.
    void setImageList(std::map<std::string, std::string> const& imageList);
    void setSequenceList(std::vector<std::string> const& sequenceList);
    // Back to the first image of the sequence.
    void resetSequence();
    void setLooping(bool looping) { m_looping = looping; }
    bool isLooping() const { return m_looping; }
    std::string const& getCurrentImageName() const { return m_current; }

private:
    Rectangle m_area{0, 0, ThemeConstants::DISPLAY_WIDTH, ThemeConstants::DISPLAY_HEIGHT};
    std::map<std::string, std::shared_ptr<GuiImage>> m_images;
    std::vector<std::string> m_sequence;
    std::size_t m_index = 0;
    std::string m_current;
    bool m_looping = false;
    int m_frame_counter = 0;
};
