#pragma once

#include "Menus/Components/BackConfirmScreen.h"

#include <string>

// Asks before firmware is installed from a file on a USB drive, naming the
// file: INSTALL starts the update from it, RETURN goes back.
class ConfirmLocalUpdateScreen : public BackConfirmScreen
{
public:
    explicit ConfirmLocalUpdateScreen(GuiScreen* parent);

    // The file on offer: the drive's mount point and the file's name there.
    void setFile(std::string const& partition, std::string const& fileName);
    // The device path of the file on offer.
    std::string const& getPath() const { return m_path; }

private:
    std::string m_path;
};
