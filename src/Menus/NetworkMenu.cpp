/*
 * Builds the network menu. It has a status entry that opens the state info screen, an entry that
 * opens the WiFi setup wizard, a checkbox for each of cable, WiFi and hotspot, and a return entry.
 * addModeEntry makes each checkbox; its press handler asks DBusNetwork for the change and then
 * sets all three boxes from the mode the service reports. setNetworkMode does the same when the
 * menu gains focus and when the service announces a mode change. The description lambdas read the
 * current mode and MetaDataHelper texts each time they are called.
 */
#include "Menus/NetworkMenu.h"

#include "Gui/Widgets/GuiListEntryCheckbox.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/NetworkStateInfoScreen.h"
#include "Translation.h"
#include "Wizards/WifiSetupWizard.h"

#include <utility>

namespace {

// Short accessors to the two singletons, so the lambdas below need to capture nothing to reach
// them.
DBusNetwork* network()
{
    return DBusNetwork::getInstance();
}

MetaDataHelper* status()
{
    return MetaDataHelper::getInstance();
}

// The description of any connection kind that is not the current mode.
UnicodeString notConnected()
{
    return getTranslation("@info:tooltip", "Not connected");
}

} // namespace

NetworkMenu::NetworkMenu(GuiScreen* parent)
    : MultiButtonMenu(parent), m_wifi_setup_wizard(new WifiSetupWizard(this)),
      m_state_info_screen(new NetworkStateInfoScreen(this))
{
    setTitle(getTranslation("@title:menu", "Network"));
    m_title_bar->setImage("icon_system.png");

    // The last argument computes the entry's description, here the IP address text.
    addTextEntry(
        getTranslation("@action:inmenu", "Connection status"), UnicodeString(),
        [this] { m_state_info_screen->show(); }, [] { return status()->getNetworkIpAddressData(); });
    addTextEntry(getTranslation("@action:inmenu", "Run WiFi setup"), UnicodeString(),
                 [this] { m_wifi_setup_wizard->show(); });
    // The cable entry shows the IP address only while the mode is CABLE; the WiFi and hotspot
    // entries show the network name in their own mode.
    m_cable = addModeEntry(getTranslation("@option:check in menu", "LAN cable"), DBusNetwork::Mode::CABLE,
                           &DBusNetwork::setModeCable, [] {
                               return network()->getMode() == DBusNetwork::Mode::CABLE
                                          ? status()->getNetworkIpAddressData()
                                          : notConnected();
                           });
    m_wireless = addModeEntry(getTranslation("@option:radio in menu", "WiFi"), DBusNetwork::Mode::WIRELESS,
                              &DBusNetwork::setModeWireless, [] {
                                  return network()->getMode() == DBusNetwork::Mode::WIRELESS
                                             ? status()->getNetworkNameData()
                                             : notConnected();
                              });
    // Outside hotspot mode, the hotspot entry describes what it does rather than saying "Not
    // connected".
    m_hotspot = addModeEntry(getTranslation("@option:radio in menu", "WiFi Hotspot"),
                             DBusNetwork::Mode::HOTSPOT, &DBusNetwork::setModeHotspot, [] {
                                 return network()->getMode() == DBusNetwork::Mode::HOTSPOT
                                            ? status()->getNetworkNameData()
                                            : getTranslation("@info:tooltip", "Run stand-alone hotspot");
                             });
    addReturnEntry();

    // A mode change from anywhere, this menu included, resets the boxes and refreshes the listbox
    // description.
    network()->attachModeChanged([this](DBusNetwork::Mode mode) {
        setNetworkMode(mode);
        m_listbox->refreshDescription();
    });
}

GuiListEntryCheckbox* NetworkMenu::addModeEntry(UnicodeString const& text, DBusNetwork::Mode mode,
                                                void (DBusNetwork::*switchOn)(),
                                                std::function<UnicodeString()> description)
{
    // The bool the checkbox passes is ignored. Example: in mode WIRELESS, pressing WiFi calls
    // setModeOffline, while pressing LAN cable calls setModeCable.
    return addCheckboxEntry(
        text,
        [this, mode, switchOn](bool) {
            // The service's mode decides, not the box the press toggled.
            if (network()->getMode() == mode) {
                network()->setModeOffline();
            } else {
                (network()->*switchOn)();
            }
            // The boxes show at once what the service made of it, a refusal too.
            setNetworkMode(network()->getMode());
            m_listbox->refreshDescription();
        },
        std::move(description));
}

void NetworkMenu::onFocusGained(FocusSource source)
{
    MultiButtonMenu::onFocusGained(source);
    // Re-read on focus gain, since the mode may have changed while another screen was in front.
    setNetworkMode(network()->getMode());
}

void NetworkMenu::setNetworkMode(DBusNetwork::Mode mode)
{
    // In OFFLINE or any mode other than the four named here, all three boxes end unchecked.
    m_cable->setValue(mode == DBusNetwork::Mode::AUTO || mode == DBusNetwork::Mode::CABLE);
    m_wireless->setValue(mode == DBusNetwork::Mode::AUTO || mode == DBusNetwork::Mode::WIRELESS);
    m_hotspot->setValue(mode == DBusNetwork::Mode::HOTSPOT);
}
