#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <string>

class HotcartProfileScreen;

// Serves the factory procedure that writes a cartridge profile into the
// Hotcarts: while it runs, the screen lists the profile files of the
// printer, and pressing one tells the procedure which to write. The list is
// read at start-up and again whenever the procedure starts; only the file
// names are used here, the printer reads the files itself.
class ProgrammingHotcartsScreen : public MultiButtonMenu
{
public:
    static constexpr char const* PROCEDURE_KEY = "PROGRAM_HOTCARTS_PROCEDURE";
    static constexpr char const* HOTCART_PROFILES_PATH =
        "/usr/share/morvik/morvik/machines/hotend_eeprom_data";
    static constexpr char const* HOTCART_PROFILES_EXTENSION = ".JSON";

    explicit ProgrammingHotcartsScreen(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    // Lists the profile files afresh, with the first one selected.
    void loadProfiles();
    // Whether a file name is that of a profile, whatever the case of its extension.
    static bool isSupportedFile(std::string const& name);
    HotcartProfileScreen* getProfileScreen() const { return m_profile_screen; }

private:
    void createProfileMenuItem(std::string const& fileName);

    HotcartProfileScreen* m_profile_screen;
};
