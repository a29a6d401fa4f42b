#pragma once

#include "DBus/DBusNetwork.h"
#include "UnicodeString.h"

#include <map>
#include <string>

// The printer's live state as the short translated texts and numbers that
// status lines show: temperatures and warm-up progress, cartridges and
// materials, fan, speed and flow, the running job, build plates and the
// network. It keeps no printer state: every getter reads the proxies' caches
// or a procedure's metadata; only the templates are built once.
class MetaDataHelper
{
public:
    static constexpr char const* HOTEND_HEATING_PROCEDURE = "SET_HOTEND_TEMPERATURE_WAIT";
    static constexpr char const* BED_HEATING_PROCEDURE = "SET_BED_TEMPERATURE_WAIT";
    static constexpr char const* PRINT_PROCEDURE = "PRINT";

    static MetaDataHelper* getInstance();

    MetaDataHelper(MetaDataHelper const&) = delete;
    MetaDataHelper& operator=(MetaDataHelper const&) = delete;

    // "210°C".
    UnicodeString formatTemperature(int temperature) const;

    bool isNozzlePresent(int slot) const;
    UnicodeString getNozzleData(int slot) const;
    int getNozzleTemperature(int slot) const;
    UnicodeString getNozzleTemperatureData(int slot) const;
    // Warm-up progress from 0 to 1: the heating procedure's own figure while
    // it runs, otherwise the temperature's share of the target.
    float getNozzleTemperatureProgressData(int slot) const;
    UnicodeString getMaterialData(int slot) const;
    UnicodeString getFanSpeedData() const;

    int getBedTemperature() const;
    // The bed's temperature and a target; -1 takes the bed's own target.
    UnicodeString getBedTemperatureData(int target = -1) const;
    float getBedTemperatureProgressData() const;

    UnicodeString getPrintSpeedData() const;
    UnicodeString getMaterialFlowData() const;
    UnicodeString getFlowSensorEnabled(int slot) const;

    UnicodeString getJobName() const;
    UnicodeString getJobSource() const;
    UnicodeString getBuildplateName(std::string const& key) const;

    UnicodeString getNetworkIpAddressData() const;
    UnicodeString getNetworkNameData() const;
    UnicodeString getNetworkConnectionType() const;
    // The same texts from values a screen already read from the network service.
    UnicodeString getNetworkIpAddressData(std::string const& address) const;
    UnicodeString getNetworkNameData(std::string const& name) const;
    UnicodeString getNetworkConnectionType(DBusNetwork::Mode mode) const;

    // Maps value from [inMin, inMax] onto [outMin, outMax], without clamping;
    // a range narrower than 1 gives outMin.
    static double calculateProgress(double value, double inMin, double inMax, double outMin, double outMax);

private:
    MetaDataHelper();
    static UnicodeString percentage(double value);

    UnicodeString const m_temperature_format;
    UnicodeString const m_empty_slot_text;
    UnicodeString const m_cartridge_type_format;
    UnicodeString const m_no_material_text;
    UnicodeString const m_material_format;
    UnicodeString const m_material_length_format;
    std::map<std::string, UnicodeString> const m_job_sources;
    std::map<std::string, UnicodeString> const m_buildplate_names;
};
