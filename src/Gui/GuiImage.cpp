/*
 * Builds one-byte-per-pixel images, either filled at a given size or read from a PNG through
 * libpng. load checks the signature itself, then hands the open file to readPng, which runs every
 * libpng call that can long-jump on error behind one setjmp and leaves its results in a PngReading
 * owned by load. Only when readPng completes are the size and pixels moved into the image;
 * otherwise the image keeps what it had.
 */
#include "Gui/GuiImage.h"

#include "Platform.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include <png.h>

namespace {

// Length of the PNG signature that load reads before libpng takes over the file.
constexpr std::size_t SIGNATURE_SIZE = 8;

// Everything that reading a PNG changes. It lives outside the frame that calls
// setjmp, so a libpng error that jumps back leaves it in a defined state.
struct PngReading
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rowData;
    std::vector<png_bytep> rows;
    std::unique_ptr<unsigned char[]> pixels;
};

// The libpng calls that may end in an error jump. Returns false after such an
// error; libpng has then printed what went wrong.
bool readPng(FILE* file, PngReading* reading)
{
    // Nonzero when png_error or a libpng failure jumps back here; load then destroys the structs.
    if (setjmp(png_jmpbuf(reading->png))) {
        return false;
    }
    png_init_io(reading->png, file);
    // load has already consumed the signature, so libpng must start reading after it.
    png_set_sig_bytes(reading->png, static_cast<int>(SIGNATURE_SIZE));
    // Makes png_read_info raise an error for a side above MAXIMUM_SIDE instead of allocating.
    png_set_user_limits(reading->png, GuiImage::MAXIMUM_SIDE, GuiImage::MAXIMUM_SIDE);
    png_read_info(reading->png, reading->info);

    // A pixel's first byte is its value; that only holds for 8-bit channels
    // without a palette.
    if (png_get_bit_depth(reading->png, reading->info) != 8 ||
        png_get_color_type(reading->png, reading->info) == PNG_COLOR_TYPE_PALETTE) {
        png_error(reading->png, "not an 8-bit greyscale or RGB image");
    }
    // Lets png_read_image merge interlace passes; png_read_update_info then makes the row size
    // reflect that.
    png_set_interlace_handling(reading->png);
    png_read_update_info(reading->png, reading->info);

    reading->width = static_cast<int>(png_get_image_width(reading->png, reading->info));
    reading->height = static_cast<int>(png_get_image_height(reading->png, reading->info));
    std::size_t const rowBytes = png_get_rowbytes(reading->png, reading->info);
    reading->rowData.resize(rowBytes * static_cast<std::size_t>(reading->height));
    reading->rows.resize(static_cast<std::size_t>(reading->height));
    for (std::size_t row = 0; row < reading->rows.size(); ++row) {
        reading->rows[row] = reading->rowData.data() + row * rowBytes;
    }
    png_read_image(reading->png, reading->rows.data());

    std::size_t const width = static_cast<std::size_t>(reading->width);
    // Grey gives 1 byte per pixel, grey with alpha 2, RGB 3, RGBA 4; an RGB image 10 wide has 30
    // row bytes, so column 4 takes byte 12, its first channel.
    std::size_t const bytesPerPixel = rowBytes / width;
    reading->pixels = std::make_unique<unsigned char[]>(width * reading->rows.size());
    for (std::size_t row = 0; row < reading->rows.size(); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            reading->pixels[row * width + column] = reading->rows[row][column * bytesPerPixel];
        }
    }
    return true;
}

} // namespace

GuiImage::GuiImage(int width, int height, unsigned char fill)
{
    reshape(width, height);
    // A size below 1 leaves no buffer, so there is nothing to fill.
    if (m_buffer) {
        std::memset(m_buffer.get(), fill,
                    static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    }
}

// Starting as one pixel of value 0 means a failed load leaves a transparent pixel rather than no
// image.
GuiImage::GuiImage(std::string const& name) : GuiImage(1, 1, 0)
{
    load(RESOURCE_DIRECTORY + name);
}

GuiImage::~GuiImage() = default;

void GuiImage::reshape(int width, int height)
{
    // E.g. reshape(-3, 5) gives a 0 by 5 image with a null buffer.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // The old pixels are freed first; the new array is left uninitialized.
    m_buffer.reset();
    if (m_width > 0 && m_height > 0) {
        m_buffer.reset(
            new unsigned char[static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)]);
    }
}

void GuiImage::load(std::string const& path)
{
    FILE* file = std::fopen(Platform::hostPath(path).c_str(), "rb");
    if (file == nullptr) {
        std::cerr << "Failed to open '" << path << "' for reading" << std::endl;
        return;
    }
    unsigned char signature[SIGNATURE_SIZE];
    // A file shorter than the signature fails here just like a non-PNG one.
    if (std::fread(signature, 1, SIGNATURE_SIZE, file) != SIGNATURE_SIZE ||
        png_sig_cmp(signature, 0, SIGNATURE_SIZE) != 0) {
        std::cerr << "Header check failed for '" << path << "'" << std::endl;
        std::fclose(file);
        return;
    }

    PngReading reading;
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (reading.png != nullptr) {
        // The info struct is only created when the read struct exists; a null one makes the load
        // fail.
        reading.info = png_create_info_struct(reading.png);
    }
    // Short-circuit: readPng runs only when both structs exist.
    bool const complete = reading.info != nullptr && readPng(file, &reading);
    // Structs and file are released on both outcomes before the result is checked.
    png_destroy_read_struct(&reading.png, &reading.info, nullptr);
    std::fclose(file);
    if (!complete) {
        // The image stays the transparent pixel rather than a half-read picture.
        std::cerr << "Error reading png '" << path << "'" << std::endl;
        return;
    }
    // Reached only after a complete read, so a failure never leaves a half-set size.
    m_width = reading.width;
    m_height = reading.height;
    m_buffer = std::move(reading.pixels);
}
