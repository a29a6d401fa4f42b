/*
 * Keeps the material page in step with the procedure's metadata, read no older than
 * METADATA_MAX_AGE_MS. Each update shows, hides or rewrites the text of the waiting and
 * confirmation screens. List choices and the waiting screen's button message the procedure
 * directly. The confirmation's two buttons go through m_answer, which is reset each time the
 * confirmation newly appears, so each selection can be answered once. Focus rebuilds the catalogue
 * list, sorted by material name.
 */
#include "Wizards/WizardMaterialSelection.h"

#include "DBus/DBusMaterial.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/Components/InfoScreen.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

#include <algorithm>
#include <vector>

namespace {

// The metadata's text under name; empty when it is absent or no text.
std::string textOf(DBusPrinter::MetaData const& metadata, char const* name)
{
    auto const found = metadata.find(name);
    return found != metadata.end() ? found->second.getString() : std::string();
}

bool waitsForTag(DBusPrinter::MetaData const& metadata)
{
    // Any nonzero integer counts as waiting; a missing key means no tag is expected.
    auto const found = metadata.find("show_wait_for_rfid_tag");
    return found != metadata.end() && found->second.getInt() != 0;
}

} // namespace

WizardMaterialSelection::WizardMaterialSelection(Wizard* wizard)
    : MultiButtonMenu(wizard), m_wizard(wizard),
      m_waiting_screen(new InfoScreen(this, UnicodeString(), UnicodeString())),
      m_confirmation_screen(new TwoButtonScreen(
          this, UnicodeString(), UnicodeString("< ") + getTranslation("@action:button short", "RETURN"),
          getTranslation("@action:button short", "CONFIRM"), false)),
      m_answer(wizard),
      m_waiting_text(getTranslation(
          "@info", "Waiting for material. (Re)place an Orvane spool or manually select material.")),
      m_not_detected_text(
          getTranslation("@info", "Material not detected. Check spool or manually select material.")),
      m_expected_not_detected_text(getTranslation(
          "@info:status",
          "{expected_material} material not detected. Check spool or manually select material.")),
      m_detected_text(getTranslation("@info:status", "{name} ({color}) material is detected.")),
      m_selected_text(getTranslation("@info:status", "{name} material is selected.")),
      m_insert_text(getTranslation("@info:status", "Insert in feeder {display_hotend_nr} and confirm."))
{
    m_waiting_screen->setButtonText(getTranslation("@action:button", "SELECT MATERIAL"));
    m_waiting_screen->setOnButton([this] {
        // Sent without WizardAnswer, so every press sends it again.
        DBusPrinter::getInstance()->messageProcedure(m_wizard->getProcedureKey(), "SELECT_MANUALLY");
    });
    // The confirmation hides on a later update only when the metadata no longer names a selected
    // material.
    m_confirmation_screen->setOnLeftButton([this] { m_answer.send("RESET_SELECTED"); });
    m_confirmation_screen->setOnRightButton([this] { m_answer.send("CONFIRM"); });
    // The window updates only the screen in front; the page must follow the
    // procedure while a child covers it.
    m_waiting_screen->setOnUpdateHandler([this] { onUpdate(); });
    m_confirmation_screen->setOnUpdateHandler([this] { onUpdate(); });
}

void WizardMaterialSelection::selectMaterial(std::string const& guid)
{
    DBusPrinter::getInstance()->messageProcedure(m_wizard->getProcedureKey(),
                                                 "SELECT_MATERIAL:" + guid + ":USER");
}

void WizardMaterialSelection::onFocusGained(FocusSource source)
{
    DBusPrinter::MetaData const metadata = m_wizard->getMetaData(METADATA_MAX_AGE_MS);
    // Focus shows the general waiting text; later updates replace it with one of the not-detected
    // texts.
    if (waitsForTag(metadata)) {
        m_waiting_screen->setInfoText(Wizard::fillPlaceholders(m_waiting_text, metadata));
        m_waiting_screen->show();
    }
    setupNextListOptions();
    MultiButtonMenu::onFocusGained(source);
}

void WizardMaterialSelection::setupNextListOptions()
{
    setTitle(getTranslation("@title:menu", "MATERIAL TYPE"));
    m_listbox->clearEntries();
    // The stable sort keeps the service's order among profiles with equal names.
    std::vector<MaterialProfile> profiles = DBusMaterial::getInstance()->getMaterialsForManualSelection();
    std::stable_sort(
        profiles.begin(), profiles.end(),
        [](MaterialProfile const& a, MaterialProfile const& b) { return a.material < b.material; });
    for (MaterialProfile const& profile : profiles) {
        // Each entry captures its profile's guid by value, so it stays valid after profiles goes
        // out of scope.
        addTextEntry(UnicodeString(profile.material), UnicodeString(),
                     [this, guid = profile.guid] { selectMaterial(guid); });
    }
    focusWidget(m_listbox, 0);
}

void WizardMaterialSelection::onUpdate()
{
    MultiButtonMenu::onUpdate();
    DBusPrinter::MetaData const& metadata = m_wizard->getMetaData(METADATA_MAX_AGE_MS);
    updateWaitingScreen(metadata);
    updateConfirmationScreen(metadata);
}

void WizardMaterialSelection::updateWaitingScreen(DBusPrinter::MetaData const& metadata)
{
    if (!waitsForTag(metadata)) {
        m_waiting_screen->hideAll();
        return;
    }
    auto const expected = metadata.find("expected_material");
    // Only an explicit "None" picks the plain not-detected text; a missing key or any other value
    // uses the text that names the expected material.
    bool const nothingExpected = expected != metadata.end() && expected->second.getString() == "None";
    m_waiting_screen->setInfoText(Wizard::fillPlaceholders(
        nothingExpected ? m_not_detected_text : m_expected_not_detected_text, metadata));
    m_waiting_screen->show();
}

void WizardMaterialSelection::updateConfirmationScreen(DBusPrinter::MetaData const& metadata)
{
    if (textOf(metadata, "selected_material").empty()) {
        m_confirmation_screen->hideAll();
        return;
    }
    // The source "RFID" shows the name and colour as detected; any other source reads as selected.
    UnicodeString text = textOf(metadata, "material_source") == "RFID" ? m_detected_text : m_selected_text;
    // Outside the standalone material wizard, the text adds which feeder to insert the spool into.
    if (m_wizard->getProcedureKey() != SELECT_MATERIAL_WIZARD) {
        text += UnicodeString("\n") + m_insert_text;
    }
    m_confirmation_screen->setInfoText(Wizard::fillPlaceholders(text, metadata));
    // When both conditions hold, the confirmation wins: onUpdate runs the waiting update first,
    // and this line hides that screen again.
    m_waiting_screen->hideAll();
    // The text refreshes on every update, but the answer guard resets only when the screen goes
    // from hidden to visible, so repeated updates do not let a second press through.
    if (!m_confirmation_screen->isVisible()) {
        // A new selection may be confirmed or returned from again.
        m_answer.reset();
        m_confirmation_screen->show();
    }
}
