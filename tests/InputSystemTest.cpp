/*
 * Exercises InputSystem by creating FIFOs and plain files in the test environment's input
 * directory and writing raw input records into them. After each update it checks the rotate and
 * press callbacks, the rotation remainder, the followed device names, the USB keyboard rule and
 * the beeps sent over a private bus. The expectations set the rules: 20 REL_Y units make one step,
 * REL_WHEEL gives one inverted step per unit, and key values 1 and 2 are presses while 0 is not.
 * All callbacks write to one static log, cleared at each attach.
 */
#include "InputSystem.h"

#include "DBus/DBusBeep.h"
#include "Gui/GuiScreen.h"
#include "Gui/GuiWindow.h"
#include "Support/Knob.h"
#include "Support/MockService.h"
#include "Support/PrivateBus.h"
#include "Support/TestEnvironment.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string inputPath(std::string const& name)
{
    // Maps a path under InputSystem's input directory into the test environment's host tree, so
    // FIFOs and files land where InputSystem looks.
    return TestEnvironment::hostPath(std::string(InputSystem::INPUT_DIRECTORY) + "/" + name);
}

// One input record to be encoded by Knob::record, filled with the linux/input.h type and code
// constants.
struct Event
{
    unsigned short type;
    unsigned short code;
    int value;
};

std::string records(std::vector<Event> const& events)
{
    std::string bytes;
    for (Event const& e : events) {
        // Records are concatenated with no separator, so a split at any byte offset leaves a
        // partial record that the reader has to keep.
        bytes += Knob::record(e.type, e.code, e.value);
    }
    return bytes;
}

// A FIFO in the fake /dev/input that the test writes input records into, as
// the kernel would for a real device.
class FakeDevice
{
public:
    explicit FakeDevice(std::string const& name) : m_path(inputPath(name))
    {
        // The FIFO is made with mode 0600 at construction so the next update already sees the
        // device. The descriptor is opened only on the first send.
        EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0) << m_path;
    }
    ~FakeDevice()
    {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    FakeDevice(FakeDevice const&) = delete;
    FakeDevice& operator=(FakeDevice const&) = delete;

    void send(std::vector<Event> const& events) { sendBytes(records(events)); }
    void sendBytes(std::string const& bytes)
    {
        if (m_descriptor < 0) {
            // Read-write, so the pipe stays open whether or not the display
            // has it open.
            m_descriptor = open(m_path.c_str(), O_RDWR | O_NONBLOCK);
            ASSERT_GE(m_descriptor, 0) << m_path;
        }
        ASSERT_EQ(write(m_descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Only the name is unlinked. The descriptor stays open until destruction, so the pipe and what
    // was written to it outlive the name.
    void remove() { ASSERT_EQ(unlink(m_path.c_str()), 0); }

private:
    std::string m_path;
    int m_descriptor = -1;
};

// Attaches callbacks that log what they receive.
std::vector<std::string>& attachLog(InputSystem* input)
{
    // The log is static so the capture-less lambdas can reach it. Each call clears it and attaches
    // both callbacks again on the singleton.
    static std::vector<std::string> log;
    log.clear();
    input->attachRotateEvent([](int steps) { log.push_back("rotate " + std::to_string(steps)); });
    input->attachPressEvent([] { log.push_back("press"); });
    return log;
}

using Log = std::vector<std::string>;

TEST(InputSystemTest, TheKnobTurnsIntoStepsAndPresses)
{
    FakeDevice knob("event0");
    InputSystem* input = InputSystem::getInstance();
    std::vector<std::string>& log = attachLog(input);
    struct Case
    {
        char const* name;
        std::vector<Event> events;
        Log calls;
        // Expected remainder after the case. REL_Y units are divided into steps of 20 with the
        // sign kept: 7 + 7 + 7 = 21 gives one step and leaves 1, and -25 gives -1 step and leaves
        // -5.
        int remainder;
    } const cases[] = {
        {"less than a step still reports",
         {{EV_REL, REL_Y, 7}, {EV_REL, REL_Y, 7}, {EV_REL, REL_Y, 7}},
         {"rotate 0", "rotate 0", "rotate 1"},
         1},
        {"backwards keeps a negative remainder", {{EV_REL, REL_Y, -25}}, {"rotate -1"}, -5},
        {"several steps at once", {{EV_REL, REL_Y, 45}}, {"rotate 2"}, 5},
        {"a wheel turns the other way, one step per unit",
         {{EV_REL, REL_WHEEL, 1}, {EV_REL, REL_WHEEL, -3}},
         {"rotate -1", "rotate 3"},
         0},
        {"press and release are one press", {{EV_KEY, KEY_ENTER, 1}, {EV_KEY, KEY_ENTER, 0}}, {"press"}, 0},
        {"mouse buttons press", {{EV_KEY, BTN_LEFT, 1}, {EV_KEY, BTN_MIDDLE, 1}}, {"press", "press"}, 0},
        {"an auto-repeat is another press",
         {{EV_KEY, KEY_ENTER, 1}, {EV_KEY, KEY_ENTER, 2}},
         {"press", "press"},
         0},
        {"everything else is ignored",
         {{EV_KEY, KEY_A, 1},
          {EV_KEY, BTN_RIGHT, 1},
          {EV_REL, REL_X, 40},
          {EV_SYN, SYN_REPORT, 0},
          {EV_ABS, ABS_Y, 3}},
         {},
         0},
    };
    for (auto const& c : cases) {
        // Start each case without a remainder.
        knob.send({{EV_REL, REL_Y, -input->getRotationRemainder()}});
        input->update();
        log.clear();

        knob.send(c.events);
        input->update();
        EXPECT_EQ(log, c.calls) << c.name;
        EXPECT_EQ(input->getRotationRemainder(), c.remainder) << c.name;
    }
}

TEST(InputSystemTest, WithoutCallbacksTurnsAddUpAndPressesDoNoHarm)
{
    FakeDevice knob("event0");
    InputSystem* input = InputSystem::getInstance();
    knob.send({{EV_REL, REL_Y, 30}, {EV_REL, REL_Y, 15}, {EV_KEY, KEY_ENTER, 1}, {EV_REL, REL_WHEEL, 1}});
    input->update();
    // With no rotate callback attached, the 45 units are only accumulated, and the wheel unit and
    // the press leave the remainder unchanged.
    EXPECT_EQ(input->getRotationRemainder(), 45);

    std::vector<std::string>& log = attachLog(input);
    // A zero movement is enough to turn the stored 45 units into 2 steps, leaving 5.
    knob.send({{EV_REL, REL_Y, 0}});
    input->update();
    EXPECT_EQ(log, Log{"rotate 2"});
    EXPECT_EQ(input->getRotationRemainder(), 5);
}

TEST(InputSystemTest, RecordsSplitAcrossWritesArriveWhole)
{
    FakeDevice knob("event0");
    InputSystem* input = InputSystem::getInstance();
    std::vector<std::string>& log = attachLog(input);
    std::string const bytes = records({{EV_REL, REL_Y, 20}, {EV_KEY, KEY_ENTER, 1}});
    // Size of one encoded record. The writes below split the stream at byte 5 of the first record
    // and at byte 5 of the second.
    std::size_t const record = Knob::record(0, 0, 0).size();

    knob.sendBytes(bytes.substr(0, 5));
    input->update();
    EXPECT_EQ(log, Log{});
    knob.sendBytes(bytes.substr(5, record));
    input->update();
    EXPECT_EQ(log, Log{"rotate 1"});
    knob.sendBytes(bytes.substr(5 + record));
    input->update();
    EXPECT_EQ(log, (Log{"rotate 1", "press"}));

    // Many records at once, more than one read takes.
    log.clear();
    std::vector<Event> many(100, Event{EV_REL, REL_WHEEL, 1});
    knob.send(many);
    input->update();
    EXPECT_EQ(log, Log(100, "rotate -1"));
}

TEST(InputSystemTest, DevicesThatAppearAndVanishAreFollowed)
{
    InputSystem* input = InputSystem::getInstance();
    std::vector<std::string>& log = attachLog(input);
    EXPECT_EQ(input->getDeviceNames(), std::vector<std::string>{});

    // A new FIFO: no identity to probe, so it is taken in at once, without
    // waiting and without blocking on a pipe that nobody writes yet.
    FakeDevice second("event2");
    input->update();
    EXPECT_EQ(input->getDeviceNames(), std::vector<std::string>{"event2"});
    second.send({{EV_REL, REL_Y, 20}});
    input->update();
    EXPECT_EQ(log, Log{"rotate 1"});

    // Entries that are not event devices, or cannot be opened, are passed by.
    FakeDevice mouse("mouse0");
    // A directory named like an event device cannot be read as one and must be passed over, as
    // must mouse0.
    std::filesystem::create_directory(inputPath("event9"));
    // What the open device holds, even half a record, survives the change.
    std::string const press = records({{EV_KEY, KEY_ENTER, 1}});
    second.sendBytes(press.substr(0, 3));
    FakeDevice first("event1");
    input->update();
    // Names are listed in order, and the log below shows event1 read before event2 within the same
    // update.
    EXPECT_EQ(input->getDeviceNames(), (std::vector<std::string>{"event1", "event2"}));
    second.sendBytes(press.substr(3));
    first.send({{EV_REL, REL_WHEEL, 2}});
    input->update();
    EXPECT_EQ(log, (Log{"rotate 1", "rotate -2", "press"}));

    // A device that vanishes still delivers what it sent before; the others go on.
    log.clear();
    first.send({{EV_KEY, BTN_LEFT, 1}});
    // The record is written before the name is removed, so one update both delivers it and drops
    // event1 from the list.
    first.remove();
    input->update();
    EXPECT_EQ(input->getDeviceNames(), std::vector<std::string>{"event2"});
    EXPECT_EQ(log, Log{"press"});
    second.send({{EV_REL, REL_Y, -20}});
    input->update();
    EXPECT_EQ(log, (Log{"press", "rotate -1"}));
}

TEST(InputSystemTest, APlainFileIsReadOnce)
{
    TestEnvironment::writeFile(std::string(InputSystem::INPUT_DIRECTORY) + "/event4",
                               records({{EV_REL, REL_Y, 40}, {EV_KEY, KEY_ENTER, 1}}));
    InputSystem* input = InputSystem::getInstance();
    std::vector<std::string>& log = attachLog(input);
    // The second update adds nothing, so a plain file's records are delivered once: 40 units as 2
    // steps, then the press.
    input->update();
    input->update();
    EXPECT_EQ(log, (Log{"rotate 2", "press"}));
}

TEST(InputSystemTest, TheKeyboardProgramStartsOnlyForAUsbKeyboard)
{
    unsigned long const key = 1UL << EV_KEY;
    unsigned long const repeat = 1UL << EV_REP;
    // Bit sets of event types for a device. The cases require a USB bus, both EV_KEY and EV_REP,
    // and neither EV_REL nor EV_ABS.
    unsigned long const keyboard = (1UL << EV_SYN) | key | repeat | (1UL << EV_MSC) | (1UL << EV_LED);
    struct Case
    {
        char const* name;
        unsigned int bus;
        unsigned long types;
        bool keyboard;
    } const cases[] = {
        {"USB keyboard", BUS_USB, keyboard, true},
        {"keyboard on another bus", BUS_I8042, keyboard, false},
        {"USB mouse", BUS_USB, keyboard | (1UL << EV_REL), false},
        {"USB device with absolute axes", BUS_USB, keyboard | (1UL << EV_ABS), false},
        {"keys without repeat", BUS_USB, key, false},
        {"repeat without keys", BUS_USB, repeat, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(InputSystem::isUsbKeyboard(c.bus, c.types), c.keyboard) << c.name;
    }

    // A FIFO has no identity: the program is not started for it.
    std::string const marker = TestEnvironment::hostPath("/started");
    // The keyboard program is made a script that touches a marker file, so the marker's absence
    // afterwards shows that the program did not run.
    TestEnvironment::writeFile(InputSystem::KEYBOARD_PROGRAM, "#!/bin/sh\ntouch '" + marker + "'\n");
    chmod(TestEnvironment::hostPath(InputSystem::KEYBOARD_PROGRAM).c_str(), 0755);
    InputSystem* input = InputSystem::getInstance();
    FakeDevice device("event3");
    input->update();
    EXPECT_EQ(input->getDeviceNames(), std::vector<std::string>{"event3"});
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// A screen that logs the knob.
class KnobScreen : public GuiScreen
{
public:
    KnobScreen(GuiScreen* parent, Log* log_) : GuiScreen(parent), log(log_) {}
    void buttonRotate(int steps) override { log->push_back("rotate " + std::to_string(steps)); }
    void buttonClick() override { log->push_back("click"); }

private:
    Log* log;
};

TEST(InputSystemTest, TheWindowHandsTheKnobToTheScreenInFront)
{
    FakeDevice knob("event0");
    GuiWindow* window = GuiWindow::getInstance();
    Log log;
    auto* screen = new KnobScreen(window->getInitialScreen(), &log);
    screen->show();
    // One window update runs first, so the new screen is in front before the knob is read.
    window->update();

    knob.send({{EV_REL, REL_Y, 40}, {EV_KEY, KEY_ENTER, 1}, {EV_KEY, KEY_ENTER, 0}});
    InputSystem::getInstance()->update();
    // 40 units give 2 steps, and a press followed by a release reaches the screen as a single
    // click.
    EXPECT_EQ(log, (Log{"rotate 2", "click"}));
}

TEST(InputSystemTest, EveryPressBeepsThroughTheBeeper)
{
    PrivateBus bus;
    MockService beeper(DBusBeep::SERVICE);
    // The mock beeper accepts beep calls taking two uint32 values and returning nothing, and
    // records each call as text.
    beeper.addMethod(DBusBeep::PATH, "beep", "uu", "");
    FakeDevice knob("event0");
    InputSystem* input = InputSystem::getInstance();
    knob.send({{EV_KEY, KEY_ENTER, 1}, {EV_KEY, KEY_ENTER, 2}, {EV_KEY, KEY_ENTER, 0}, {EV_REL, REL_Y, 20}});
    input->update();
    EXPECT_EQ(beeper.calls(),
              (std::vector<std::string>{"beep(uint32 440, uint32 25)", "beep(uint32 440, uint32 25)"}))
        << "a press and an auto-repeat beep, without callbacks too; a release and a turn do not";
}

} // namespace
