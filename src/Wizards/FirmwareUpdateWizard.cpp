/*
 * Runs the firmware step as one page with two child screens: a question to skip or update, and a
 * result screen. Gaining focus resets the answer and asks the system service to check the stable
 * release. The service's three callbacks then decide which child shows. Every button sends
 * "CONTINUE" through the shared WizardAnswer. The update starts only when that send reports
 * success.
 */
#include "Wizards/FirmwareUpdateWizard.h"

#include "DBus/DBusSystem.h"
#include "Menus/Components/TwoButtonScreen.h"
#include "Translation.h"
#include "Wizards/Wizard.h"

// The two child screens are built in the initializer list with this page as their parent. m_answer
// is built last, which matches the order of declaration.
FirmwareUpdateWizard::FirmwareUpdateWizard(Wizard* wizard)
    : InfoScreen(wizard, UnicodeString(), UnicodeString()),
      m_update_question(new TwoButtonScreen(this, UnicodeString(),
                                            getTranslation("@action:button short", "SKIP"),
                                            getTranslation("@action:button short", "UPDATE"), false)),
      m_result_screen(new InfoScreen(this, UnicodeString(), UnicodeString())), m_answer(wizard)
{
    setInfoText(getTranslation("@info", "Checking for Firmware updates..."));
    setButtonText(getTranslation("@action:button", "CANCEL"));
    // Cancelling only stops waiting here; the check itself goes on.
    setOnButton([this] { m_answer.send("CONTINUE"); });
    m_update_question->setOnRightButton([this] {
        // The update starts only when send returns true, so a press whose answer is not sent
        // starts nothing.
        if (m_answer.send("CONTINUE")) {
            DBusSystem::getInstance()->startUpdate(RELEASE_TYPE);
        }
    });
    m_update_question->setOnLeftButton([this] { m_answer.send("CONTINUE"); });
    m_result_screen->setOnButton([this] { m_answer.send("CONTINUE"); });

    DBusSystem* system = DBusSystem::getInstance();
    // The version argument is ignored; only the release type decides whether the question is
    // shown.
    system->attachOnFirmwareVersionUpdate([this](std::string const& releaseType, std::string const&) {
        if (concernsThisPage(releaseType)) {
            m_update_question->setInfoText(getTranslation(
                "@info", "New firmware found. It is advised to install this update on your printer."));
            m_update_question->show();
        }
    });
    system->attachOnFirmwareVersionEqual([this](std::string const& releaseType) {
        if (concernsThisPage(releaseType)) {
            showResult(getTranslation("@info", "You are running the latest firmware."));
        }
    });
    system->attachOnFirmwareVersionLoadFailed([this](std::string const& releaseType) {
        if (concernsThisPage(releaseType)) {
            // The question is hidden before the failure is shown, so the question and the failure
            // result never show together.
            m_update_question->hideAll();
            showResult(getTranslation("@info", "Could not retrieve online update information."));
        }
    });
}

void FirmwareUpdateWizard::onFocusGained(FocusSource source)
{
    // The answer is reset before the base focus handling and before the check starts. Callbacks
    // from this check therefore meet a fresh answer.
    m_answer.reset();
    InfoScreen::onFocusGained(source);
    DBusSystem::getInstance()->checkForFirmwareUpdates(RELEASE_TYPE);
}

bool FirmwareUpdateWizard::concernsThisPage(std::string const& releaseType)
{
    // A late answer to a page already hidden marks its screen visible; the
    // wizard hides every page with its screens before it shows one again.
    return releaseType == RELEASE_TYPE;
}

void FirmwareUpdateWizard::showResult(UnicodeString const& text)
{
    // The text is set before show, so the screen never appears with the text of an earlier result.
    m_result_screen->setInfoText(text);
    m_result_screen->show();
}
