#pragma once

#include "DBus/MaterialProfile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DBus {
class Call;
class Proxy;
} // namespace DBus

// The material service: the catalogue of printing materials and filtered
// queries over it. Nothing is cached; every query is a fresh call.
class DBusMaterial
{
public:
    static constexpr char const* SERVICE = "nl.orvane.material";
    static constexpr char const* PATH = "/nl/orvane/material";
    static constexpr char const* INTERFACE = "nl.orvane";

    using Filter = std::map<std::string, std::string>;

    static DBusMaterial* getInstance();

    // The materials that match every field of filter, in the service's
    // order; a field that a record leaves out reads "???".
    std::vector<MaterialProfile> getMaterials(Filter const& filter);
    std::vector<MaterialProfile> getMaterialsForManualSelection();
    // For each catalogue field, the values that remain possible under filter.
    std::map<std::string, std::vector<std::string>> getMaterialFilterKeys(Filter const& filter);
    // The profile of guid; empty texts when the service does not know it.
    MaterialProfile getMaterialProfile(std::string const& guid);

private:
    DBusMaterial();
    static std::vector<MaterialProfile> readMaterials(DBus::Call& call, char const* method);

    std::unique_ptr<DBus::Proxy> m_proxy;
};
