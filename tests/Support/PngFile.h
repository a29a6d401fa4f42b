#pragma once

#include <string>
#include <vector>

// Writes real PNG files with libpng for the image tests.
namespace PngFile {

struct Picture
{
    int width = 0;
    int height = 0;
    int colourType = 0; // PNG_COLOR_TYPE_...
    int bitDepth = 8;
    bool interlaced = false;
    // Row-major samples, as many bytes per pixel as the type and depth need.
    std::vector<unsigned char> samples;
    // For palette pictures: red, green, blue per entry.
    std::vector<unsigned char> palette;
};

// The bytes of a PNG file holding the picture.
std::string encode(Picture const& picture);

// An 8-bit greyscale picture one row high.
Picture greyRow(std::vector<unsigned char> const& values);

} // namespace PngFile
