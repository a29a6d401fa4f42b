#pragma once

#include <memory>
#include <string>

// A picture of one byte per pixel, row-major. Drawn by the window: 0 is
// transparent, 1..128 paints dark and 129..255 paints the drawing colour.
// Also the base of glyphs and laid-out texts.
class GuiImage
{
public:
    // The folder that resource names are relative to.
    static constexpr char const* RESOURCE_DIRECTORY = "/usr/share/morvik/display/resources/";
    // Pictures larger than this are refused rather than allocated.
    static constexpr int MAXIMUM_SIDE = 4096;

    // An image of that size with every byte set to fill; a size below 1 gives
    // an image without buffer.
    GuiImage(int width, int height, unsigned char fill);
    // Loads an 8-bit PNG from the resource folder, taking the first channel of
    // each pixel. A file that is missing or cannot be read leaves a single
    // transparent pixel, after a message on standard error.
    explicit GuiImage(std::string const& name);
    GuiImage(GuiImage const&) = delete;
    GuiImage& operator=(GuiImage const&) = delete;
    virtual ~GuiImage();

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Null when the image has no pixels.
    unsigned char* getBuffer() { return m_buffer.get(); }
    unsigned char const* getBuffer() const { return m_buffer.get(); }
    // Replaces the buffer by one of the new size; its contents are undefined
    // until written. Negative sizes count as 0.
    void reshape(int width, int height);

protected:
    GuiImage() = default;

private:
    void load(std::string const& path);

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<unsigned char[]> m_buffer;
};
