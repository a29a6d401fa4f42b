/*
 * Reads printer, slot, bed, NFC and network state through the D-Bus proxies and turns it into
 * short texts and progress values for the menus. A single instance, created on first use and never
 * released, holds the format strings and name tables, which are translated once when it is built.
 * Per-slot getters read the slot's properties through slotProperty. Warm-up progress comes from a
 * heating procedure's metadata when it reports one; otherwise it is derived from temperatures
 * through calculateProgress. Each network getter has an overload that formats a value the caller
 * already has.
 */
#include "MetaDataHelper.h"

#include "DBus/DBusMaterial.h"
#include "DBus/DBusNetwork.h"
#include "DBus/DBusNfc.h"
#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHead.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Translation.h"
#include "Variant.h"

namespace {

// Metadata younger than this is served from the printer proxy's cache.
constexpr std::uint64_t METADATA_MAX_AGE_MS = 500;
// The job source may be read from metadata up to a second old, twice the age allowed elsewhere.
constexpr std::uint64_t JOB_SOURCE_MAX_AGE_MS = 1000;

using Values = std::map<std::string, Variant>;

// The slot is the 0-based index passed to the proxy; texts shown to the user use slot + 1.
Variant slotProperty(int slot, char const* name)
{
    return DBusPrinterHeadSlot::getInstance(slot)->getProperty(name);
}

// The heating procedure's "progress" while it reports one, otherwise the
// current temperature's share of the target.
float warmUpProgress(char const* procedure, DBusObjectWithProperties* heater)
{
    // Served from the proxy's cache when the procedure's metadata is at most 500 ms old.
    DBusPrinter::MetaData const& metadata =
        DBusPrinter::getInstance()->getMetaData(procedure, METADATA_MAX_AGE_MS);
    auto const progress = metadata.find("progress");
    if (progress != metadata.end()) {
        return static_cast<float>(progress->second.getDouble());
    }
    double const current = heater->getProperty("current_temperature").getDouble();
    double const target = heater->getProperty("target_temperature").getDouble();
    // Maps 0..target onto 0..1. For example, 100 of a 200 target gives 0.5. A target below 1 gives
    // 0, and a current value above the target gives more than 1.
    return static_cast<float>(MetaDataHelper::calculateProgress(current, 0, target, 0, 1));
}

} // namespace

MetaDataHelper* MetaDataHelper::getInstance()
{
    // Built on the first call; later calls return the same pointer, and it is never deleted.
    static MetaDataHelper* const instance = new MetaDataHelper();
    return instance;
}

// The temperature and material-without-length formats are not translated; all other texts are
// fixed in the language active when this runs.
MetaDataHelper::MetaDataHelper()
    : m_temperature_format("{temperature}{degreeC}"),
      m_empty_slot_text(getTranslation("@info:status", "Empty slot")),
      m_cartridge_type_format(getTranslation("@info:status", "Type: {identifier}")),
      m_no_material_text(getTranslation("@info:status", "No material")),
      m_material_format("{material} ({color})"),
      m_material_length_format(getTranslation("@info:status", "{material} ({color}) {length_remaining} m")),
      m_job_sources{{"USB", getTranslation("@info", "USB Drive.")},
                    {"CALIBRATION_MENU", getTranslation("@info", "System.")}},
      m_buildplate_names{{"glass", getTranslation("@info:buildplate", "Glass")},
                         {"aluminum", getTranslation("@info:buildplate", "Aluminum")}}
{}

// For example, 215 gives "215°C".
UnicodeString MetaDataHelper::formatTemperature(int temperature) const
{
    return m_temperature_format.formatMap(
        Values{{"temperature", Variant(temperature)}, {"degreeC", Variant("\u00B0C")}});
}

bool MetaDataHelper::isNozzlePresent(int slot) const
{
    return slotProperty(slot, "is_present").getInt() != 0;
}

UnicodeString MetaDataHelper::getNozzleData(int slot) const
{
    // The hotend_nr passed is 1-based, so slot 0 is given as 1.
    if (!isNozzlePresent(slot)) {
        return m_empty_slot_text.formatMap(Values{{"hotend_nr", Variant(slot + 1)}});
    }
    std::string const identifier =
        DBusPrinter::getInstance()->getHotendCartridgeProperty(slot, "hotend_cartridge_id").getString();
    return m_cartridge_type_format.formatMap(Values{{"identifier", Variant(identifier)}});
}

int MetaDataHelper::getNozzleTemperature(int slot) const
{
    return slotProperty(slot, "current_temperature").getInt();
}

UnicodeString MetaDataHelper::getNozzleTemperatureData(int slot) const
{
    // For example, 205 current and 210 target give "205°C / 210°C", with spaces around the slash,
    // unlike the bed text.
    return UnicodeString("{current_temperature} / {target_temperature}")
        .formatMap(std::map<UnicodeString, UnicodeString>{
            {"current_temperature", formatTemperature(slotProperty(slot, "current_temperature").getInt())},
            {"target_temperature", formatTemperature(slotProperty(slot, "target_temperature").getInt())},
        });
}

float MetaDataHelper::getNozzleTemperatureProgressData(int slot) const
{
    return warmUpProgress(HOTEND_HEATING_PROCEDURE, DBusPrinterHeadSlot::getInstance(slot));
}

UnicodeString MetaDataHelper::getMaterialData(int slot) const
{
    // An empty GUID means nothing is loaded, and the catalogue is not asked.
    std::string const guid = slotProperty(slot, "material_guid").getString();
    if (guid.empty()) {
        return m_no_material_text;
    }
    MaterialProfile const profile = DBusMaterial::getInstance()->getMaterialProfile(guid);
    // The catalogue names no material it does not know; " ()" would tell nothing.
    if (profile.material.empty()) {
        return getTranslation("@info:status", "Unknown");
    }
    // The first figure is what is left on the spool, in millimetres; 0 or
    // less means it is not known.
    double const remaining = DBusNfc::getInstance()->getMaterialAmount(slot).first;
    Values values{{"material", Variant(profile.material)}, {"color", Variant(profile.color)}};
    if (remaining <= 0) {
        return m_material_format.formatMap(values);
    }
    // Millimetres become metres: 12500 passes 12.5 as length_remaining.
    values["length_remaining"] = Variant(remaining / 1000);
    return m_material_length_format.formatMap(values);
}

UnicodeString MetaDataHelper::percentage(double value)
{
    // The value is turned into an integer through Variant before the percent sign is added; for
    // example, 100.0 gives "100%".
    return UnicodeString("{current}%").formatMap(Values{{"current", Variant(Variant(value).getInt())}});
}

UnicodeString MetaDataHelper::getFanSpeedData() const
{
    return percentage(DBusPrinterHead::getInstance()->getProperty("cooling_fan_speed").getDouble());
}

int MetaDataHelper::getBedTemperature() const
{
    return DBusPrinterBed::getInstance()->getProperty("current_temperature").getInt();
}

UnicodeString MetaDataHelper::getBedTemperatureData(int target) const
{
    DBusPrinterBed* bed = DBusPrinterBed::getInstance();
    // -1 means the caller has no target of its own, so the bed's current target is used. For
    // example, current 60 and target 110 give "60°C/110°C".
    if (target == -1) {
        target = bed->getProperty("target_temperature").getInt();
    }
    return formatTemperature(bed->getProperty("current_temperature").getInt()) + "/" +
           formatTemperature(target);
}

float MetaDataHelper::getBedTemperatureProgressData() const
{
    return warmUpProgress(BED_HEATING_PROCEDURE, DBusPrinterBed::getInstance());
}

UnicodeString MetaDataHelper::getPrintSpeedData() const
{
    return percentage(DBusPrinter::getInstance()->getProperty("movement_speed_modifier").getDouble());
}

UnicodeString MetaDataHelper::getMaterialFlowData() const
{
    return percentage(DBusPrinter::getInstance()->getProperty("extrusion_amount_modifier").getDouble());
}

UnicodeString MetaDataHelper::getFlowSensorEnabled(int slot) const
{
    return slotProperty(slot, "enable_flow_errors").getInt() != 0
               ? getTranslation("@info:tooltip", "Enabled")
               : getTranslation("@info:tooltip", "Disabled");
}

UnicodeString MetaDataHelper::getJobName() const
{
    // The metadata map is copied here, whereas warmUpProgress keeps only a reference.
    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(PRINT_PROCEDURE, METADATA_MAX_AGE_MS);
    auto const name = metadata.find("jobname");
    return name == metadata.end() ? UnicodeString() : UnicodeString(name->second.getString());
}

UnicodeString MetaDataHelper::getJobSource() const
{
    DBusPrinter::MetaData const metadata =
        DBusPrinter::getInstance()->getMetaData(PRINT_PROCEDURE, JOB_SOURCE_MAX_AGE_MS);
    auto const origin = metadata.find("origin");
    if (origin == metadata.end()) {
        return getTranslation("@info:status", "Unknown");
    }
    std::string const key = origin->second.getString();
    // Jobs from the web API show the sending user and application instead of a fixed source name.
    if (key == "WEB_API") {
        // Falls back to the translated default when the key is missing or its value is not a
        // string.
        auto text = [&metadata](char const* name, TranslatableText const& fallback) {
            auto const found = metadata.find(name);
            return found != metadata.end() && found->second.isString()
                       ? UnicodeString(found->second.getString())
                       : getTranslation(fallback);
        };
        return getTranslation("@info:status", "{user} - {application}")
            .formatMap(std::map<UnicodeString, UnicodeString>{
                {"user", text("origin_user", translatable("@info:status", "Anonymous"))},
                {"application", text("origin_application", translatable("@info:status", "Unknown"))},
            });
    }
    // Only USB and CALIBRATION_MENU have names; any other origin shows "Unknown".
    auto const source = m_job_sources.find(key);
    return source != m_job_sources.end() ? source->second : getTranslation("@info:status", "Unknown");
}

UnicodeString MetaDataHelper::getBuildplateName(std::string const& key) const
{
    auto const name = m_buildplate_names.find(key);
    // Keys without a translated name are shown capitalized rather than hidden.
    return name != m_buildplate_names.end() ? name->second : UnicodeString(key).capitalize();
}

UnicodeString MetaDataHelper::getNetworkIpAddressData() const
{
    return getNetworkIpAddressData(DBusNetwork::getInstance()->getIPv4());
}

// An empty address means no connection; any other value is shown as it is.
UnicodeString MetaDataHelper::getNetworkIpAddressData(std::string const& address) const
{
    return address.empty() ? getTranslation("@info:tooltip", "Not connected") : UnicodeString(address);
}

UnicodeString MetaDataHelper::getNetworkNameData() const
{
    return getNetworkNameData(DBusNetwork::getInstance()->getNetworkName());
}

UnicodeString MetaDataHelper::getNetworkNameData(std::string const& name) const
{
    return name.empty() ? getTranslation("@info:tooltip", "Not connected") : UnicodeString(name);
}

UnicodeString MetaDataHelper::getNetworkConnectionType() const
{
    return getNetworkConnectionType(DBusNetwork::getInstance()->getMode());
}

UnicodeString MetaDataHelper::getNetworkConnectionType(DBusNetwork::Mode mode) const
{
    // Modes other than the three listed, including any added later, show "Unknown".
    switch (mode) {
    case DBusNetwork::Mode::CABLE:
        return getTranslation("@info:status", "Cable");
    case DBusNetwork::Mode::WIRELESS:
        return getTranslation("@info:status", "Wireless");
    case DBusNetwork::Mode::HOTSPOT:
        return getTranslation("@info:status", "Hotspot");
    default:
        return getTranslation("@info:status", "Unknown");
    }
}

// Linear map of value from inMin..inMax onto outMin..outMax, without clamping. For example, 150 in
// 100..200 onto 0..1 gives 0.5, and 250 gives 1.5. A NaN range also fails both comparisons below
// and returns outMin.
double MetaDataHelper::calculateProgress(double value, double inMin, double inMax, double outMin,
                                         double outMax)
{
    double const range = inMax - inMin;
    // Truncating a range narrower than 1 gives 0: no meaningful progress.
    if (!(range >= 1 || range <= -1)) {
        return outMin;
    }
    return outMin + (outMax - outMin) * (value - inMin) / range;
}
