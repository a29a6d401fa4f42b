#pragma once

#include <string>

// One material of the catalogue, as UTF-8 texts.
struct MaterialProfile
{
    // Shown for a field that the catalogue leaves out.
    static constexpr char const* UNKNOWN_FIELD = "???";

    std::string guid;
    std::string brand;
    std::string material;
    std::string color;
};
