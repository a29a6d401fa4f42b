/*
 * Loads named images and a list of names, then on each draw counts frames and moves to the next
 * name every FRAMES_PER_IMAGE frames. At the end it wraps to the first name, or holds the last one
 * when not looping. The current name is looked up in the image map, so a name with no loaded image
 * draws nothing. Replacing the sequence puts the position back on its first name.
 */
#include "Gui/Widgets/GuiImageSequencer.h"

#include "Check.h"
#include "Gui/GuiWindow.h"

#include <exception>
#include <iostream>

GuiImageSequencer::GuiImageSequencer(GuiScreen* screen, Rectangle const& area,
                                     std::map<std::string, std::string> imageList,
                                     std::vector<std::string> sequenceList, bool looping)
    : GuiWidget(screen), m_area(area), m_looping(looping)
{
    setImageList(imageList);
    setSequenceList(sequenceList);
}

void GuiImageSequencer::setImageList(std::map<std::string, std::string> const& imageList)
{
    DISPLAY_CHECK(imageList.size() > 0);
    m_images.clear();
    for (auto const& [name, file] : imageList) {
        try {
            m_images[name] = std::make_shared<GuiImage>(file);
        } catch (std::exception const&) {
            std::cerr << "Image file not found/readable: " << file << std::endl;
        }
    }
}

void GuiImageSequencer::setSequenceList(std::vector<std::string> const& sequenceList)
{
    DISPLAY_CHECK(sequenceList.size() > 0);
    m_sequence = sequenceList;
    resetSequence();
}

void GuiImageSequencer::resetSequence()
{
    m_index = 0;
    m_current = m_sequence.empty() ? std::string() : m_sequence.front();
}

void GuiImageSequencer::draw()
{
    if (++m_frame_counter >= FRAMES_PER_IMAGE && !m_sequence.empty()) {
        m_frame_counter = 0;
        ++m_index;
        if (m_index >= m_sequence.size()) {
            // Without looping the index stays on the last name: for three names it stays at 2.
            m_index = m_looping ? 0 : m_sequence.size() - 1;
        }
        m_current = m_sequence[m_index];
    }
    auto const found = m_images.find(m_current);
    // A name missing from the map, or whose file failed to load, leaves the area untouched for
    // this frame.
    if (found == m_images.end()) {
        return;
    }
    GuiWindow* window = GuiWindow::getInstance();
    window->pushClip(m_area);
    window->drawImage(m_area.x, m_area.y, *found->second, 255);
    window->popClip();
}
