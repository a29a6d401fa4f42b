#pragma once

#include "PollSource.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct input_event;

// Reads the knob (and whatever else is plugged in) from the Linux input event
// devices in /dev/input, without blocking, once per frame; only the devices
// that have something to read are read. Rotation becomes a
// signed number of steps, the button a press acknowledged with a beep. Devices
// that appear or vanish are followed through inotify, and a USB keyboard that
// is plugged in starts the keyboard program.
class InputSystem : public PollSource
{
public:
    static constexpr char const* INPUT_DIRECTORY = "/dev/input";
    static constexpr char const* DEVICE_PREFIX = "event";
    static constexpr char const* KEYBOARD_PROGRAM = "/usr/bin/rogue";
    // The knob reports this many REL_Y units per step.
    static constexpr int UNITS_PER_STEP = 20;
    static constexpr int PRESS_BEEP_FREQUENCY = 440;
    static constexpr int PRESS_BEEP_DURATION = 25;

    static InputSystem* getInstance();

    InputSystem(InputSystem const&) = delete;
    InputSystem& operator=(InputSystem const&) = delete;

    // Replace the callback that receives rotation steps (also 0 for a turn
    // of less than a step) and the one that receives presses.
    void attachRotateEvent(std::function<void(int)> callback);
    void attachPressEvent(std::function<void()> callback);

    // Takes in devices that appeared or vanished, then delivers every event
    // waiting on the devices. One poll tells which descriptors have data;
    // after the main loop's wait found none, not even that.
    void update();

    // The inotify descriptor and the devices.
    void addPollDescriptors(std::vector<pollfd>& descriptors) const override;
    void setNothingToRead(bool nothingToRead) override { m_nothing_to_read = nothingToRead; }

    void beep(int frequency, int duration);

    // True for the identity and event types of a USB keyboard: keys with
    // auto-repeat and no relative or absolute axes.
    static bool isUsbKeyboard(unsigned int busType, unsigned long eventTypes);

    // Relative units turned but not yet passed on as a step.
    int getRotationRemainder() const { return m_rotation; }
    // The names of the open devices, in the order they are read.
    std::vector<std::string> getDeviceNames() const;

private:
    struct Device
    {
        std::string name;
        int descriptor = -1;
        // The start of a record whose rest has not arrived yet.
        std::vector<unsigned char> partial;
        // Something to read (or a hang-up) at this update; a new device is
        // read at once, whatever it already holds.
        bool has_data = true;
    };

    InputSystem();
    // Marks the devices that have data; false when nothing has.
    bool findDescriptorsWithData();
    void readHotPlug();
    void refreshInputHandles();
    // Reads what the device has; false when the device is gone or broken.
    bool readDevice(Device& device);
    void handleEvent(input_event const& event);
    void startKeyboardProgramForUsbKeyboard(std::string const& name);

    std::function<void(int)> m_rotate_callback;
    std::function<void()> m_press_callback;
    int m_inotify = -1;
    std::vector<Device> m_devices;
    // The poll entries of the inotify descriptor and the devices, kept so
    // that an update allocates nothing.
    std::vector<pollfd> m_poll_entries;
    bool m_nothing_to_read = false;
    int m_rotation = 0;
};
