/*
 * Turns the fault that the printer service reports into a screen with a message and a fitting set
 * of buttons, and sends the user's answer back. Each report enters through onError, which stores
 * its level and code in m_error_level and m_error_code. It then calls chooseButtons to pick the
 * buttons and messageFor to build the text from the fault table, the service's parameters and its
 * own text. The button callbacks answer through clearFault, which sends those stored values back,
 * or through procedure messages. The screen stays up until a later report arrives. The fault table
 * must be localized before the error callback is attached, because that callback may fire at once.
 */
#include "Menus/MessageScreen.h"

#include "Check.h"
#include "DBus/DBusSystem.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Translation.h"

#include <cstdlib>

namespace {

// Names of the service's procedures and steps: the buttons send messages to them, and
// chooseButtons checks whether they are active.
constexpr char const* PRINT_PROCEDURE = "PRINT";
constexpr char const* PRE_PRINT_PROCEDURE = "PRE_PRINT_SETUP";
constexpr char const* PRE_PRINT_CHECK_STEP = "CHECK";
constexpr char const* CHANGE_MATERIAL_PROCEDURE = "CHANGE_MATERIAL_WIZARD";
constexpr char const* CALIBRATE_XY_PROCEDURE = "CALIBRATE_XY_AXIS_WIZARD";
// Channel name that INSTALL passes to DBusSystem::startUpdate.
constexpr char const* UPDATE_CHANNEL = "default";

// Levels up to this one are reports that the user cannot answer: no buttons.
constexpr int HIGHEST_LEVEL_WITHOUT_BUTTONS = 3;
// From this level on, the service's own text says more than the table's
// general text for code 0.
constexpr int LOWEST_LEVEL_WITH_OWN_TEXT = 5;
// The only level at which NEW_FIRMWARE_AVAILABLE gets the IGNORE/INSTALL pair; at any other level
// above 3 it falls through to CONTINUE.
constexpr int FIRMWARE_LEVEL = 6;

// One row of the fault table: a code, its untranslated message, and an optional support page that
// is appended as a link.
struct FaultText
{
    MessageScreen::FaultCode code;
    TranslatableText message;
    // The support page that the message sends the user to, or null.
    char const* page;
};

using Code = MessageScreen::FaultCode;

// Shared by the four JOB_NOT_SUITABLE codes, all of which point to the same page.
constexpr TranslatableText JOB_NOT_SUITABLE =
    translatable("@info:error", "This print job is not suitable for this printer. Go to ");

// Each FaultCode below LAST_ERROR_CODE needs exactly one row here. Row order does not matter
// because rows are keyed by code. Messages that end in "Go to " get the support site and page
// appended. Names in braces are filled from the service's parameters in messageFor.
FaultText const FAULT_TEXTS[] = {
    {Code::UNSPECIFIED_ERROR,
     translatable("@info:error", "An unspecified error has occurred. Restart the printer or go to "), "ER11"},
    {Code::HOTCART_MAX_TEMPERATURE,
     translatable("@info:error",
                  "Max temp. error on the Hotcart in print head slot {display_hotend_nr}. Go to "),
     "ER12"},
    {Code::HOTCART_MIN_TEMPERATURE,
     translatable("@info:error",
                  "Min temp. error on the Hotcart in print head slot {display_hotend_nr}. Go to "),
     "ER13"},
    {Code::BUILD_PLATE_MAX_TEMPERATURE,
     translatable("@info:error", "Max temp. error on the build plate. Go to "), "ER14"},
    {Code::HOTCART_HEATER,
     translatable("@info:error",
                  "Heater error on the Hotcart in print head slot {display_hotend_nr}. Go to "),
     "ER15"},
    {Code::Z_AXIS_STUCK,
     translatable("@info:error", "The Z axis is stuck or the limit switch is broken. Go to "), "ER16"},
    {Code::XY_AXIS_STUCK,
     translatable("@info:error", "The X or Y axis is stuck or the limit switch is broken. Go to "), "ER17"},
    {Code::PRINT_HEAD_COMMUNICATION,
     translatable("@info:error", "There is a communication error with the print head. Go to "), "ER18"},
    {Code::I2C_COMMUNICATION, translatable("@info:error", "There is an I2C communication error. Go to "),
     "ER19"},
    {Code::SAFETY_CIRCUIT, translatable("@info:error", "There is an error with the safety circuit. Go to "),
     "ER20"},
    {Code::PRINT_HEAD_SENSOR,
     translatable("@info:error", "There is a sensor error within the print head. Go to "), "ER21"},
    {Code::MISSING_HOTCART,
     translatable("@info:error",
                  "Missing Hotcart in print head slot {display_hotend_nr}. Please insert a Hotcart."),
     nullptr},
    {Code::MOVE_OUTSIDE_VOLUME,
     translatable("@info:error", "Detected move outside of normal printer volume."), nullptr},
    {Code::MOTION_CONTROLLER,
     translatable("@info:error",
                  "An unspecified error has occurred in the motion controller. Restore to defaults."),
     nullptr},
    {Code::MATERIAL_RAN_OUT,
     translatable("@info:error", "Material has ran out. Please load a new material to continue this print."),
     nullptr},
    {Code::UNKNOWN_BUILD_PLATE_LEVEL,
     translatable("@info:error", "Build plate level for this Hotcart combination is unknown."), nullptr},
    {Code::ACTIVE_LEVELING_FAILED,
     translatable("@info:error",
                  "Active leveling correction failed. Manually level the build plate or go to "),
     "ER22"},
    {Code::LIFT_SWITCH_OFFSET,
     translatable("@info:error", "The lift switch position has the wrong offset. Please re-calibrate."),
     nullptr},
    {Code::INCORRECT_PRINT_TEMPERATURE,
     translatable("@info:error", "An incorrect print temperature is specified. Go to "), "ER23"},
    {Code::INCORRECT_BUILD_PLATE_TEMPERATURE,
     translatable("@info:error", "An incorrect build plate temperature is specified. Go to "), "ER24"},
    {Code::NO_MATERIAL_LOADED,
     translatable(
         "@info",
         "Material expected to be used by Hotcart in head slot {display_hotend_nr}, but no material loaded. "
         "Please "
         "load material."),
     nullptr},
    {Code::JOB_NOT_SUITABLE, JOB_NOT_SUITABLE, "ER26"},
    {Code::JOB_NOT_SUITABLE_2, JOB_NOT_SUITABLE, "ER26"},
    {Code::JOB_NOT_SUITABLE_3, JOB_NOT_SUITABLE, "ER26"},
    {Code::NOZZLE_SIZE_MISMATCH,
     translatable(
         "@info:error",
         "Hotcart in print head slot {display_hotend_nr} nozzle size mismatch. Please change the Hotcart."),
     nullptr},
    {Code::MATERIAL_MISMATCH,
     translatable(
         "@info:error",
         "Material {display_hotend_nr}: {material_type_selected} does not match the {material_type_print} "
         "material "
         "used in the print."),
     nullptr},
    {Code::JOB_TOO_LARGE,
     translatable("@info:error",
                  "This print job is larger than the printer's build volume. Please change your print file."),
     nullptr},
    {Code::JOB_NOT_SUITABLE_4, JOB_NOT_SUITABLE, "ER26"},
    {Code::JOB_PROCESSING_ERROR,
     translatable("@info:error",
                  "An error occurred while processing this print job. Line nr = {file_line_nr}."),
     nullptr},
    {Code::SAME_HOTCART_HEIGHTS,
     translatable("@info:error", "Same height detected for both Hotcarts. Check calibration lift switch."),
     nullptr},
    {Code::UNREALISTIC_HOTCART_HEIGHTS,
     translatable("@info:error",
                  "Difference between detected height of both Hotcarts exceeds realistic values."),
     nullptr},
    {Code::HOTCART_INCOMPATIBLE_WITH_MATERIAL,
     translatable(
         "@info:error",
         "Hotcart in head slot {display_hotend_nr}: {detected_cartridge_type} is not compatible with loaded "
         "material "
         "{material_name}."),
     nullptr},
    {Code::MATERIAL_INCOMPATIBLE_WITH_HOTCART,
     translatable(
         "@info:error",
         "Material {display_hotend_nr}: {material_name} is not compatible with the {detected_cartridge_type} "
         "Hotcart "
         "{display_hotend_nr}."),
     nullptr},
    {Code::HOTCART_NOT_FOR_MATERIAL,
     translatable("@info:error", "The Hotcart {detected_cartridge_type} in print head slot "
                                 "{display_hotend_nr} is not compatible with "
                                 "material {material_name}."),
     nullptr},
    {Code::MOTION_CONTROLLER_UPDATE_FAILED,
     translatable("@info:error", "The motion controller failed to update. Go to "), "ER25"},
    {Code::ACTIVE_LEVEL_SENSOR,
     translatable("@info:error", "There is a problem with the active level sensor."), nullptr},
    {Code::UNRECOGNIZED_HOTCART,
     translatable("@info:error", "An unrecognized Hotcart was inserted in the print head."), nullptr},
    {Code::TOO_MANY_NEW_MATERIALS,
     translatable("@info:error", "Detected too many new materials, ensure only one new material is present."),
     nullptr},
    {Code::MATERIAL_NOT_RECOMMENDED,
     translatable(
         "@info:error",
         "Material {material_name} is not recommended to be used in Hotcart {detected_cartridge_type}."),
     nullptr},
    {Code::HOTCARTS_NOT_CALIBRATED,
     translatable("@info:error",
                  "Set of Hotcarts is not calibrated. Improve quality by running XY Calibrate."),
     nullptr},
    {Code::BUILD_PLATE_WARM_UP_TOO_SLOW,
     translatable("@info:error", "The build plate is taking too long to warm up."), nullptr},
    {Code::HOTCART_WARM_UP_TOO_SLOW,
     translatable("@info:error", "Hotcart in head slot {display_hotend_nr} is taking too long to warm up."),
     nullptr},
    {Code::NEW_FIRMWARE_AVAILABLE,
     translatable("@info:error", "New firmware is available: {new_version}\nCurrent: {current_version}"),
     nullptr},
    {Code::CLEAN_AND_RETRY, translatable("@info:error", "Clean the Hotcart(s) and/or build plate and retry."),
     nullptr},
    {Code::QUICK_LEVELING_DATA_CORRUPT,
     translatable("@info:error",
                  "The quick leveling data is corrupt. Please perform active leveling from the menu."),
     nullptr},
    {Code::FLOW_SENSOR, translatable("@info:error", "An internal flow sensor error occurred."), nullptr},
};

// True for codes 0 to LAST_ERROR_CODE - 1, the codes that have a table row. For example, -1 or
// LAST_ERROR_CODE itself returns false, and messageFor then uses the generic internal-error text.
bool isTableCode(int code)
{
    return code >= 0 && code < static_cast<int>(Code::LAST_ERROR_CODE);
}

} // namespace

MessageScreen::MessageScreen(GuiScreen* parent) : GuiScreen(parent)
{
    // Must run before attachError below. A fault that is delivered at once is looked up with at(),
    // which throws for a missing code.
    initializeFaultLocalizations();
    allowScreenWrap(false);
    // With no fault stored, the first real report never matches as a repeat in onError.
    m_error_level = NO_FAULT_LEVEL;
    m_error_code = 0;

    // Creation order is the order in which the knob moves between them.
    m_message_label = new GuiLabel(this, UnicodeString(), true, GuiFontFactory::SIZE_10);
    m_message_label->setRect(LABEL_RECT_WITH_BUTTONS);
    // Horizontal line at y 49, just below the label with buttons, which spans y 5 to 48 (5 + 43).
    m_separator = new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_continue_button =
        new GuiButton(this, getTranslation("@action:button", "CONTINUE"), GuiButton::BUTTON_FULL_WIDTH);
    // ABORT, RETURN, CALIBRATE and INSTALL share the right-hand position and IGNORE takes the
    // left. chooseButtons shows at most one pair, so they never overlap.
    m_abort_button =
        new GuiButton(this, getTranslation("@action:button short", "ABORT"), GuiButton::BUTTON_RIGHT);
    m_ignore_button =
        new GuiButton(this, getTranslation("@action:button short", "IGNORE"), GuiButton::BUTTON_LEFT);
    m_return_button =
        new GuiButton(this, getTranslation("@action:button short", "RETURN"), GuiButton::BUTTON_RIGHT);
    m_calibrate_button =
        new GuiButton(this, getTranslation("@action:button", "CALIBRATE"), GuiButton::BUTTON_RIGHT);
    m_install_button =
        new GuiButton(this, getTranslation("@action:button", "INSTALL"), GuiButton::BUTTON_RIGHT);

    DBusPrinter* printer = DBusPrinter::getInstance();
    // CONTINUE, ABORT and IGNORE leave the screen up until the service
    // reports that the fault is gone (or another one).
    m_continue_button->setCallback([this] { clearFault(); });
    // Aborts the print without clearing the fault; the screen waits for the service's next report.
    m_abort_button->setCallback([printer] { printer->messageProcedure(PRINT_PROCEDURE, "ABORT"); });
    // The fault is cleared with the stored code, and m_error_code is read again afterwards to
    // decide whether the offered firmware version is also set aside.
    m_ignore_button->setCallback([this, printer] {
        clearFault();
        if (m_error_code == static_cast<int>(Code::NEW_FIRMWARE_AVAILABLE)) {
            printer->ignoreNewFirmwareVersion();
        }
    });
    // If a material change is running, its selection is reset before the fault is cleared.
    m_return_button->setCallback([this, printer] {
        hideAll();
        if (printer->isProcedureActive(CHANGE_MATERIAL_PROCEDURE)) {
            printer->messageProcedure(CHANGE_MATERIAL_PROCEDURE, "RESET_SELECTED");
        }
        clearFault();
    });
    // The screen is hidden and the fault cleared before XY calibration starts.
    m_calibrate_button->setCallback([this, printer] {
        hideAll();
        clearFault();
        printer->startProcedure(CALIBRATE_XY_PROCEDURE);
    });
    // Hides, clears the fault, then asks the system service to update from UPDATE_CHANNEL.
    m_install_button->setCallback([this] {
        hideAll();
        clearFault();
        DBusSystem::getInstance()->startUpdate(UPDATE_CHANNEL);
    });
    // CONTINUE has the focus until chooseButtons picks another button for a real fault.
    focusWidget(m_continue_button, -1);

    // Delivers the fault that is present now at once.
    printer->attachError(
        [this](DBusPrinter::ErrorLevel level, int code, std::string const& text,
               std::map<std::string, Variant> const& parameters) { onError(level, code, text, parameters); });
    // A reboot announcement replaces whatever fault is shown.
    DBusSystem::getInstance()->attachOnReboot([this] { onReboot(); });
}

// emplace does not overwrite an existing key, so the map is cleared first; without that, a second
// call would keep the old texts. A row with a page gets "SUPPORT_SITE/page." appended, so the
// UNSPECIFIED_ERROR row ends in the site followed by "/ER11.".
void MessageScreen::initializeFaultLocalizations()
{
    m_fault_localizations.clear();
    for (FaultText const& fault : FAULT_TEXTS) {
        UnicodeString text = getTranslation(fault.message);
        if (fault.page != nullptr) {
            text += UnicodeString(SUPPORT_SITE) + "/" + fault.page + ".";
        }
        m_fault_localizations.emplace(fault.code, text);
    }
    // A missing row leaves the map short. A duplicate code also leaves it short, since emplace
    // keeps the first row. Either case fails this check.
    DISPLAY_CHECK(m_fault_localizations.size() == static_cast<std::size_t>(Code::LAST_ERROR_CODE));
}

void MessageScreen::onError(DBusPrinter::ErrorLevel level, int code, std::string const& text,
                            std::map<std::string, Variant> const& parameters)
{
    // A repeated report must not move the focus or the scrolled text.
    if (isVisible() && level == m_error_level && code == m_error_code) {
        return;
    }
    // Stored before the no-fault test so that clearFault and the repeat check see the latest
    // report, including "no fault".
    m_error_level = level;
    m_error_code = code;
    // "No fault" only hides the screen; buttons and text stay as they were until the next fault
    // rebuilds them.
    if (level == NO_FAULT_LEVEL) {
        hideAll();
        return;
    }

    // chooseButtons reads the level and code just stored, so it must run after the assignments
    // above.
    chooseButtons();
    bool const buttons = areButtonsVisible();
    m_separator->setVisible(buttons);
    // The label is 43 pixels high above the buttons and 57 when there are none, which fills to y
    // 62.
    m_message_label->setRect(buttons ? LABEL_RECT_WITH_BUTTONS : LABEL_RECT_WITHOUT_BUTTONS);
    m_message_label->setText(messageFor(code, text, parameters));
    // Focusing the label overrides the button focus that chooseButtons just set; for short texts
    // the chosen button keeps it.
    if (m_message_label->getTextTotalHeight() > m_message_label->getHeight()) {
        // The knob scrolls the text before it reaches the buttons.
        focusWidget(m_message_label, 0);
    }
    show();
}

// Branches are checked in priority order. For example, HOTCARTS_NOT_CALIBRATED during the
// pre-print CHECK step gets IGNORE/ABORT, not CALIBRATE. Levels 0 to 3 get no buttons and no
// focus.
void MessageScreen::chooseButtons()
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    // A label focused for an earlier, longer text must not keep the focus.
    unfocusWidget();
    // Buttons left from the previous fault are hidden before any are shown again.
    hideButtons();
    // Shows a left/right pair and moves the focus to the given button when one is passed.
    auto pair = [this](GuiButton* left, GuiButton* right, GuiButton* focused) {
        left->setVisible(true);
        right->setVisible(true);
        if (focused != nullptr) {
            focusWidget(focused, -1);
        }
    };
    // Returns with every button hidden and nothing focused, so the knob has nothing to press.
    if (m_error_level <= HIGHEST_LEVEL_WITHOUT_BUTTONS) {
        return;
    }
    // During the pre-print check the user either continues past the fault with IGNORE or aborts
    // the print.
    if (printer->isProcedureActive(PRE_PRINT_PROCEDURE) &&
        printer->getCurrentStep(PRE_PRINT_PROCEDURE) == PRE_PRINT_CHECK_STEP) {
        pair(m_ignore_button, m_abort_button, m_ignore_button);
    } else if (m_error_code == static_cast<int>(Code::HOTCARTS_NOT_CALIBRATED)) {
        pair(m_ignore_button, m_calibrate_button, m_calibrate_button);
    } else if (printer->getProperty("job_state").getString() == "paused" &&
               printer->isProcedureActive(CHANGE_MATERIAL_PROCEDURE)) {
        pair(m_ignore_button, m_return_button, m_return_button);
    } else if (m_error_level == FIRMWARE_LEVEL &&
               m_error_code == static_cast<int>(Code::NEW_FIRMWARE_AVAILABLE)) {
        // An accidental press must not start an update: IGNORE has the focus.
        pair(m_ignore_button, m_install_button, m_ignore_button);
    } else {
        // Any other fault above level 3 gets the single full-width CONTINUE.
        m_continue_button->setVisible(true);
        focusWidget(m_continue_button, -1);
    }
}

// From level 5 up, code 0 shows only the service's text. A code outside the table shows a generic
// text followed by the service's text. At lower levels, code 0 shows the table text followed by
// the service's text. Any other table code shows its formatted text, plus the service's text in
// developer mode. For example, code MISSING_HOTCART with display_hotend_nr 2 gives "Missing
// Hotcart in print head slot 2. Please insert a Hotcart."
UnicodeString MessageScreen::messageFor(int code, std::string const& text,
                                        std::map<std::string, Variant> const& parameters) const
{
    UnicodeString const serviceText(text);
    if (m_error_level >= LOWEST_LEVEL_WITH_OWN_TEXT && code == static_cast<int>(Code::UNSPECIFIED_ERROR)) {
        return serviceText;
    }
    if (!isTableCode(code)) {
        return getTranslation("@info",
                              "An unspecified (internal) error has occurred. Internal message follows") +
               ": " + serviceText;
    }
    // The isTableCode test and the size check in initializeFaultLocalizations leave a row for each
    // code that reaches this line; at() throws otherwise.
    UnicodeString const message = m_fault_localizations.at(static_cast<Code>(code)).formatMap(parameters);
    if (code == static_cast<int>(Code::UNSPECIFIED_ERROR)) {
        return message + ", " + getTranslation("@info", "internal message follows") + ": " + serviceText;
    }
    if (DBusSystem::getInstance()->isDeveloperModeActive()) {
        return message + "\n-devMode-\n" + getTranslation("@info", "internal message follows") + ":\n" +
               serviceText;
    }
    return message;
}

// Level and code are left as they were. A report equal to the last fault that arrives while this
// text is visible is dropped as a repeat, and the reboot text stays.
void MessageScreen::onReboot()
{
    unfocusWidget();
    hideButtons();
    m_separator->setVisible(false);
    m_message_label->setRect(LABEL_RECT_WITHOUT_BUTTONS);
    m_message_label->setText(getTranslation("@info", "Rebooting printer"));
    show();
}

// Sends back the level and code on display. The screen stays up until the service answers with a
// new report, "no fault" included.
void MessageScreen::clearFault()
{
    DBusPrinter::getInstance()->clearError(m_error_level, m_error_code);
}
