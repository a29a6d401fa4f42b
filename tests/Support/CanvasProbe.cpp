/*
 * Reads the window's canvas, one byte per pixel in rows of DISPLAY_WIDTH, and reports lit pixels
 * as coordinates, or as '#' and '.' text along a row or column.
 */
#include "CanvasProbe.h"

#include "Gui/GuiWindow.h"

namespace CanvasProbe {

namespace {

bool isLit(int x, int y)
{
    // A byte above 128 is lit; the index is not checked, so x and y must lie inside the display.
    return GuiWindow::getInstance()->getCanvas()[y * ThemeConstants::DISPLAY_WIDTH + x] > 128;
}

} // namespace

std::vector<std::string> litPixels()
{
    std::vector<std::string> pixels;
    for (int y = 0; y < ThemeConstants::DISPLAY_HEIGHT; ++y) {
        for (int x = 0; x < ThemeConstants::DISPLAY_WIDTH; ++x) {
            if (isLit(x, y)) {
                pixels.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    return pixels;
}

std::string row(int y, int from, int to)
{
    std::string text;
    for (int x = from; x <= to; ++x) {
        text += isLit(x, y) ? '#' : '.';
    }
    return text;
}

std::string column(int x, int from, int to)
{
    std::string text;
    for (int y = from; y <= to; ++y) {
        text += isLit(x, y) ? '#' : '.';
    }
    return text;
}

} // namespace CanvasProbe
