/*
 * Browses printable files and starts prints. Each show refetches the printer's supported file
 * types, then picks a start view. That view is the insert-drive notice, the drive's listing, or,
 * when the printer reports a previous job, a choice between the drive and a reprint. Listings
 * track m_root_path and m_current_directory so Return can climb back. File entries ask the printer
 * to parse their header lazily, one awaited request tracked through m_parse_url and the refusal
 * timestamps. The parse-finished handler fills the matching entry and resets those still waiting.
 */
#include "Menus/FileSelectionMenu.h"

#include "Clock.h"
#include "DBus/DBusFileSystem.h"
#include "DBus/DBusPrinter.h"
#include "DirectoryContents.h"
#include "FileSystem.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/InfoScreen.h"
#include "Translation.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

using Store = std::map<std::string, Variant>;

// The "Most recent print" line reads the print's metadata at most this old.
constexpr std::uint64_t PRINT_METADATA_MAX_AGE_MS = 500;
// Material lengths (millimetres) from this on are no plausible figure.
constexpr double IMPLAUSIBLE_MATERIAL_MM = 1e9;

// Only ASCII letters change. Every other byte, including the parts of UTF-8 sequences, passes
// through unchanged.
char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool endsWithIgnoringCase(std::string const& name, std::string const& ending)
{
    // An empty ending never matches, so an empty type in the list matches no file. For example,
    // "part.GCODE" ends with ".gcode" because both sides are uppercased byte by byte.
    if (ending.empty() || ending.size() > name.size()) {
        return false;
    }
    std::size_t const start = name.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (upperAscii(name[start + i]) != upperAscii(ending[i])) {
            return false;
        }
    }
    return true;
}

bool isNumber(Variant const& value)
{
    return value.isDouble() || value.isInt();
}

// Returns 0 for not yet asked and 1 for asked and awaited. It returns -1 when the key is absent,
// as after parsed metadata or an error replaced the store.
int requestState(Store const& store)
{
    auto const requested = store.find("requested");
    return requested == store.end() ? -1 : requested->second.getInt();
}

} // namespace

FileSelectionMenu::FileSelectionMenu(GuiScreen* parent)
    : MultiButtonMenu(parent),
      m_insert_drive_screen(
          new InfoScreen(this, UnicodeString(),
                         getTranslation("@info", "Insert a USB drive. (Or use Pelora to send a print.)")))
{
    setTitle(getTranslation("@title:menu", "PRINT"));
    m_title_bar->setImage("icon_print.png");
    m_insert_drive_screen->setButtonText(getTranslation("@action:button", "CANCEL"));
    m_insert_drive_screen->setOnButton([this] { hideAll(); });

    // Drive changes rebuild the start view. setupInitialScreen returns at once while the menu is
    // hidden.
    DBusFileSystem::getInstance()->attachOnUsbNewStorage([this] { setupInitialScreen(); });
    DBusFileSystem::getInstance()->attachOnUsbRemoved([this] { setupInitialScreen(); });
    DBusPrinter::getInstance()->attachFinishedProcedure(PARSE_HEADER_PROCEDURE,
                                                        [this] { handleParseHeaderFinished(); });
    // A printer service that comes (back) while the browser is open lists
    // its own file types.
    DBusPrinter::getInstance()->attachServiceStarted([this] {
        if (isVisible()) {
            m_supported_file_types = DBusPrinter::getInstance()->getSupportedFileTypes();
            setupInitialScreen();
        }
    });
}

void FileSelectionMenu::show()
{
    // The base show comes first, because setupInitialScreen does nothing while the menu is not
    // visible.
    MultiButtonMenu::show();
    // Asked each time the browser opens, so that a printer service that was
    // not there yet when the display started still has its files listed.
    m_supported_file_types = DBusPrinter::getInstance()->getSupportedFileTypes();
    setupInitialScreen();
}

void FileSelectionMenu::setupInitialScreen()
{
    if (!isVisible()) {
        return;
    }
    // A maximum age of 0 forces a fresh read, so a job that just ended counts as a previous one.
    DBusPrinter::MetaData const print = DBusPrinter::getInstance()->getMetaData(PRINT_PROCEDURE, 0);
    auto const previous = print.find("has_previous_job");
    bool const hasPreviousJob = previous != print.end() && previous->second.getInt() != 0;
    bool const hasDrive = FileSystem::countUsbPartitions() > 0;

    // Without a previous job there is no start choice. Either the drive's files list at once, or
    // the notice asks for a drive with the list emptied behind it.
    if (!hasPreviousJob) {
        if (!hasDrive) {
            m_listbox->clearEntries();
            m_insert_drive_screen->show();
        } else {
            m_insert_drive_screen->hideAll();
            listUsbFiles();
        }
        return;
    }

    m_insert_drive_screen->hideAll();
    m_listbox->clearEntries();
    // Clearing both paths marks the start view as no directory level.
    m_root_path.clear();
    m_current_directory.clear();
    if (hasDrive) {
        addTextEntry(getTranslation("@item:inmenu new menu", "USB drive"), ">", [this] { listUsbFiles(); });
    }
    addTextEntry(
        getTranslation("@item:inmenu", "Most recent print"), UnicodeString(),
        [this] {
            startPrint({{"reprint", "True"}});
        },
        [this] { return mostRecentPrintStatus(); }, PRINT_METADATA_MAX_AGE_MS);
    addReturnEntry();
    focusWidget(m_listbox, 0);
}

UnicodeString FileSelectionMenu::mostRecentPrintStatus() const
{
    DBusPrinter::MetaData const print =
        DBusPrinter::getInstance()->getMetaData(PRINT_PROCEDURE, PRINT_METADATA_MAX_AGE_MS);
    auto const name = print.find("previous_job_name");
    UnicodeString const jobName =
        name == print.end() ? UnicodeString() : UnicodeString(name->second.getString());
    // This gives a line like "name | Print time: ...". The name part is empty when the printer
    // does not report one.
    return jobName + " | " + formatFileEntryMetaData(print);
}

void FileSelectionMenu::listUsbFiles()
{
    std::vector<std::string> const partitions = FileSystem::getUsbPartitions();
    if (partitions.empty()) {
        m_listbox->clearEntries();
        m_insert_drive_screen->show();
        return;
    }
    // With several partitions the last one listed is browsed. It becomes the root where Return
    // stops climbing.
    m_root_path = partitions.back();
    loadDirectory(m_root_path);
}

void FileSelectionMenu::loadDirectory(std::string const& path)
{
    m_listbox->clearEntries();
    m_current_directory = path;
    DirectoryContents contents(path);
    // The filter uses the types fetched at the last show or service start.
    contents.applyFileFilter([this](std::string const& name) { return isSupportedFile(name); });

    std::string const latest = contents.getLastModifiedFile();
    if (!latest.empty()) {
        createFileMenuItem(getTranslation("@info", "Latest: "), latest);
    }
    contents.traverseDirectories([this](std::string const& name) { createDirectoryMenuItem(name); });
    contents.traverseFiles([this](std::string const& name) { createFileMenuItem(UnicodeString(), name); });

    addReturnEntry();
    // At the root, Return keeps its default action. Deeper down, it is rewired to go up one level.
    if (path != m_root_path) {
        m_listbox->getEntries().back()->setCallback([this] { goToParentDirectory(); });
    }
    focusWidget(m_listbox, 0);
}

void FileSelectionMenu::goToParentDirectory()
{
    std::string const left = m_current_directory;
    std::size_t const slash = left.rfind('/');
    // For example, from "/media/usb/prints/old" with root "/media/usb" this loads
    // "/media/usb/prints" and focuses "old". The root itself, or a path without a slash, closes
    // the menu instead.
    if (slash == std::string::npos || left == m_root_path) {
        hideAll();
        return;
    }
    loadDirectory(left.substr(0, slash));
    // The focus search uses displayName, the same text the directory entry was given.
    m_listbox->focusEntryWithText(displayName(left.substr(slash + 1)));
    m_listbox->instantScrollToSelectedEntry();
}

bool FileSelectionMenu::isSupportedFile(std::string const& name) const
{
    for (auto const& type : m_supported_file_types) {
        if (endsWithIgnoringCase(name, type)) {
            return true;
        }
    }
    return false;
}

std::string FileSelectionMenu::withoutFileType(std::string const& name) const
{
    for (auto const& type : m_supported_file_types) {
        if (endsWithIgnoringCase(name, type)) {
            // The first matching type is cut off. For example, with ".gcode" in the list,
            // "Cube.GCODE" shows as "Cube".
            return name.substr(0, name.size() - type.size());
        }
    }
    return name;
}

void FileSelectionMenu::createDirectoryMenuItem(std::string const& name)
{
    std::string const full = m_current_directory + "/" + name;
    // Hidden directories get no entry.
    if (FileSystem::isHidden(full)) {
        return;
    }
    addTextEntry(displayName(name), ">", [this, full] {
        loadDirectory(full);
        m_listbox->instantScrollToSelectedEntry();
    });
}

void FileSelectionMenu::createFileMenuItem(UnicodeString const& prefix, std::string const& name)
{
    std::string const full = m_current_directory + "/" + name;
    GuiListEntryText* entry =
        addTextEntry(prefix + displayName(withoutFileType(name)), UnicodeString(), nullptr);
    entry->setUrl(fileUrl(full));
    // requested 0 marks the header as not yet asked for, so the first status query sends the
    // request.
    entry->setMetaDataStore({{"requested", Variant(0)}});
    entry->setCallback([this, entry] { startPrint({{"url", entry->getUrl()}, {"origin", "USB"}}); });
    // Asked again twice a second while the header is awaited, and at once
    // when a parse ends.
    entry->setMetaDataFunction([this, entry] { return fileStatus(*entry); }, STATUS_MAX_AGE_MS);
}

UnicodeString FileSelectionMenu::fileStatus(GuiListEntry& entry)
{
    Store& store = entry.getMetaDataStore();
    // An error store stays until a parse result for this entry replaces it.
    if (store.count("error") != 0) {
        return getTranslation("@info:tooltip", "No data available.");
    }
    auto const url = store.find("url");
    // Parsed metadata counts only if its url is this entry's.
    if (url != store.end() && url->second.getString() == entry.getUrl()) {
        return formatFileEntryMetaData(store);
    }
    UnicodeString const loading = getTranslation("@info:tooltip", "Loading");
    std::uint64_t const now = getMilliseconds();
    // The three "Loading" forms tell the states apart: ".. " means awaiting an accepted parse, "
    // .." means just requested, and ". ." means waiting out a refusal.
    switch (requestState(store)) {
    case 1:
        // The printer took the request but never answered: say so instead of
        // loading for ever. An answer that still comes replaces this.
        if (entry.getUrl() == m_parse_url && now - m_parse_requested_at >= PARSE_TIMEOUT_MS) {
            store = {{"error", Variant("no answer")}};
            return getTranslation("@info:tooltip", "No data available.");
        }
        return loading + ".. ";
    case 0:
        // One refusal holds back every entry until PARSE_RETRY_MS has passed, so the list does not
        // keep firing starts at a busy printer.
        if (m_parse_refused && now - m_parse_refused_at < PARSE_RETRY_MS) {
            return loading + ". .";
        }
        // On acceptance this entry becomes the awaited one, and its store resets to requested 1.
        if (DBusPrinter::getInstance()->startProcedure(PARSE_HEADER_PROCEDURE, {{"url", entry.getUrl()}})) {
            m_parse_refused = false;
            m_parse_url = entry.getUrl();
            m_parse_requested_at = now;
            store = {{"requested", Variant(1)}};
            return loading + " ..";
        }
        // The refusal time is shared by all entries, not kept per entry.
        m_parse_refused = true;
        m_parse_refused_at = now;
        return loading + ". .";
    default:
        return UnicodeString("NULL");
    }
}

void FileSelectionMenu::handleParseHeaderFinished()
{
    // A maximum age of 0 reads the result of the parse that just ended.
    DBusPrinter::MetaData const metadata = DBusPrinter::getInstance()->getMetaData(PARSE_HEADER_PROCEDURE, 0);
    auto const url = metadata.find("url");
    if (url == metadata.end()) {
        std::printf("FileSelectionMenu: ERROR, no url found in metadata reply\n");
        return;
    }
    std::string const parsed = url->second.getString();
    // Only the awaited URL is cleared. A parse for another file leaves the pending request and its
    // timeout in place.
    if (parsed == m_parse_url) {
        m_parse_url.clear();
    }
    // The next refused request may try again at once: the parse has ended.
    m_parse_refused = false;
    m_listbox->refreshDescription();
    // The parsed file's entry takes the whole metadata, whose url then matches in fileStatus.
    // Every other entry still at 1 drops back to 0 and asks again on its next refresh.
    for (auto const& entry : m_listbox->getEntries()) {
        if (entry->getUrl().empty()) {
            continue;
        }
        if (entry->getUrl() == parsed) {
            entry->setMetaDataStore(metadata);
            std::printf("FileSelectionMenu: time estimate valid metadata found.\n");
        } else if (requestState(entry->getMetaDataStore()) == 1) {
            entry->setMetaDataStore({{"requested", Variant(0)}});
            std::printf("FileSelectionMenu: re-requesting metadata for %s because it never arrived.\n",
                        entry->getUrl().c_str());
        }
    }
}

UnicodeString FileSelectionMenu::formatFileEntryMetaData(std::map<std::string, Variant> const& metadata)
{
    // Infinity stands for an unknown time. It is what formatTime gets when "time" is missing, not
    // numeric, negative or endless.
    double seconds = std::numeric_limits<double>::infinity();
    auto const time = metadata.find("time");
    if (time != metadata.end() && isNumber(time->second) && std::isfinite(time->second.getDouble()) &&
        time->second.getDouble() >= 0) {
        seconds = time->second.getDouble();
    }

    std::vector<UnicodeString> materials;
    for (auto const& [key, value] : metadata) {
        // Every material_ key counts, in the map's key order. For example, 12500 mm becomes 12.5
        // m, shown with two decimals.
        if (key.compare(0, 9, "material_") != 0) {
            continue;
        }
        double const millimetres = isNumber(value) ? value.getDouble() : -1.0;
        // -1.0 is how the printer says that the file does not tell; other
        // negative, endless or absurd figures are no better.
        if (std::isfinite(millimetres) && millimetres >= 0 && millimetres < IMPLAUSIBLE_MATERIAL_MM) {
            materials.emplace_back(static_cast<float>(millimetres / 1000.0), 2);
        } else {
            materials.push_back(getTranslation("@info", "UNKNOWN"));
        }
    }
    UnicodeString materialUsed;
    // Without any material key the materials part is left out entirely.
    if (!materials.empty()) {
        materialUsed =
            UnicodeString(" | ") + getTranslation("@info:tooltip", "Materials: {material_used} m")
                                       .formatMap(std::map<UnicodeString, UnicodeString>{
                                           {"material_used", UnicodeString(" + ").join(materials)}});
    }
    return getTranslation("@info:tooltip", "Print time: {time}{material_used}")
        .formatMap(std::map<UnicodeString, UnicodeString>{{"time", formatTime(seconds)},
                                                          {"material_used", materialUsed}});
}

std::string FileSelectionMenu::fileUrl(std::string const& path)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size());
    for (char const c : path) {
        // The unsigned cast keeps high bytes positive for the nibble split: 0xC3 gives digits 0xC
        // and 0x3, so "%C3".
        auto const byte = static_cast<unsigned char>(c);
        bool const plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~' || byte == '/';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += digits[byte >> 4];
            url += digits[byte & 0x0F];
        }
    }
    return url;
}

UnicodeString FileSelectionMenu::displayName(std::string const& name)
{
    // The name becomes Unicode first, so the check below runs on code points rather than raw
    // bytes.
    UnicodeString shown(name);
    for (char32_t& c : shown) {
        // A line break or other control character (also a stray byte in the
        // C1 range) would break the entry's single line.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            c = U'?';
        }
    }
    return shown;
}

void FileSelectionMenu::startPrint(std::map<std::string, std::string> const& parameters)
{
    // The menu closes only when the printer accepts. A refusal leaves the list open for another
    // try.
    if (DBusPrinter::getInstance()->startProcedure(PRINT_PROCEDURE, parameters)) {
        hideAll();
    }
}
