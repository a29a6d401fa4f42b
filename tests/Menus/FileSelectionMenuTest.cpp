/*
 * Checks the USB file browser. It covers how the browser lists a mounted drive and moves between
 * directories, waits for a drive, offers a previous job and starts prints. It also covers how file
 * addresses and status lines are built, and how the printer is asked to parse file headers. A
 * drive is made by writing files under the test environment's host path and rewriting
 * /proc/mounts. The systemd manager's UnitNew or UnitRemoved signal is then emitted through the
 * printing double. The test clock paces the status refresh, the parse retry and the parse timeout,
 * which the browser acts on during Knob::pass() frames. Parse requests and print starts are read
 * back from the calls the double records.
 */
#include "Menus/FileSelectionMenu.h"

#include "Gui/GuiWindow.h"
#include "Gui/Widgets/GuiListEntryText.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Menus/Components/InfoScreen.h"
#include "Support/GoldenFrame.h"
#include "Support/Knob.h"
#include "Support/PrintingDouble.h"
#include "Support/PrivateBus.h"
#include "Support/TestClock.h"
#include "Support/TestEnvironment.h"
#include "Support/WidgetScreen.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Texts = std::vector<std::string>;

// The drive's mount point and the line naming it in /proc/mounts; the browser sees a drive only
// while that line is present.
constexpr char const* DRIVE = "/media/usb0";
constexpr char const* MOUNT_LINE = "/dev/sda1 /media/usb0 vfat rw,relatime 0 0\n";
// Object and interface from which the unit signals announcing a mount are emitted.
constexpr char const* SYSTEMD = "/org/freedesktop/systemd1";
constexpr char const* SYSTEMD_MANAGER = "org.freedesktop.systemd1.Manager";

GuiWindow* window()
{
    return GuiWindow::getInstance();
}

// A file on the drive, modified minutesAgo before a fixed moment.
struct DriveFile
{
    // Relative to the drive; a trailing slash makes it a directory instead of a file.
    std::string path;
    int minutesAgo;
};

class FileSelectionMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetScreen::prepareFontsAndPictures();
        // /proc/mounts starts with only proc in it, so no drive is mounted when a test begins.
        TestEnvironment::writeFile("/proc/mounts", "proc /proc proc rw 0 0\n");
        printer.procedures().clearCalls();
    }

    // Puts the files on the drive and mounts it, announcing it as the
    // system manager does when asked to.
    void insertDrive(std::vector<DriveFile> const& files, bool announce = true)
    {
        for (auto const& file : files) {
            std::string const path = std::string(DRIVE) + "/" + file.path;
            // A trailing slash makes the entry a directory, which gets no header and no time.
            if (path.back() == '/') {
                mkdir(TestEnvironment::hostPath(path).c_str(), 0755);
                continue;
            }
            // Each file gets a one-line header that carries its own name.
            TestEnvironment::writeFile(path, ";TAVIR.NAME:" + file.path + "\n");
            // Access and modification times are both set minutesAgo minutes before one fixed
            // moment, so a smaller minutesAgo means newer. For example, 30 lies 1800 s before it
            // and 20 only 1200 s.
            timespec const times[2] = {{1700000000 - file.minutesAgo * 60, 0},
                                       {1700000000 - file.minutesAgo * 60, 0}};
            utimensat(AT_FDCWD, TestEnvironment::hostPath(path).c_str(), times, 0);
        }
        // The mount line is added only after all files exist, so the browser never sees a
        // half-written drive.
        TestEnvironment::writeFile("/proc/mounts", std::string("proc /proc proc rw 0 0\n") + MOUNT_LINE);
        // Without the announcement the mount shows only in /proc/mounts and the browser is not
        // told.
        if (announce) {
            announceUnit("UnitNew");
        }
    }
    void removeDrive()
    {
        TestEnvironment::writeFile("/proc/mounts", "proc /proc proc rw 0 0\n");
        announceUnit("UnitRemoved");
    }
    void announceUnit(char const* member)
    {
        PrivateBus::sync();
        printer.service().emitSignal(
            SYSTEMD, member, "so",
            "['media-usb0.mount', "
            "dbus.ObjectPath('/org/freedesktop/systemd1/unit/media_2dusb0_2emount')]",
            SYSTEMD_MANAGER);
        // Delivers the queued signal to the browser.
        printer.deliver();
    }

    // The browser under a screen of its own, opened as the main menu's
    // button opens it, and one frame drawn.
    FileSelectionMenu* openMenu()
    {
        // Created once per test under a fresh screen. Later calls show the same browser again,
        // keeping its state.
        if (menu == nullptr) {
            menu = new FileSelectionMenu(WidgetScreen::showNewScreen());
        }
        menu->show();
        Knob::pass();
        return menu;
    }

    Texts entryTexts() const
    {
        Texts texts;
        for (auto const& entry : menu->getListbox()->getEntries()) {
            // Every entry is taken as a text entry.
            texts.push_back(static_cast<GuiListEntryText const&>(*entry).getText().toUtf8());
        }
        return texts;
    }
    GuiListEntry& entry(int index) const
    {
        // at() throws for an index outside the list instead of reading past it.
        return *menu->getListbox()->getEntries().at(static_cast<std::size_t>(index));
    }
    int selected() const { return menu->getListbox()->getSelectedIndex(); }
    std::string description() const { return menu->getListbox()->getDescription().toUtf8(); }
    // Turns the knob until the entry is selected, as a person would.
    void select(int index)
    {
        // Turns by the difference from the current selection, negative going up; the assertion
        // checks the listbox landed there.
        knob.turn((index - selected()) * GuiListbox::FOCUS_POSITIONS_PER_ENTRY);
        ASSERT_EQ(selected(), index);
    }
    TestClock time;
    PrivateBus bus;
    PrintingDouble printer;
    Knob knob;
    FileSelectionMenu* menu = nullptr;
};

std::vector<std::string> parseStarts(PrintingDouble& printer)
{
    std::vector<std::string> result;
    for (auto const& call : printer.starts()) {
        // rfind from position 0 works as a prefix test, keeping only header parses among all
        // recorded starts.
        if (call.rfind("startProcedure('PARSE_HEADER'", 0) == 0) {
            result.push_back(call);
        }
    }
    return result;
}

std::string parseOf(char const* file)
{
    // Only right for files at the drive's root whose names need no percent-encoding.
    return std::string("startProcedure('PARSE_HEADER', {'url': <'file:///media/usb0/") + file + "'>})";
}

// The sample drive: print files in both cases and compressed, a hidden file,
// a file of another type, a subdirectory with a file and a hidden directory.
std::vector<DriveFile> const SAMPLE = {
    {"b.gcode", 30}, {"A.GCODE", 40},        {"c.gcode.gz", 20}, {"notes.txt", 1},       {".hidden.gcode", 2},
    {"sub/", 0},     {"sub/inner.gcode", 5}, {".secret/", 0},    {".secret/x.gcode", 3},
};

TEST_F(FileSelectionMenuTest, ListsTheLatestFileFirstThenDirectoriesThenSupportedFilesWithoutTheirEndings)
{
    insertDrive(SAMPLE);
    openMenu();
    EXPECT_FALSE(menu->getInsertDriveScreen()->isVisible());
    EXPECT_EQ(menu->getRootPath(), DRIVE);
    // c is the newest visible supported file (20 minutes, against 30 and 40), so it leads as
    // "Latest". The hidden ones, notes.txt and the newer sub/inner.gcode are left out of that
    // choice. Endings such as .gcode.gz are dropped whole.
    EXPECT_EQ(entryTexts(), (Texts{"Latest: c", "sub", "A", "b", "c", "< Return"}));
    EXPECT_EQ(entry(0).getUrl(), "file:///media/usb0/c.gcode.gz");
    EXPECT_EQ(entry(2).getUrl(), "file:///media/usb0/A.GCODE");
    EXPECT_EQ(entry(4).getUrl(), entry(0).getUrl()) << "the latest file is listed twice";
    EXPECT_EQ(entry(1).getUrl(), "") << "a directory has no address";
    // A new entry asks for nothing until it shows its status.
    EXPECT_EQ(entry(2).getMetaDataStore().size(), 1u);
    EXPECT_EQ(entry(2).getMetaDataStore().at("requested").getInt(), 0);
    EXPECT_EQ(selected(), 0);
    // Opening asks only for the supported types and the header of the selected entry, the latest
    // file.
    EXPECT_EQ(printer.procedures().calls(),
              (std::vector<std::string>{"getSupportedFileTypes()", parseOf("c.gcode.gz")}))
        << "the first page: the file types, and the header of the selected file only";
}

TEST_F(FileSelectionMenuTest, ReturnGoesUpALevelAndSelectsTheDirectoryLeftAndAtTheTopClosesTheBrowser)
{
    insertDrive({{"a.gcode", 1},
                 {"sub/", 0},
                 {"sub/deeper/", 0},
                 {"sub/deeper/x.gcode", 2},
                 {"sub/y.gcode", 3},
                 {"zed/", 0}});
    openMenu();
    ASSERT_EQ(entryTexts(), (Texts{"Latest: a", "sub", "zed", "a", "< Return"}));
    select(1);
    knob.press();
    EXPECT_EQ(menu->getCurrentDirectory(), "/media/usb0/sub");
    EXPECT_EQ(entryTexts(), (Texts{"Latest: y", "deeper", "y", "< Return"}));
    EXPECT_EQ(selected(), 0);
    select(1);
    knob.press();
    EXPECT_EQ(entryTexts(), (Texts{"Latest: x", "x", "< Return"}));

    struct Step
    {
        char const* directory;
        int selected;
        char const* text;
    } const steps[] = {{"/media/usb0/sub", 1, "deeper"}, {"/media/usb0", 1, "sub"}};
    for (auto const& step : steps) {
        // The last entry is always "< Return".
        select(menu->getListbox()->getNumberOfEntries() - 1);
        knob.press();
        EXPECT_EQ(menu->getCurrentDirectory(), step.directory);
        // Going up selects the directory just left: "deeper" inside sub, then "sub" at the top.
        EXPECT_EQ(selected(), step.selected);
        EXPECT_EQ(entryTexts().at(static_cast<std::size_t>(selected())), step.text);
        // Placed at the entry at once, with no glide from the top.
        int const placed = menu->getListbox()->getScrollPosition();
        Knob::pass();
        EXPECT_EQ(menu->getListbox()->getScrollPosition(), placed);
    }
    // Index 4 is "< Return" at the top level, which closes the browser.
    select(4);
    knob.press();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(FileSelectionMenuTest, WithoutDriveOrPreviousJobTheInsertDriveScreenShowsUntilADriveIsPlugged)
{
    openMenu();
    EXPECT_TRUE(menu->getInsertDriveScreen()->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), menu->getInsertDriveScreen());

    insertDrive({{"cube.gcode", 1}});
    // The announcement alone must be enough: one frame later the listing replaces the insert-drive
    // screen.
    Knob::pass();
    EXPECT_FALSE(menu->getInsertDriveScreen()->isVisible());
    EXPECT_EQ(window()->getActiveScreen(), menu);
    EXPECT_EQ(entryTexts(), (Texts{"Latest: cube", "cube", "< Return"}));

    // Taken out while its listing shows: back to the insert-drive screen,
    // whose button closes the browser.
    removeDrive();
    Knob::pass();
    EXPECT_TRUE(menu->getInsertDriveScreen()->isVisible());
    EXPECT_EQ(menu->getListbox()->getNumberOfEntries(), 0);
    knob.press();
    EXPECT_FALSE(menu->isVisible());

    // A closed browser does not rebuild itself on a drive.
    insertDrive({{"cube.gcode", 1}});
    EXPECT_EQ(menu->getListbox()->getNumberOfEntries(), 0);
}

TEST_F(FileSelectionMenuTest, APreviousJobComesFirstAndPrintsAgainWhenPressed)
{
    // The previous job comes as PRINT procedure metadata. Its time is in seconds, and its material
    // reads as 7.42 m for 7420.
    printer.procedures().setMetaData(
        "PRINT", "{'has_previous_job': dbus.Int32(1), 'previous_job_name': 'Phone stand', "
                 "'time': 5400.0, 'material_0': 7420.0}");
    struct Case
    {
        bool drive;
        Texts entries;
    } const cases[] = {
        {false, {"Most recent print", "< Return"}},
        {true, {"USB drive", "Most recent print", "< Return"}},
    };
    for (auto const& c : cases) {
        if (c.drive) {
            insertDrive({{"cube.gcode", 1}});
        }
        openMenu();
        EXPECT_FALSE(menu->getInsertDriveScreen()->isVisible());
        EXPECT_EQ(entryTexts(), c.entries);
    }
    select(1);
    Knob::pass();
    // 5400 s is shown as 1h 30min, and 7420 as 7.42 m.
    EXPECT_EQ(description(), "Phone stand | Print time: 1h 30min | Materials: 7.42 m");

    // The drive entry lists the drive; its top closes the browser.
    select(0);
    knob.press();
    EXPECT_EQ(entryTexts(), (Texts{"Latest: cube", "cube", "< Return"}));
    // Reopened on the same browser, the previous job is again at index 1.
    openMenu();
    select(1);
    printer.procedures().clearCalls();
    knob.press();
    // Pressing the previous job starts PRINT with reprint set instead of a file address.
    EXPECT_EQ(printer.starts(), (std::vector<std::string>{"startProcedure('PRINT', {'reprint': <'True'>})"}));
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(FileSelectionMenuTest, PressingAFileStartsItsPrintAndARefusedStartKeepsTheBrowserOpen)
{
    insertDrive({{"cube.gcode", 1}, {"Phone stand.gcode", 2}});
    openMenu();
    select(1);
    // A refused PRINT start leaves the browser open, with the selection kept for another try.
    printer.refuseStarts("PRINT");
    printer.procedures().clearCalls();
    knob.press();
    EXPECT_EQ(printer.starts(),
              (std::vector<std::string>{"startProcedure('PRINT', {'origin': <'USB'>, 'url': "
                                        "<'file:///media/usb0/Phone%20stand.gcode'>})"}));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(selected(), 1);

    printer.refuseStarts("PRINT", false);
    knob.press();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(FileSelectionMenuTest, NamesOfEveryKindAreShownAndReachThePrinterByteForByte)
{
    // 249 characters plus ".gcode" make 255 bytes.
    std::string const longName = std::string(249, 'n') + ".gcode";
    ASSERT_EQ(longName.size(), 255u);
    insertDrive({{"100% {jobname} #1.gcode", 5},
                 {"caf\xC3\xA9.gcode", 4},
                 {"latin\xE9.gcode", 3},
                 {"line\nbreak.gcode", 2},
                 {longName, 1}});
    openMenu();
    Texts const texts = entryTexts();
    // Latest, five files and Return make seven entries. The long name is the newest, yet the
    // sorted files follow from index 1.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[1], "100% {jobname} #1") << "no placeholder is filled in, no character dropped";
    EXPECT_EQ(texts[2], "caf\xC3\xA9");
    // The lone byte 0xE9 is shown as the character é in UTF-8, while its address below keeps the
    // raw byte as %E9.
    EXPECT_EQ(texts[3], "latin\xC3\xA9") << "a byte that is not UTF-8 stands for itself";
    // A line break in a name shows as "?" in the list.
    EXPECT_EQ(texts[4], "line?break");
    EXPECT_EQ(texts[5], std::string(249, 'n'));
    struct Case
    {
        int index;
        char const* url;
    } const cases[] = {
        {1, "file:///media/usb0/100%25%20%7Bjobname%7D%20%231.gcode"},
        {2, "file:///media/usb0/caf%C3%A9.gcode"},
        {3, "file:///media/usb0/latin%E9.gcode"},
        {4, "file:///media/usb0/line%0Abreak.gcode"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(entry(c.index).getUrl(), c.url);
    }
    select(3);
    printer.procedures().clearCalls();
    knob.press();
    // The print start sends the raw-byte address, not the one made for display.
    EXPECT_EQ(
        printer.starts(),
        (std::vector<std::string>{
            "startProcedure('PRINT', {'origin': <'USB'>, 'url': <'file:///media/usb0/latin%E9.gcode'>})"}));
}

TEST_F(FileSelectionMenuTest, FileAddressesEncodeEveryByteButTheUnreservedOnes)
{
    struct Case
    {
        char const* path;
        char const* url;
    } const cases[] = {
        {"/media/usb0/cube.gcode", "file:///media/usb0/cube.gcode"},
        {"/media/usb0/a-b_c.d~e", "file:///media/usb0/a-b_c.d~e"},
        {"/media/usb0/x y?z&w=1;+,:@!$'()*",
         "file:///media/usb0/x%20y%3Fz%26w%3D1%3B%2B%2C%3A%40%21%24%27%28%29%2A"},
        {"/media/usb0/%41", "file:///media/usb0/%2541"},
        {"/media/usb0/\x01\x7F\x80\xFF", "file:///media/usb0/%01%7F%80%FF"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(FileSelectionMenu::fileUrl(c.path), c.url) << c.path;
    }
}

TEST_F(FileSelectionMenuTest, TheStatusLineGivesPrintTimeAndMaterialsWithUnknownsForWhatMakesNoSense)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        char const* name;
        std::map<std::string, Variant> metadata;
        char const* status;
    } const cases[] = {
        {"time and one material",
         {{"time", 5400.0}, {"material_0", 1850.0}},
         "Print time: 1h 30min | Materials: 1.85 m"},
        {"two materials in key order",
         {{"time", 1500.0}, {"material_1", 410.0}, {"material_0", 2980.0}},
         "Print time: 25min 0s | Materials: 2.98 + 0.41 m"},
        {"an integer time", {{"time", Variant(600)}}, "Print time: 10min 0s"},
        {"no materials", {{"time", 60.0}}, "Print time: 1min 0s"},
        {"no time", {{"material_0", 500.0}}, "Print time: Time unknown. | Materials: 0.50 m"},
        {"the file does not tell",
         {{"time", 60.0}, {"material_0", -1.0}},
         "Print time: 1min 0s | Materials: UNKNOWN m"},
        {"not a number",
         {{"time", nan}, {"material_0", nan}},
         "Print time: Time unknown. | Materials: UNKNOWN m"},
        {"negative",
         {{"time", -5.0}, {"material_0", -3.0}},
         "Print time: Time unknown. | Materials: UNKNOWN m"},
        {"endless", {{"time", inf}, {"material_0", inf}}, "Print time: Time unknown. | Materials: UNKNOWN m"},
        {"huge", {{"time", 1e300}, {"material_0", 1e300}}, "Print time: 24855d 3h | Materials: UNKNOWN m"},
        {"texts",
         {{"time", "5400"}, {"material_0", "1850"}},
         "Print time: Time unknown. | Materials: UNKNOWN m"},
        {"other keys", {{"url", "file:///x"}, {"materials", 3.0}}, "Print time: Time unknown."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(FileSelectionMenu::formatFileEntryMetaData(c.metadata).toUtf8(), c.status) << c.name;
    }
}

TEST_F(FileSelectionMenuTest, OnlyTheSelectedFileIsParsedOneAtATimeAndARefusalIsRetriedTwiceASecond)
{
    insertDrive({{"a.gcode", 1}, {"b.gcode", 2}, {"c.gcode", 3}});
    openMenu();
    ASSERT_EQ(entryTexts(), (Texts{"Latest: a", "a", "b", "c", "< Return"}));
    EXPECT_EQ(parseStarts(printer), std::vector<std::string>{parseOf("a.gcode")});
    // The dots move each STATUS_MAX_AGE_MS: the frame just below keeps "Loading ..", and only
    // after the clock passes that age does it change.
    EXPECT_EQ(description(), "Loading ..");
    // Asked again after half a second, not every frame.
    Knob::pass();
    EXPECT_EQ(description(), "Loading ..");
    time.advance(FileSelectionMenu::STATUS_MAX_AGE_MS);
    Knob::pass();
    EXPECT_EQ(description(), "Loading.. ");

    // Another file while the parse runs: the printer refuses, and is asked
    // again twice a second, not every frame.
    printer.refuseStarts("PARSE_HEADER");
    printer.procedures().clearCalls();
    select(2);
    EXPECT_EQ(description(), "Loading. .");
    // 39 frames of 25 ms make 975 ms, in which exactly two retries are sent.
    for (int frame = 1; frame < 40; ++frame) {
        time.advance(25);
        Knob::pass();
    }
    EXPECT_EQ(parseStarts(printer), (std::vector<std::string>(2, parseOf("b.gcode"))));
    EXPECT_EQ(description(), "Loading. .");

    // The parse ends: both entries of its file take the result, and the
    // waiting file asks at once.
    printer.refuseStarts("PARSE_HEADER", false);
    printer.procedures().setMetaData(
        "PARSE_HEADER", "{'url': 'file:///media/usb0/a.gcode', 'time': 60.0, 'material_0': 120.0}");
    printer.procedures().clearCalls();
    // The browser's log line on stdout is captured to check it found valid metadata.
    testing::internal::CaptureStdout();
    printer.procedures().finish("PARSE_HEADER");
    std::string const printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("FileSelectionMenu: time estimate valid metadata found.\n"), std::string::npos);
    for (int index : {0, 1}) {
        EXPECT_EQ(FileSelectionMenu::formatFileEntryMetaData(entry(index).getMetaDataStore()).toUtf8(),
                  "Print time: 1min 0s | Materials: 0.12 m");
    }
    // The frame after the signal asked for the waiting file.
    EXPECT_EQ(parseStarts(printer), std::vector<std::string>{parseOf("b.gcode")});
    EXPECT_EQ(description(), "Loading ..");

    // Selecting a again shows its stored result without asking anew.
    select(1);
    EXPECT_EQ(description(), "Print time: 1min 0s | Materials: 0.12 m");
    // c was never selected, so it was never asked for.
    EXPECT_EQ(entry(3).getMetaDataStore().at("requested").getInt(), 0) << "never selected, never asked";
}

TEST_F(FileSelectionMenuTest, AParseThatFailsOrNeverAnswersShowsNoDataAndALostOneIsAskedForAgain)
{
    insertDrive({{"a.gcode", 1}, {"b.gcode", 2}, {"c.gcode", 3}});
    openMenu();
    select(2);
    printer.procedures().clearCalls();

    // The printer answers for another file: b's request never arrived.
    printer.procedures().setMetaData("PARSE_HEADER",
                                     "{'url': 'file:///media/usb0/elsewhere.gcode', 'time': 60.0}");
    testing::internal::CaptureStdout();
    printer.procedures().finish("PARSE_HEADER");
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        printed.find("FileSelectionMenu: re-requesting metadata for file:///media/usb0/b.gcode because it "
                     "never arrived.\n"),
        std::string::npos)
        << printed;
    Knob::pass();
    EXPECT_EQ(parseStarts(printer), std::vector<std::string>{parseOf("b.gcode")});

    // A damaged file.
    printer.procedures().setMetaData("PARSE_HEADER",
                                     "{'url': 'file:///media/usb0/b.gcode', 'error': 'damaged'}");
    printer.procedures().finish("PARSE_HEADER");
    Knob::pass();
    EXPECT_EQ(description(), "No data available.");

    // A parse that never ends.
    select(3);
    EXPECT_EQ(description(), "Loading ..");
    // Just before PARSE_TIMEOUT_MS has passed it still shows loading. One more status age reaches
    // the timeout and gives up.
    time.advance(FileSelectionMenu::PARSE_TIMEOUT_MS - FileSelectionMenu::STATUS_MAX_AGE_MS);
    Knob::pass();
    EXPECT_EQ(description(), "Loading.. ");
    time.advance(FileSelectionMenu::STATUS_MAX_AGE_MS);
    Knob::pass();
    EXPECT_EQ(description(), "No data available.");

    // A reply without an address.
    printer.procedures().setMetaData("PARSE_HEADER", "{'time': 60.0}");
    testing::internal::CaptureStdout();
    printer.procedures().finish("PARSE_HEADER");
    printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("FileSelectionMenu: ERROR, no url found in metadata reply\n"), std::string::npos);

    // The answer comes after all.
    printer.procedures().setMetaData("PARSE_HEADER", "{'url': 'file:///media/usb0/c.gcode', 'time': 120.0}");
    printer.procedures().finish("PARSE_HEADER");
    Knob::pass();
    EXPECT_EQ(description(), "Print time: 2min 0s");
}

TEST_F(FileSelectionMenuTest, ADriveTakenOutWhileAHeaderIsParsedLeavesNothingBehind)
{
    insertDrive({{"a.gcode", 1}});
    openMenu();
    EXPECT_EQ(description(), "Loading ..");
    removeDrive();
    Knob::pass();
    EXPECT_TRUE(menu->getInsertDriveScreen()->isVisible());
    // A failed reply arriving after removal must not leave the insert-drive screen over three
    // frames.
    printer.procedures().setMetaData("PARSE_HEADER",
                                     "{'url': 'file:///media/usb0/a.gcode', 'error': 'no such file'}");
    printer.procedures().finish("PARSE_HEADER");
    Knob::pass(3);
    EXPECT_EQ(window()->getActiveScreen(), menu->getInsertDriveScreen());

    // A directory that went away between two listings lists as empty.
    insertDrive({{"gone/", 0}, {"gone/x.gcode", 1}});
    Knob::pass();
    ASSERT_EQ(entryTexts(), (Texts{"Latest: a", "gone", "a", "< Return"}));
    select(1);
    // The directory is removed from disk after the listing was made, so entering it finds nothing.
    std::string const gone = TestEnvironment::hostPath("/media/usb0/gone");
    ASSERT_EQ(std::remove((gone + "/x.gcode").c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    knob.press();
    EXPECT_EQ(entryTexts(), Texts{"< Return"});
    // The only entry is "< Return", which goes back to the drive's root.
    knob.press();
    EXPECT_EQ(menu->getCurrentDirectory(), DRIVE);
}

TEST_F(FileSelectionMenuTest, GoldenFileListWithTheSelectedFilesEstimate)
{
    insertDrive(SAMPLE);
    openMenu();
    // While the first parse runs, A is selected and its parse refused, so A waits.
    printer.refuseStarts("PARSE_HEADER");
    select(2);
    printer.refuseStarts("PARSE_HEADER", false);
    // After parses are accepted again, one retry period and two frames let A's parse start before
    // its metadata is finished.
    time.advance(FileSelectionMenu::PARSE_RETRY_MS);
    Knob::pass(2);
    printer.procedures().setMetaData("PARSE_HEADER", "{'url': 'file:///media/usb0/A.GCODE', 'time': 1500.0, "
                                                     "'material_0': 1850.0}");
    printer.procedures().finish("PARSE_HEADER");
    // Twenty frames let the list and description settle before the frame is compared with the
    // stored picture.
    Knob::pass(20);
    EXPECT_EQ(description(), "Print time: 25min 0s | Materials: 1.85 m");
    EXPECT_GOLDEN_FRAME("file_list");
}

} // namespace
