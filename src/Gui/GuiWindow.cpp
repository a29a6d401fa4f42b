/*
 * Runs the display: each update() acts on focus changes between screens, lets the focused screen
 * update and draw into a byte-per-pixel canvas, adds the overlays, packs the canvas to one bit per
 * pixel and copies it into the memory-mapped framebuffer. Knob events reach the focused screen
 * through handleRotate and handlePress, which also reset the idle count that sets the backlight.
 * Every drawing call is limited to m_clip, which pushClip and popClip save and restore as a stack.
 */
#include "GuiWindow.h"

#include "Check.h"
#include "Gui/GuiImage.h"
#include "Gui/GuiScreen.h"
#include "InputSystem.h"
#include "Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reports an unusable framebuffer and ends the process; exit(-1) gives the status 255 a caller
// sees.
[[noreturn]] void failFrameBuffer(std::string const& path, char const* problem)
{
    std::cerr << "frame_buffer_device '" << path << "' " << problem
              << ". Please set correct FRAME_BUFFER_DEVICE environment variable" << std::endl;
    std::exit(-1);
}

} // namespace

GuiWindow* GuiWindow::getInstance()
{
    // The function-local static builds the window on the first call only.
    static GuiWindow* const instance = new GuiWindow();
    return instance;
}

GuiWindow::GuiWindow() : m_root_screen(std::make_unique<GuiScreen>())
{
    m_clippings.reserve(8);
    m_root_screen->show();
    clear();
    openFrameBuffer();
    // The knob handlers come last; until the first update() sets an active screen they only reset
    // the idle count.
    InputSystem* input = InputSystem::getInstance();
    input->attachRotateEvent([this](int steps) { handleRotate(steps); });
    input->attachPressEvent([this] { handlePress(); });
}

void GuiWindow::openFrameBuffer()
{
    std::string path;
    if (char const* variable = std::getenv(FRAME_BUFFER_VARIABLE)) {
        path = variable;
    } else {
        path = DEFAULT_FRAME_BUFFER_DEVICE;
        std::cerr << "Environment variable FRAME_BUFFER_DEVICE was not set. Defaulting to " << path
                  << std::endl;
    }

    struct stat status
    {};
    if (stat(path.c_str(), &status) != 0) {
        failFrameBuffer(path, "does not exist");
    }
    // Writing to a page of a mapped file beyond its end kills the process, so
    // a plain file must be as large as the mapping.
    if (S_ISREG(status.st_mode) && status.st_size < MAPPING_SIZE) {
        failFrameBuffer(path, "is smaller than the 8192 bytes of a frame buffer");
    }
    m_surface_handle = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_surface_handle < 0) {
        failFrameBuffer(path, "cannot be opened for writing");
    }
    // MAP_SHARED makes each write to the mapping reach the device rather than a private copy.
    void* mapping = mmap(nullptr, MAPPING_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, m_surface_handle, 0);
    if (mapping == MAP_FAILED) {
        failFrameBuffer(path, "cannot be mapped");
    }
    m_surface_buffer = static_cast<unsigned char*>(mapping);
}

void GuiWindow::update()
{
    // Counts every frame; handleRotate and handlePress set it back to 0, and updateBrightnessLevel
    // caps it.
    ++m_idle_frames;
    updateBrightnessLevel();

    GuiScreen* const focus = m_root_screen->getFocus();
    // Focus changes are acted on once per frame: the old screen loses the focus before the new one
    // gains it, and the source tells the new screen whether focus->isChild() holds for the screen
    // that had it.
    if (focus != m_active_screen) {
        GuiScreen::FocusSource const source =
            focus->isChild(m_active_screen) ? GuiScreen::FROM_CHILD : GuiScreen::OTHER;
        if (m_active_screen != nullptr) {
            m_active_screen->onFocusLost();
        }
        m_active_screen = focus;
        // A counting screen adds one page each time it takes the focus, a return to it included.
        if (m_active_screen->countScreenTowardsWelcomeSetupProgress()) {
            ++m_welcome_setup_page_counter;
        }
        m_active_screen->onFocusGained(source);
    }
    m_active_screen->onUpdate();

    clear();
    // Regions left over by earlier code are discarded, and the clip they
    // saved comes back, so that the frame is not drawn inside a stale region.
    while (!m_clippings.empty()) {
        std::cerr << "Popping clipping region: " << m_clippings.back() << std::endl;
        m_clip = m_clippings.back();
        m_clippings.pop_back();
    }
    m_active_screen->draw();
    DISPLAY_CHECK(m_clippings.size() == 0);

    if (m_activity_indicator) {
        drawActivityIndicator();
    }
    if (m_welcome_setup_page_count) {
        drawWelcomeSetupPageCount();
    }
    flush();
}

void GuiWindow::flush()
{
    packCanvas(m_canvas.data(), m_frame.data());
    // m_frame_written makes the first frame be written even when it equals the all-zero
    // m_written_frame.
    if (m_frame_written && m_frame == m_written_frame) {
        return;
    }
    std::memcpy(m_surface_buffer, m_frame.data(), m_frame.size());
    m_written_frame = m_frame;
    m_frame_written = true;
}

void GuiWindow::handleRotate(int steps)
{
    // Any knob input restarts the idle count, so the next update() sets full brightness.
    m_idle_frames = 0;
    if (m_active_screen != nullptr) {
        m_active_screen->buttonRotate(steps);
    }
}

void GuiWindow::handlePress()
{
    m_idle_frames = 0;
    if (m_active_screen != nullptr) {
        m_active_screen->buttonClick();
    }
}

void GuiWindow::drawActivityIndicator()
{
    // Clears a 2 x 16 strip at columns 126 and 127, then lights row phase / 4; the phase runs
    // 0..63, so each row stays lit for 4 frames, e.g. phase 37 lights row 9.
    for (int row = 0; row < 16; ++row) {
        drawPixel(126, row, 0);
        drawPixel(127, row, 0);
    }
    drawPixel(126, m_activity_indicator_phase / 4, 255);
    drawPixel(127, m_activity_indicator_phase / 4, 255);
    m_activity_indicator_phase = (m_activity_indicator_phase + 1) % 64;
}

void GuiWindow::drawWelcomeSetupPageCount()
{
    if (m_welcome_setup_page_total > 0) {
        // The bar runs along row 3 from x 1 to counter * width / total, e.g. 2 of 4 pages ends at
        // x 64; multiplying first keeps this from rounding to 0, and a counter above the total
        // reaches past the display, where drawPixel drops the pixels.
        drawLine(1, 3,
                 m_welcome_setup_page_counter * ThemeConstants::DISPLAY_WIDTH / m_welcome_setup_page_total, 3,
                 255);
    }
}

void GuiWindow::enableWelcomeSetupPageCount(int total)
{
    m_welcome_setup_page_total = total;
    m_welcome_setup_page_count = true;
}

void GuiWindow::restartWelcomeSetupPageCount(int total)
{
    m_welcome_setup_page_counter = 0;
    enableWelcomeSetupPageCount(total);
}

void GuiWindow::packCanvas(unsigned char const* source, unsigned char* frame)
{
    for (int row = 0; row < ThemeConstants::DISPLAY_HEIGHT; ++row) {
        unsigned char const* pixels = source + row * ThemeConstants::DISPLAY_WIDTH;
        unsigned char* bytes = frame + row * FRAME_ROW_BYTES;
        for (int k = 0; k < FRAME_ROW_BYTES; ++k) {
            // Without branches: the pixels' values are as good as random.
            unsigned int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Pixel k*8+bit lands in bit 'bit', so the leftmost of each 8 pixels is the lowest
                // bit: with only the third pixel lit the byte is 0x04. A value of exactly 128
                // stays dark.
                byte |= static_cast<unsigned int>(pixels[k * 8 + bit] > 128) << bit;
            }
            bytes[k] = static_cast<unsigned char>(byte);
        }
    }
}

void GuiWindow::drawPixel(int x, int y, unsigned char colour)
{
    // The clip always lies on the display, since Rectangle clamps to it, so this test also keeps
    // the index inside the canvas.
    if (m_clip.contains(Point{x, y})) {
        m_canvas[static_cast<std::size_t>(y * ThemeConstants::DISPLAY_WIDTH + x)] = colour;
    }
}

void GuiWindow::drawPixel(Point const& point, unsigned char colour)
{
    drawPixel(point.x, point.y, colour);
}

void GuiWindow::drawRect(int x, int y, int w, int h, unsigned char colour)
{
    // Corners are drawn twice, which changes nothing; with w or h at 1 the opposite sides fall on
    // the same pixels.
    for (int i = 0; i < w; ++i) {
        drawPixel(x + i, y, colour);
        drawPixel(x + i, y + h - 1, colour);
    }
    for (int j = 0; j < h; ++j) {
        drawPixel(x, y + j, colour);
        drawPixel(x + w - 1, y + j, colour);
    }
}

void GuiWindow::drawRect(Rectangle const& rectangle, unsigned char colour)
{
    drawRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h, colour);
}

void GuiWindow::drawFilledRect(int x, int y, int w, int h, unsigned char colour)
{
    // Only the part inside the clip can change anything.
    int const left = std::max(x, m_clip.x);
    // Bounds come from the clip, which lies on the display; when the rectangle misses the clip,
    // right <= left or bottom <= top and the loops do not run.
    int const right = std::min(x + w, m_clip.x + m_clip.w);
    int const top = std::max(y, m_clip.y);
    int const bottom = std::min(y + h, m_clip.y + m_clip.h);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            m_canvas[static_cast<std::size_t>(row * ThemeConstants::DISPLAY_WIDTH + column)] = colour;
        }
    }
}

void GuiWindow::drawFilledRect(Rectangle const& rectangle, unsigned char colour)
{
    drawFilledRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h, colour);
}

void GuiWindow::drawLine(int x0, int y0, int x1, int y1, unsigned char colour)
{
    // A steep line swaps x and y so the loop steps along the longer axis and leaves no gaps;
    // plotting swaps them back.
    bool const steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int const dx = x1 - x0;
    int const dy = std::abs(y1 - y0);
    // The error term drops by dy each step and, once below 0, moves y one step and gains dx: from
    // (0,0) to (4,2) with dx 4, dy 2, error 2 the points are (0,0), (1,0), (2,1), (3,1), (4,2).
    int error = dx / 2;
    int const ystep = y0 < y1 ? 1 : -1;
    int y = y0;
    for (int x = x0; x <= x1; ++x) {
        if (steep) {
            drawPixel(y, x, colour);
        } else {
            drawPixel(x, y, colour);
        }
        error -= dy;
        if (error < 0) {
            y += ystep;
            error += dx;
        }
    }
}

void GuiWindow::drawLine(Point const& from, Point const& to, unsigned char colour)
{
    drawLine(from.x, from.y, to.x, to.y, colour);
}

void GuiWindow::drawImage(int x, int y, std::shared_ptr<GuiImage> const& image, unsigned char colour)
{
    if (image) {
        drawImage(x, y, *image, colour);
    }
}

void GuiWindow::drawImage(Point const& point, std::shared_ptr<GuiImage> const& image, unsigned char colour)
{
    drawImage(point.x, point.y, image, colour);
}

void GuiWindow::drawImage(int x, int y, GuiImage const& image, unsigned char colour)
{
    unsigned char const* pixels = image.getBuffer();
    if (pixels == nullptr) {
        return;
    }
    // Only the part inside the clip can change anything.
    int const firstColumn = std::max(0, m_clip.x - x);
    // Columns and rows of the image inside the clip: an image at x -5 starts at its column 5, and
    // one past the right edge ends where the clip does.
    int const endColumn = std::min(image.getWidth(), m_clip.x + m_clip.w - x);
    int const firstRow = std::max(0, m_clip.y - y);
    int const endRow = std::min(image.getHeight(), m_clip.y + m_clip.h - y);
    for (int row = firstRow; row < endRow; ++row) {
        unsigned char const* source = pixels + row * image.getWidth();
        // The canvas row, indexed by canvas column: an image that starts left
        // of the display must not point before the canvas.
        unsigned char* target =
            m_canvas.data() + static_cast<std::size_t>(y + row) * ThemeConstants::DISPLAY_WIDTH;
        // Without branches, so that the compiler can take many pixels at a
        // time: ink takes the colour, 1..128 paints dark, 0 keeps the canvas.
        for (int column = firstColumn; column < endColumn; ++column) {
            unsigned char const value = source[column];
            // Value 200 with colour 255 gives ink 255 and keep 0, so the pixel becomes 255; value
            // 50 gives 0 and 0, a dark pixel; value 0 keeps every bit of the canvas.
            unsigned char const ink = value > 128 ? colour : 0;
            unsigned char const keep = value == 0 ? 0xFF : 0;
            unsigned char& pixel = target[x + column];
            pixel = static_cast<unsigned char>((pixel & keep) | ink);
        }
    }
}

void GuiWindow::clear()
{
    m_canvas.fill(0);
}

void GuiWindow::pushClip(Rectangle const& region)
{
    // A region off the display fails assertValid before it becomes the clip; the current clip is
    // saved for popClip.
    region.assertValid();
    m_clippings.push_back(m_clip);
    m_clip = region;
}

void GuiWindow::popClip()
{
    // An unmatched pop logs and falls back to the whole display instead of failing.
    if (m_clippings.empty()) {
        std::cerr << "Trying to pop a non existing clipping region" << std::endl;
        m_clip = Rectangle(0, 0, ThemeConstants::DISPLAY_WIDTH, ThemeConstants::DISPLAY_HEIGHT);
        return;
    }
    m_clip = m_clippings.back();
    m_clippings.pop_back();
}

void GuiWindow::updateBrightnessLevel()
{
    // Holding the idle count at BACKLIGHT_OFF_FRAMES keeps it from growing without end; between
    // 300 and 600 frames the level falls linearly, e.g. 450 gives 200 * 150 / 300 = 100, and 600
    // gives 0.
    if (m_idle_frames > BACKLIGHT_OFF_FRAMES) {
        m_idle_frames = BACKLIGHT_OFF_FRAMES;
        setBrightness(0);
    } else if (m_idle_frames > FADE_START_FRAMES) {
        int const fadeFrames = BACKLIGHT_OFF_FRAMES - FADE_START_FRAMES;
        setBrightness(FULL_BRIGHTNESS * (BACKLIGHT_OFF_FRAMES - m_idle_frames) / fadeFrames);
    } else {
        setBrightness(FULL_BRIGHTNESS);
    }
}

void GuiWindow::setBrightness(int level)
{
    level = std::clamp(level, 0, 255);
    if (level == m_last_brightness) {
        return;
    }
    m_last_brightness = level;
    if (FILE* file = std::fopen(Platform::hostPath(BACKLIGHT_PATH).c_str(), "wt")) {
        std::fprintf(file, "%d", level);
        std::fclose(file);
    }
}
