#pragma once

#include "Menus/Components/MultiButtonMenu.h"

#include <cstdint>
#include <map>
#include <string>

class ConfirmLocalUpdateScreen;
class SystemUpdateCheckScreen;

// Where new firmware can come from: the release types that the system service
// offers from the network, each with its check screen, and the update files
// on the USB drive mounted last, each asked about before it is installed.
// The list is built when the menu is shown, and again when a drive comes or
// goes while it is open; coming back from a child keeps it and its selection.
class FirmwareUpdateMenu : public MultiButtonMenu
{
public:
    static constexpr char const* STABLE_RELEASE_TYPE = "stable";
    static constexpr char const* TESTING_RELEASE_TYPE = "testing";
    static constexpr char const* INTERNAL_RELEASE_TYPE = "internal";
    static constexpr char const* UPDATE_FILE_EXTENSION = ".swu";
    // How old the versions in the status lines may be.
    static constexpr std::uint64_t VERSIONS_MAX_AGE_MS = 1000;

    explicit FirmwareUpdateMenu(GuiScreen* parent);

    // Builds the list from what the services and the drives offer now.
    void show() override;

    // A name whose part from its last "." on is exactly UPDATE_FILE_EXTENSION.
    static bool isUpdateFile(std::string const& name);
    // Null for a release type other than the three above.
    SystemUpdateCheckScreen* getCheckScreen(std::string const& releaseType) const;
    ConfirmLocalUpdateScreen* getConfirmLocalUpdateScreen() const { return m_confirm_local; }

private:
    void rebuild();
    void addNetworkReleases();
    void addUsbReleases();
    void onDrivesChanged();

    // Built once: a check screen per release type, in the order of the list.
    std::map<std::string, SystemUpdateCheckScreen*> m_check_screens;
    ConfirmLocalUpdateScreen* m_confirm_local;
};
