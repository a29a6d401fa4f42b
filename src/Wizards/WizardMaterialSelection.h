#pragma once

#include "DBus/DBusPrinter.h"
#include "Menus/Components/MultiButtonMenu.h"
#include "UnicodeString.h"
#include "Wizards/WizardAnswer.h"

#include <string>

class InfoScreen;
class TwoButtonScreen;
class Wizard;

// The page on which the material to load is identified: the spool reader
// recognises a tagged spool, or the user picks a material from the
// catalogue. The printer service decides; the page mirrors the procedure's
// metadata and sends the user's choices back.
//
// Three screens are stacked: the list of materials (this page), a waiting
// screen while the procedure expects a tagged spool, and a confirmation
// once a material is selected. Whichever child is visible is in front of
// the list, and both keep this page's polling going while they are.
class WizardMaterialSelection : public MultiButtonMenu
{
public:
    static constexpr char const* SELECT_MATERIAL_WIZARD = "SELECT_MATERIAL_WIZARD";
    // How old the metadata that the page follows may be.
    static constexpr unsigned METADATA_MAX_AGE_MS = 500;

    explicit WizardMaterialSelection(Wizard* wizard);

    // Follows the metadata: the waiting screen while a tag is expected, the
    // confirmation while a material is selected.
    void onUpdate() override;
    // Shows the waiting screen if a tag is expected and rebuilds the list.
    void onFocusGained(FocusSource source) override;

    // Tells the procedure that the user chose the material with this guid.
    void selectMaterial(std::string const& guid);

    InfoScreen* getWaitingScreen() const { return m_waiting_screen; }
    TwoButtonScreen* getConfirmationScreen() const { return m_confirmation_screen; }

private:
    void setupNextListOptions();
    void updateWaitingScreen(DBusPrinter::MetaData const& metadata);
    void updateConfirmationScreen(DBusPrinter::MetaData const& metadata);

    Wizard* m_wizard;
    InfoScreen* m_waiting_screen;
    TwoButtonScreen* m_confirmation_screen;
    // The confirmation's answer: once per selection shown.
    WizardAnswer m_answer;
    // The texts, translated once.
    UnicodeString const m_waiting_text;
    UnicodeString const m_not_detected_text;
    UnicodeString const m_expected_not_detected_text;
    UnicodeString const m_detected_text;
    UnicodeString const m_selected_text;
    UnicodeString const m_insert_text;
};
