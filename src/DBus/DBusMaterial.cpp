/*
 * Reads material profiles and filter keys from the material service. Each query is a blocking
 * call, some with a filter sent as a string-to-variant dictionary. readMaterials turns an array of
 * records, each an array of key-value entries, into profiles. getMaterialFilterKeys turns an array
 * of entries into a map of string lists. When readArray gives nothing, as after a failed call, the
 * results come back empty.
 */
#include "DBus/DBusMaterial.h"

#include "DBus/Call.h"
#include "DBus/Message.h"
#include "DBus/Proxy.h"

#include <cstdio>

DBusMaterial* DBusMaterial::getInstance()
{
    static DBusMaterial* instance = new DBusMaterial();
    return instance;
}

DBusMaterial::DBusMaterial() : m_proxy(std::make_unique<DBus::Proxy>(SERVICE, PATH, INTERFACE))
{}

std::vector<MaterialProfile> DBusMaterial::readMaterials(DBus::Call& call, char const* method)
{
    std::vector<MaterialProfile> materials;
    std::shared_ptr<DBus::Message> records = call.readArray();
    if (!records) {
        return materials;
    }
    while (records->hasArgument()) {
        std::shared_ptr<DBus::Message> fields = records->readArray();
        // A record that is not an array is skipped with iterNext, so the outer loop still moves
        // forward.
        if (!fields) {
            records->iterNext();
            continue;
        }
        // All four fields start as UNKNOWN_FIELD, so a key that the record leaves out stays marked
        // unknown instead of becoming empty.
        MaterialProfile& profile = materials.emplace_back(
            MaterialProfile{MaterialProfile::UNKNOWN_FIELD, MaterialProfile::UNKNOWN_FIELD,
                            MaterialProfile::UNKNOWN_FIELD, MaterialProfile::UNKNOWN_FIELD});
        while (std::shared_ptr<DBus::Message> field = fields->readDict()) {
            std::string const key = field->readString();
            std::string value = field->readString();
            if (key == "guid") {
                profile.guid = std::move(value);
            } else if (key == "brand") {
                profile.brand = std::move(value);
            } else if (key == "material") {
                profile.material = std::move(value);
            } else if (key == "color") {
                profile.color = std::move(value);
            } else {
                // Unknown keys are logged with the method name and otherwise ignored. A repeated
                // known key overwrites the earlier value.
                std::fprintf(stderr, "Unknown key in %s: %s\n", method, key.c_str());
            }
        }
    }
    return materials;
}

std::vector<MaterialProfile> DBusMaterial::getMaterials(Filter const& filter)
{
    auto call = m_proxy->createCall("getMaterials");
    call->param(filter);
    call->call();
    return readMaterials(*call, "getMaterials");
}

std::vector<MaterialProfile> DBusMaterial::getMaterialsForManualSelection()
{
    auto call = m_proxy->createCall("getMaterialsForManualSelection");
    call->call();
    return readMaterials(*call, "getMaterialsForManualSelection");
}

std::map<std::string, std::vector<std::string>> DBusMaterial::getMaterialFilterKeys(Filter const& filter)
{
    auto call = m_proxy->createCall("getMaterialFilterKeys");
    call->param(filter);
    call->call();
    std::map<std::string, std::vector<std::string>> keys;
    std::shared_ptr<DBus::Message> entries = call->readArray();
    if (!entries) {
        return keys;
    }
    while (std::shared_ptr<DBus::Message> entry = entries->readDict()) {
        // A key seen twice keeps only its last list, because the vector is cleared before it is
        // filled.
        std::vector<std::string>& values = keys[entry->readString()];
        values.clear();
        std::shared_ptr<DBus::Message> array = entry->readArray();
        if (!array) {
            continue;
        }
        // Values are read until readString returns an empty string.
        for (std::string value = array->readString(); !value.empty(); value = array->readString()) {
            values.push_back(std::move(value));
        }
    }
    return keys;
}

MaterialProfile DBusMaterial::getMaterialProfile(std::string const& guid)
{
    auto call = m_proxy->createCall("getMaterialNameFields");
    call->param(guid);
    call->call();
    MaterialProfile profile;
    // The guid comes from the argument, not the reply. The reply carries brand, material and color
    // in that order.
    profile.guid = guid;
    profile.brand = call->readString();
    profile.material = call->readString();
    profile.color = call->readString();
    return profile;
}
