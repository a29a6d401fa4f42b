/*
 * Builds the machine information text on each timed refresh: type, firmware version and hardware
 * ID blocks, then four blocks per hot end, all joined with newlines. Each block is a translated
 * template with one placeholder filled through formatMap. Text read from services passes through
 * UntrustedText::line with TEXT_LENGTH before it is shown.
 */
#include "Menus/MachineInfoScreen.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "DBus/DBusSystem.h"
#include "Menus/MetaDataHelper.h"
#include "Translation.h"
#include "UntrustedText.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Values = std::map<UnicodeString, UnicodeString>;

// Minutes of the service become seconds for the duration text; metres are
// counted in hundredths.
constexpr double SECONDS_PER_MINUTE = 60.0;
// The extruded amount is divided by this to give metres, so 1234 units shows as 12.34 with two
// decimals.
constexpr double MATERIAL_UNITS_PER_METRE = 100.0;
constexpr int TEXT_LENGTH = 64;

// Fills the one placeholder called name in the translated text with value, for example
// "Type:\n{machine_type_name}" with a type name.
UnicodeString block(TranslatableText const& text, char const* name, UnicodeString const& value)
{
    return getTranslation(text).formatMap(Values{{name, value}});
}

} // namespace

MachineInfoScreen::MachineInfoScreen(GuiScreen* parent)
    : RefreshedInfoScreen(parent, UnicodeString(), UnicodeString(), REFRESH_MS)
{
    setButtonText(UnicodeString("< ") + getTranslation("@action:button", "RETURN"));
}

void MachineInfoScreen::refresh()
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    DBusSystem* system = DBusSystem::getInstance();
    std::vector<UnicodeString> blocks{
        block(translatable("@info:status", "Type:\n{machine_type_name}"), "machine_type_name",
              UntrustedText::line(printer->getProperty("machine_type_name").getString(), TEXT_LENGTH)),
        block(translatable("@info:status", "Firmware version:\n{firmware_version}"), "firmware_version",
              UntrustedText::line(system->getVersion(), TEXT_LENGTH)),
    };
    // The type is shown alone when the revision is zero or below, and otherwise with a dash; type
    // 9051 with revision 2 gives "9051-2".
    auto const [type, revision] = system->getMachineBOM();
    UnicodeString hardware(type);
    if (revision > 0) {
        hardware += UnicodeString("-") + UnicodeString(revision);
    }
    blocks.push_back(block(translatable("@info:status", "Hardware type ID:\n{hardware_version}"),
                           "hardware_version", hardware));

    // A count beyond the slots that exist must not ask the service about them.
    int const hotends =
        std::clamp(printer->getProperty("hotend_count").getInt(), 0, DBusPrinterHeadSlot::SLOT_COUNT);
    for (int index = 0; index < hotends; ++index) {
        blocks.push_back(hotendBlocks(index));
    }
    setInfoText(UnicodeString("\n").join(blocks));
}

UnicodeString MachineInfoScreen::hotendBlocks(int index) const
{
    DBusPrinter* printer = DBusPrinter::getInstance();
    // The service reports time hot in minutes while formatTime takes seconds, so 90 minutes is
    // passed as 5400.
    double const minutesHot = printer->getHotendCartridgeProperty(index, "time_spend_hot").getDouble();
    double const extruded = printer->getHotendCartridgeProperty(index, "material_extruded").getDouble();
    int const maximum = printer->getHotendCartridgeProperty(index, "max_exp_temperature").getInt();
    // Hotcart numbers on screen start at 1, so index 0 is shown as Hotcart 1; the extruded amount
    // is narrowed to float only for display.
    std::vector<UnicodeString> const blocks{
        getTranslation("@info:status", "Hotcart {hotcart_number} serial:\n{hot_cart_serial}")
            .formatMap(Values{{"hotcart_number", UnicodeString(index + 1)},
                              {"hot_cart_serial",
                               UntrustedText::line(printer->getHotendCartridgeSerial(index), TEXT_LENGTH)}}),
        block(translatable("@info:status", "Time hot:\n{time_spend_hot}"), "time_spend_hot",
              formatTime(minutesHot * SECONDS_PER_MINUTE)),
        block(translatable("@info:status", "Material amount:\n{material_extruded}meter"), "material_extruded",
              UnicodeString(static_cast<float>(extruded / MATERIAL_UNITS_PER_METRE), 2)),
        block(translatable("@info:status", "Maximum temperature:\n{max_exp_temperature}"),
              "max_exp_temperature", MetaDataHelper::getInstance()->formatTemperature(maximum)),
    };
    return UnicodeString("\n").join(blocks);
}
