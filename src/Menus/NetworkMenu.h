#pragma once

#include "DBus/DBusNetwork.h"
#include "Menus/Components/MultiButtonMenu.h"

class GuiListEntryCheckbox;
class NetworkStateInfoScreen;
class WifiSetupWizard;

// How the printer connects: the connection status, the WiFi setup, and one check box per
// kind of connection. A box always shows the service's mode: a press asks
// the service for the change (the active kind switches the network off,
// another switches to it), and the boxes follow what the service then
// reports. The descriptions ask the service when an entry is selected, when
// the menu comes forward and when the mode changes, never per frame.
class NetworkMenu : public MultiButtonMenu
{
public:
    explicit NetworkMenu(GuiScreen* parent);

    void onFocusGained(FocusSource source) override;

    // Sets the three boxes from a mode: AUTO checks cable and WiFi.
    void setNetworkMode(DBusNetwork::Mode mode);
    NetworkStateInfoScreen* getStateInfoScreen() const { return m_state_info_screen; }
    WifiSetupWizard* getWifiSetupWizard() const { return m_wifi_setup_wizard; }

private:
    // The box of one kind of connection: a press switches to that mode with
    // switchOn, or off when the service is in it already.
    GuiListEntryCheckbox* addModeEntry(UnicodeString const& text, DBusNetwork::Mode mode,
                                       void (DBusNetwork::*switchOn)(),
                                       std::function<UnicodeString()> description);

    WifiSetupWizard* m_wifi_setup_wizard;
    NetworkStateInfoScreen* m_state_info_screen;
    GuiListEntryCheckbox* m_cable = nullptr;
    GuiListEntryCheckbox* m_wireless = nullptr;
    GuiListEntryCheckbox* m_hotspot = nullptr;
};
