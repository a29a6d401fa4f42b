#pragma once

#include "Menus/Components/MultiButtonMenu.h"
#include "UnicodeString.h"
#include "Variant.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GuiListEntry;
class InfoScreen;

// The screen behind the main menu's "PRINT" button: the most recent print,
// and the print files of the USB drive directory by directory. The selected
// file's print time and material use are asked from the printer service
// ("PARSE_HEADER"), one file at a time and only for the entry that shows
// them; pressing a file starts "PRINT" with the file's address.
class FileSelectionMenu : public MultiButtonMenu
{
public:
    static constexpr char const* PRINT_PROCEDURE = "PRINT";
    static constexpr char const* PARSE_HEADER_PROCEDURE = "PARSE_HEADER";
    // A file's status line is asked for again after this long while it
    // stays selected, so a header still awaited, or a parse that the printer
    // refused because another one runs, is asked for at most twice a second.
    static constexpr std::uint64_t STATUS_MAX_AGE_MS = 500;
    // A parse that the printer refused is not asked for again before this.
    static constexpr std::uint64_t PARSE_RETRY_MS = 500;
    // A parse that has not ended after this long shows that there is no data.
    static constexpr std::uint64_t PARSE_TIMEOUT_MS = 30000;

    explicit FileSelectionMenu(GuiScreen* parent);

    // Shows the menu and builds its first page.
    void show() override;

    // The first page: the most recent print and the drive, or the drive's
    // listing, or the insert-drive screen. Nothing while the menu is hidden.
    void setupInitialScreen();
    // The last mounted USB drive's top directory, or the insert-drive screen.
    void listUsbFiles();
    void loadDirectory(std::string const& path);
    // Whether the name ends in a type that the printer accepts, in any case.
    bool isSupportedFile(std::string const& name) const;
    void createDirectoryMenuItem(std::string const& name);
    void createFileMenuItem(UnicodeString const& prefix, std::string const& name);
    // Hands the parsed header to the entries of its file.
    void handleParseHeaderFinished();

    // "Print time: 1h 30min | Materials: 1.85 + 0.41 m" from a file's
    // metadata; a time or material length that is missing or no sensible
    // number reads as unknown.
    static UnicodeString formatFileEntryMetaData(std::map<std::string, Variant> const& metadata);
    // The address of a file: "file://" and its path with every byte other
    // than letters, digits, "-._~" and "/" percent-encoded, so that the
    // printer receives exactly this file whatever its name holds ("%", "#",
    // blanks, bytes that are not UTF-8).
    static std::string fileUrl(std::string const& path);
    // A file name as the list shows it: UTF-8 where it is, other bytes as
    // themselves, control characters as "?".
    static UnicodeString displayName(std::string const& name);

    InfoScreen* getInsertDriveScreen() const { return m_insert_drive_screen; }
    std::string const& getRootPath() const { return m_root_path; }
    std::string const& getCurrentDirectory() const { return m_current_directory; }

private:
    // The status line of a file entry, asking for its header when needed.
    UnicodeString fileStatus(GuiListEntry& entry);
    UnicodeString mostRecentPrintStatus() const;
    // The name without the first supported ending that it ends in.
    std::string withoutFileType(std::string const& name) const;
    void goToParentDirectory();
    // Starts "PRINT" and closes the browser if the printer accepts it.
    void startPrint(std::map<std::string, std::string> const& parameters);

    std::vector<std::string> m_supported_file_types;
    InfoScreen* m_insert_drive_screen;
    std::string m_root_path;
    std::string m_current_directory;
    // The parse that this menu asked for last, and when.
    std::string m_parse_url;
    std::uint64_t m_parse_requested_at = 0;
    // Whether, and when, the printer last refused to start a parse.
    bool m_parse_refused = false;
    std::uint64_t m_parse_refused_at = 0;
};
