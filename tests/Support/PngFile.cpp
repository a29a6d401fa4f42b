/*
 * Encodes a Picture into PNG bytes in memory with libpng, which the golden frames use for their
 * .actual.png files. encode() points one row pointer at each row of the picture's samples and
 * hands write() a Writing, whose append callback collects libpng's output. A libpng error jumps
 * back into write(), which returns false; encode() then frees the structures and throws.
 */
#include "PngFile.h"

#include <csetjmp>
#include <stdexcept>

#include <png.h>

namespace PngFile {

namespace {

struct Writing
{
    std::string bytes;
    // These pointers alias the picture's samples and hold no copy, so the picture must outlive the
    // encoding.
    std::vector<png_bytep> rows;
};

void append(png_structp png, png_bytep data, png_size_t length)
{
    auto* writing = static_cast<Writing*>(png_get_io_ptr(png));
    writing->bytes.append(reinterpret_cast<char const*>(data), length);
}

// There is nothing to flush, since every chunk libpng writes is already appended to the string.
void flush(png_structp)
{}

bool write(png_structp png, png_infop info, Picture const& picture, Writing* writing)
{
    // setjmp returns 0 when first called; it returns again, nonzero, when libpng's default error
    // handler jumps back after a failed call below.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, writing, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) {
        std::vector<png_color> colours;
        // Each three bytes make one RGB colour, and a trailing one or two bytes are ignored. For
        // example, 7 bytes give 2 colours.
        for (std::size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
            colours.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    }
    png_write_info(png, info);
    png_write_image(png, writing->rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string encode(Picture const& picture)
{
    Writing writing;
    // Every row has the same length: 12 samples at height 3 give 4 bytes per row.
    std::size_t const rowBytes = picture.samples.size() / static_cast<std::size_t>(picture.height);
    for (int row = 0; row < picture.height; ++row) {
        writing.rows.push_back(const_cast<png_bytep>(picture.samples.data()) +
                               static_cast<std::size_t>(row) * rowBytes);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool const written = write(png, info, picture, &writing);
    // The structures are freed on success and on failure alike, before the error is reported.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("cannot encode the test picture");
    }
    return writing.bytes;
}

Picture greyRow(std::vector<unsigned char> const& values)
{
    Picture picture;
    // A picture one row high with one grey sample per value; its remaining fields keep Picture's
    // defaults.
    picture.width = static_cast<int>(values.size());
    picture.height = 1;
    picture.colourType = PNG_COLOR_TYPE_GRAY;
    picture.samples = values;
    return picture;
}

} // namespace PngFile
