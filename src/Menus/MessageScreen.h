#pragma once

#include "DBus/DBusPrinter.h"
#include "Gui/GuiScreen.h"
#include "Gui/Rectangle.h"
#include "UnicodeString.h"
#include "Variant.h"

#include <cstdint>
#include <map>
#include <string>

class GuiBottomSeparator;
class GuiButton;
class GuiLabel;

// The fault that the printer service currently reports, as a message for the
// user with the buttons that fit it, and the user's answer sent back. It
// covers every screen created after it. There is no queue: each report
// replaces the one shown, and "no fault" hides the screen. It also shows
// "Rebooting printer" when the system announces a reboot.
class MessageScreen : public GuiScreen
{
public:
    // Where the messages send the user for more help.
    static constexpr char const* SUPPORT_SITE = "support.tavir.example/faults";

    enum class FaultCode : int
    {
        UNSPECIFIED_ERROR = 0,
        HOTCART_MAX_TEMPERATURE,
        HOTCART_MIN_TEMPERATURE,
        BUILD_PLATE_MAX_TEMPERATURE,
        HOTCART_HEATER,
        Z_AXIS_STUCK,
        XY_AXIS_STUCK,
        PRINT_HEAD_COMMUNICATION,
        I2C_COMMUNICATION,
        SAFETY_CIRCUIT,
        PRINT_HEAD_SENSOR,
        MISSING_HOTCART,
        MOVE_OUTSIDE_VOLUME,
        MOTION_CONTROLLER,
        MATERIAL_RAN_OUT,
        UNKNOWN_BUILD_PLATE_LEVEL,
        ACTIVE_LEVELING_FAILED,
        LIFT_SWITCH_OFFSET,
        INCORRECT_PRINT_TEMPERATURE,
        INCORRECT_BUILD_PLATE_TEMPERATURE,
        NO_MATERIAL_LOADED,
        JOB_NOT_SUITABLE,
        JOB_NOT_SUITABLE_2,
        JOB_NOT_SUITABLE_3,
        NOZZLE_SIZE_MISMATCH,
        MATERIAL_MISMATCH,
        JOB_TOO_LARGE,
        JOB_NOT_SUITABLE_4,
        JOB_PROCESSING_ERROR,
        SAME_HOTCART_HEIGHTS,
        UNREALISTIC_HOTCART_HEIGHTS,
        HOTCART_INCOMPATIBLE_WITH_MATERIAL,
        MATERIAL_INCOMPATIBLE_WITH_HOTCART,
        HOTCART_NOT_FOR_MATERIAL,
        MOTION_CONTROLLER_UPDATE_FAILED,
        ACTIVE_LEVEL_SENSOR,
        UNRECOGNIZED_HOTCART,
        TOO_MANY_NEW_MATERIALS,
        MATERIAL_NOT_RECOMMENDED,
        HOTCARTS_NOT_CALIBRATED,
        BUILD_PLATE_WARM_UP_TOO_SLOW,
        HOTCART_WARM_UP_TOO_SLOW,
        NEW_FIRMWARE_AVAILABLE,
        CLEAN_AND_RETRY,
        QUICK_LEVELING_DATA_CORRUPT,
        FLOW_SENSOR,
        LAST_ERROR_CODE,
    };

    static constexpr std::uint8_t NO_FAULT_LEVEL = DBusPrinter::NO_FAULT;
    static constexpr Rectangle LABEL_RECT_WITH_BUTTONS{1, 5, 126, 43};
    static constexpr Rectangle LABEL_RECT_WITHOUT_BUTTONS{1, 5, 126, 57};

    explicit MessageScreen(GuiScreen* parent);

    // Fills the message of every fault code, in the user's language.
    void initializeFaultLocalizations();

    std::uint8_t getErrorLevel() const { return m_error_level; }
    int getErrorCode() const { return m_error_code; }

private:
    void onError(DBusPrinter::ErrorLevel level, int code, std::string const& text,
                 std::map<std::string, Variant> const& parameters);
    void onReboot();
    // The buttons that fit the fault, shown, and the focus placed.
    void chooseButtons();
    UnicodeString messageFor(int code, std::string const& text,
                             std::map<std::string, Variant> const& parameters) const;
    void clearFault();

    GuiLabel* m_message_label = nullptr;
    GuiBottomSeparator* m_separator = nullptr;
    GuiButton* m_continue_button = nullptr;
    GuiButton* m_abort_button = nullptr;
    GuiButton* m_ignore_button = nullptr;
    GuiButton* m_calibrate_button = nullptr;
    GuiButton* m_install_button = nullptr;
    GuiButton* m_return_button = nullptr;
    std::uint8_t m_error_level = NO_FAULT_LEVEL;
    int m_error_code = 0;
    std::map<FaultCode, UnicodeString> m_fault_localizations;
};
