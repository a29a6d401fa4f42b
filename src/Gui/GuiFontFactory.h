#pragma once

#include <map>
#include <string>

class GuiFont;

// The fonts of the program by nominal pixel size. Which files serve the sizes
// depends on the language the printer is set to when the program starts:
// Chinese and Japanese need the WenQuanYi fonts, everything else uses the
// misc fixed fonts. A language chosen later takes effect at the next start.
class GuiFontFactory
{
public:
    // The value is the nominal pixel height.
    enum Size
    {
        SIZE_6 = 6,
        SIZE_7 = 7,
        SIZE_8 = 8,
        SIZE_9 = 9,
        SIZE_10 = 10,
        SIZE_12 = 12,
        SIZE_13 = 13,
        SIZE_14 = 14,
        SIZE_15 = 15,
        SIZE_16 = 16,
        SIZE_18 = 18,
        SIZE_20 = 20,
        SIZE_24 = 24,
    };
    using FontPaths = std::map<Size, std::string>;

    static constexpr char const* FONT_DIRECTORY = "/usr/share/fonts/X11/misc/";

    // The font file of every size for a language code such as "en", "ja" or
    // "zh-cn".
    static FontPaths createFontMap(std::string const& language);
    // The table of this process: chosen by the printer's language on first
    // use and kept from then on.
    static FontPaths const& getFontPaths();
    // Registers the fonts of the process's table. Sizes already registered
    // are kept.
    static void registerFonts();
    // Registers the fonts of the given table. A font file is opened when a
    // size it serves is first asked for: most texts use one size, and every
    // open font holds a few hundred kilobytes of tables.
    static void registerFonts(FontPaths const& paths);
    // The font of a size, opened on first use and kept; null when none was
    // registered for it. A file named ".pcf.gz" that is missing is looked for
    // without ".gz" as well. Sizes served by the same file share one font.
    static GuiFont* getFont(Size size);

private:
    // The language that decides the font table.
    static std::string getStartupLanguage();
};
