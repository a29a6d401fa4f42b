/*
 * Builds the firmware-update list each time the menu is shown. It adds one entry per release type
 * for which the system service currently offers a target version, then one entry per update file
 * in the top directory of the last USB partition in reverse sorted order, then a return entry. The
 * check screens and the local-confirmation screen are made once in the constructor and reused by
 * every rebuild. Drive arrival and removal both hide the confirmation if its file is gone, and
 * rebuild the list only while the menu is visible.
 */
#include "Menus/FirmwareUpdateMenu.h"

#include "DBus/DBusFileSystem.h"
#include "DBus/DBusSystem.h"
#include "DirectoryContents.h"
#include "FileSystem.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/ConfirmLocalUpdateScreen.h"
#include "Menus/SystemUpdateCheckScreen.h"
#include "Translation.h"

#include <map>

namespace {

// The fixed listing order. The check-screen map sorts its keys alphabetically, so the network
// entries follow this array rather than the map to keep stable, testing, internal.
constexpr char const* RELEASE_TYPES[] = {FirmwareUpdateMenu::STABLE_RELEASE_TYPE,
                                         FirmwareUpdateMenu::TESTING_RELEASE_TYPE,
                                         FirmwareUpdateMenu::INTERNAL_RELEASE_TYPE};

// "stable" becomes "Stable".
UnicodeString withCapital(std::string const& releaseType)
{
    UnicodeString const text(releaseType);
    // The second substring length is the whole size, which is enough to take everything after the
    // first character.
    return text.substr(0, 1).upper() + text.substr(1, static_cast<int>(text.size()));
}

} // namespace

FirmwareUpdateMenu::FirmwareUpdateMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_confirm_local(new ConfirmLocalUpdateScreen(this))
{
    m_title_bar->setImage("icon_system.png");
    setTitle(getTranslation("@title:menu", "Select update"));
    // Check screens exist for all three types even when none is offered now, because which ones
    // are offered is decided again on every rebuild.
    for (char const* releaseType : RELEASE_TYPES) {
        m_check_screens[releaseType] = new SystemUpdateCheckScreen(this, releaseType);
    }
    DBusFileSystem* drives = DBusFileSystem::getInstance();
    drives->attachOnUsbNewStorage([this] { onDrivesChanged(); });
    drives->attachOnUsbRemoved([this] { onDrivesChanged(); });
}

void FirmwareUpdateMenu::show()
{
    rebuild();
    MultiButtonMenu::show();
}

bool FirmwareUpdateMenu::isUpdateFile(std::string const& name)
{
    // Only the last dot counts and the comparison is case-sensitive: "fw.swu" passes, while
    // "fw.swu.bak", "FW.SWU" and a name with no dot fail.
    std::size_t const dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot, std::string::npos, UPDATE_FILE_EXTENSION) == 0;
}

SystemUpdateCheckScreen* FirmwareUpdateMenu::getCheckScreen(std::string const& releaseType) const
{
    // find rather than at, so an unknown type gives null instead of throwing.
    auto const found = m_check_screens.find(releaseType);
    return found != m_check_screens.end() ? found->second : nullptr;
}

void FirmwareUpdateMenu::rebuild()
{
    // Clearing first keeps a rebuild triggered by a drive event from duplicating entries; focus
    // then returns to the first entry.
    m_listbox->clearEntries();
    addNetworkReleases();
    addUsbReleases();
    addReturnEntry();
    focusWidget(m_listbox, 0);
}

void FirmwareUpdateMenu::addNetworkReleases()
{
    // This read only decides which entries exist. Each status lambda reads the versions again, so
    // a version that changes later still shows, and a type that disappears shows an empty status.
    std::map<std::string, std::string> const offered = DBusSystem::getInstance()->getUpdateTargetVersions();
    for (char const* releaseType : RELEASE_TYPES) {
        if (offered.count(releaseType) == 0) {
            continue;
        }
        SystemUpdateCheckScreen* check = m_check_screens.at(releaseType);
        // The lambda keeps its own string copy of the key.
        std::string const type = releaseType;
        addTextEntry(
            getTranslation("@action:inmenu", "{release_type} version")
                .formatMap(std::map<UnicodeString, UnicodeString>{{"release_type", withCapital(type)}}),
            UnicodeString(), [check] { check->show(); },
            [type] {
                auto const versions = DBusSystem::getInstance()->getUpdateTargetVersions();
                auto const version = versions.find(type);
                return version != versions.end() ? UnicodeString(version->second) : UnicodeString();
            },
            VERSIONS_MAX_AGE_MS);
    }
}

void FirmwareUpdateMenu::addUsbReleases()
{
    std::vector<std::string> const partitions = FileSystem::getUsbPartitions();
    if (partitions.empty()) {
        return;
    }
    // Only the last partition is searched, and only its top directory, since the partition path
    // itself is listed.
    std::string const partition = partitions.back();
    DirectoryContents contents(partition);
    contents.applyFileFilter(isUpdateFile);
    contents.reverseSort();
    // The partition is captured by reference only for the traversal. The press lambda copies both
    // it and the name, because it runs after this function has returned.
    contents.traverseFiles([this, &partition](std::string const& name) {
        addTextEntry(UnicodeString(name), UnicodeString(), [this, partition, name] {
            m_confirm_local->setFile(partition, name);
            m_confirm_local->show();
        });
    });
}

void FirmwareUpdateMenu::onDrivesChanged()
{
    // A confirmation whose file no longer exists is closed, judged by the file's existence rather
    // than by which drive went.
    if (m_confirm_local->isVisible() && !FileSystem::exists(m_confirm_local->getPath())) {
        m_confirm_local->hideAll();
    }
    // A hidden menu is left alone here, since show rebuilds it anyway.
    if (isVisible()) {
        rebuild();
    }
}
