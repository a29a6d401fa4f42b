#pragma once

#include "Point.h"
#include "Rectangle.h"
#include "ThemeConstants.h"

#include <array>
#include <memory>
#include <vector>

class GuiImage;
class GuiScreen;

// The display: the root of the screen tree, a canvas of one byte per pixel
// (0 dark, 255 lit), the clipping used by all drawing, the backlight and the
// framebuffer that receives each frame. update() draws one whole frame.
class GuiWindow
{
public:
    static constexpr char const* FRAME_BUFFER_VARIABLE = "FRAME_BUFFER_DEVICE";
    static constexpr char const* DEFAULT_FRAME_BUFFER_DEVICE = "/dev/fb0";
    static constexpr char const* BACKLIGHT_PATH = "/sys/class/backlight/ssd1307fb0/brightness";
    static constexpr int CANVAS_SIZE = ThemeConstants::DISPLAY_WIDTH * ThemeConstants::DISPLAY_HEIGHT;
    // The panel takes 1 bit per pixel, least significant bit leftmost.
    static constexpr int FRAME_ROW_BYTES = ThemeConstants::DISPLAY_WIDTH / 8;
    static constexpr int FRAME_SIZE = FRAME_ROW_BYTES * ThemeConstants::DISPLAY_HEIGHT;
    static constexpr int MAPPING_SIZE = 8192;
    static constexpr int FULL_BRIGHTNESS = 200;
    // Frames without input before the backlight starts to fade, and until it is off.
    static constexpr int FADE_START_FRAMES = 300;
    static constexpr int BACKLIGHT_OFF_FRAMES = 600;

    // Creates the window on first use; a framebuffer that cannot be used ends
    // the process with status 255.
    static GuiWindow* getInstance();

    GuiWindow(GuiWindow const&) = delete;
    GuiWindow& operator=(GuiWindow const&) = delete;

    GuiScreen* getInitialScreen() const { return m_root_screen.get(); }
    GuiScreen* getActiveScreen() const { return m_active_screen; }
    // One frame: focus changes, the focused screen's update and drawing, the
    // overlays, the backlight and the copy to the framebuffer. The panel's
    // driver sends the whole frame to the panel after any write to the
    // mapping, so a frame equal to the one last written is not written again.
    void update();

    // What a knob turn or press does: wakes the backlight and hands the event
    // to the screen that has the focus.
    void handleRotate(int steps);
    void handlePress();

    void drawPixel(int x, int y, unsigned char colour);
    void drawPixel(Point const& point, unsigned char colour);
    void drawRect(int x, int y, int w, int h, unsigned char colour);
    void drawRect(Rectangle const& rectangle, unsigned char colour);
    void drawFilledRect(int x, int y, int w, int h, unsigned char colour);
    void drawFilledRect(Rectangle const& rectangle, unsigned char colour);
    void drawLine(int x0, int y0, int x1, int y1, unsigned char colour);
    void drawLine(Point const& from, Point const& to, unsigned char colour);
    // Draws an image with its top-left corner at (x, y): pixels above 128
    // take the colour, pixels 1..128 paint dark and 0 leaves the canvas as it
    // was. A null image draws nothing.
    void drawImage(int x, int y, std::shared_ptr<GuiImage> const& image, unsigned char colour);
    void drawImage(Point const& point, std::shared_ptr<GuiImage> const& image, unsigned char colour);
    void drawImage(int x, int y, GuiImage const& image, unsigned char colour);
    void clear();

    // Replaces (does not intersect) the clipping region until popClip().
    void pushClip(Rectangle const& region);
    void popClip();
    Rectangle const& getClip() const { return m_clip; }

    void enableActivityIndicator() { m_activity_indicator = true; }
    void disableActivityIndicator() { m_activity_indicator = false; }
    void enableWelcomeSetupPageCount(int total);
    // Enables the line from no page seen: the screens that took the focus
    // before the welcome setup started are not its pages.
    void restartWelcomeSetupPageCount(int total);
    void disableWelcomeSetupPageCount() { m_welcome_setup_page_count = false; }

    // Writes the backlight file when the level (clamped to 0..255) changes.
    void setBrightness(int level);
    void updateBrightnessLevel();

    unsigned char const* getCanvas() const { return m_canvas.data(); }
    // Packs a canvas into the panel's 1-bit format: FRAME_SIZE bytes, a pixel
    // lit when its byte is above 128.
    static void packCanvas(unsigned char const* canvas, unsigned char* frame);

private:
    GuiWindow();
    void openFrameBuffer();
    void drawActivityIndicator();
    void drawWelcomeSetupPageCount();
    // Packs the canvas and writes it to the framebuffer when it differs from
    // what the framebuffer holds.
    void flush();

    Rectangle m_clip{0, 0, ThemeConstants::DISPLAY_WIDTH, ThemeConstants::DISPLAY_HEIGHT};
    std::vector<Rectangle> m_clippings;
    bool m_activity_indicator = false;
    int m_activity_indicator_phase = 0;
    int m_welcome_setup_page_counter = 0;
    int m_welcome_setup_page_total = 0;
    bool m_welcome_setup_page_count = false;
    int m_last_brightness = 0;
    int m_idle_frames = 0;
    std::array<unsigned char, CANVAS_SIZE> m_canvas{};
    std::array<unsigned char, FRAME_SIZE> m_frame{};
    // What the mapping holds since the last write; nothing before the first.
    std::array<unsigned char, FRAME_SIZE> m_written_frame{};
    bool m_frame_written = false;
    std::unique_ptr<GuiScreen> m_root_screen;
    GuiScreen* m_active_screen = nullptr;
    int m_surface_handle = -1;
    unsigned char* m_surface_buffer = nullptr;
};
