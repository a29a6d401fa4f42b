/*
 * Maps each nominal size to a font file chosen by the startup language, and opens those files
 * lazily into shared GuiFont objects. createFontMap builds a size-to-path table from FONT_FILES,
 * and getFontPaths builds the process's table from the system language. registerFonts copies a
 * table into one process-wide registry. getFont resolves a registered path, opens one GuiFont per
 * resolved file and caches it per size; with nothing registered it returns null.
 */
#include "Gui/GuiFontFactory.h"

#include "DBus/DBusSystem.h"
#include "Gui/GuiFont.h"
#include "Platform.h"

#include <iostream>
#include <memory>

#include <sys/stat.h>

namespace {

struct FontFiles
{
    GuiFontFactory::Size size;
    char const* latin;
    char const* chinese;
};

// Several sizes reuse one file: SIZE_6 to SIZE_10 all give wenquanyi_9pt.pcf.gz in the Chinese
// column, so getFont opens that file once for all five.
constexpr FontFiles FONT_FILES[] = {
    {GuiFontFactory::SIZE_6, "4x6.pcf.gz", "wenquanyi_9pt.pcf.gz"},
    {GuiFontFactory::SIZE_7, "5x7.pcf.gz", "wenquanyi_9pt.pcf.gz"},
    {GuiFontFactory::SIZE_8, "5x8.pcf.gz", "wenquanyi_9pt.pcf.gz"},
    {GuiFontFactory::SIZE_9, "6x9.pcf.gz", "wenquanyi_9pt.pcf.gz"},
    {GuiFontFactory::SIZE_10, "6x10.pcf.gz", "wenquanyi_9pt.pcf.gz"},
    {GuiFontFactory::SIZE_12, "6x12.pcf.gz", "wenquanyi_10pt.pcf.gz"},
    {GuiFontFactory::SIZE_13, "7x13.pcf.gz", "wenquanyi_10pt.pcf.gz"},
    {GuiFontFactory::SIZE_14, "7x14.pcf.gz", "wenquanyi_11pt.pcf.gz"},
    {GuiFontFactory::SIZE_15, "9x15.pcf.gz", "wenquanyi_11pt.pcf.gz"},
    {GuiFontFactory::SIZE_16, "8x16.pcf.gz", "wenquanyi_11pt.pcf.gz"},
    {GuiFontFactory::SIZE_18, "9x18.pcf.gz", "wenquanyi_12pt.pcf.gz"},
    {GuiFontFactory::SIZE_20, "10x20.pcf.gz", "wenquanyi_12pt.pcf.gz"},
    {GuiFontFactory::SIZE_24, "12x24.pcf.gz", "wenquanyi_12pt.pcf.gz"},
};

// The registered file of every size, and the fonts opened so far. Sizes that
// share a file share its font.
struct Fonts
{
    std::map<GuiFontFactory::Size, std::string> paths;
    // Checked first by getFont, so once a size is opened its font never changes.
    std::map<GuiFontFactory::Size, GuiFont*> bySize;
    // Owner of every opened font, keyed by the path after findFontFile; this key is what lets
    // sizes share a font.
    std::map<std::string, std::unique_ptr<GuiFont>> byFile;
};

Fonts& fonts()
{
    // Allocated once and never deleted, so the fonts, and the glyph pointers they hand out, stay
    // valid until the process ends.
    static auto* const instance = new Fonts();
    return *instance;
}

bool exists(std::string const& devicePath)
{
    struct stat status
    {};
    // Any stat failure on the path mapped by Platform::hostPath counts as missing.
    return stat(Platform::hostPath(devicePath).c_str(), &status) == 0;
}

// Some systems ship a font uncompressed under the same name without ".gz".
std::string findFontFile(std::string const& path)
{
    std::string const gz = ".gz";
    // Only a missing name longer than, and ending in, ".gz" is retried, e.g. "6x10.pcf.gz" is
    // tried as "6x10.pcf".
    if (!exists(path) && path.size() > gz.size() &&
        path.compare(path.size() - gz.size(), gz.size(), gz) == 0) {
        std::string const uncompressed = path.substr(0, path.size() - gz.size());
        if (exists(uncompressed)) {
            return uncompressed;
        }
    }
    // With neither present the registered name is returned, so GuiFont reports that path.
    return path;
}

} // namespace

GuiFontFactory::FontPaths GuiFontFactory::createFontMap(std::string const& language)
{
    // Exact, case-sensitive match: only "zh-cn" and "ja" pick the Chinese column; any other code,
    // empty included, gets the Latin files.
    bool const chinese = language == "zh-cn" || language == "ja";
    FontPaths paths;
    for (FontFiles const& files : FONT_FILES) {
        paths[files.size] = std::string(FONT_DIRECTORY) + (chinese ? files.chinese : files.latin);
    }
    return paths;
}

GuiFontFactory::FontPaths const& GuiFontFactory::getFontPaths()
{
    // Built on first use rather than while static objects are constructed:
    // asking the system service then would depend on the bus objects of other
    // files being constructed already.
    static FontPaths const* const paths = new FontPaths(createFontMap(getStartupLanguage()));
    return *paths;
}

std::string GuiFontFactory::getStartupLanguage()
{
    return DBusSystem::getInstance()->getLanguage();
}

void GuiFontFactory::registerFonts()
{
    registerFonts(getFontPaths());
}

void GuiFontFactory::registerFonts(FontPaths const& paths)
{
    Fonts& all = fonts();
    for (auto const& [size, path] : paths) {
        all.paths.emplace(size, path);
    }
}

GuiFont* GuiFontFactory::getFont(Size size)
{
    Fonts& all = fonts();
    auto const opened = all.bySize.find(size);
    if (opened != all.bySize.end()) {
        return opened->second;
    }
    auto const registered = all.paths.find(size);
    if (registered == all.paths.end()) {
        return nullptr;
    }
    std::string const file = findFontFile(registered->second);
    // operator[] inserts an empty slot for a new file, filled just below, so byFile never keeps a
    // null font.
    std::unique_ptr<GuiFont>& font = all.byFile[file];
    if (!font) {
        std::cerr << "Loading font file: " << file << std::endl;
        font = std::make_unique<GuiFont>(file);
    }
    all.bySize[size] = font.get();
    return font.get();
}
