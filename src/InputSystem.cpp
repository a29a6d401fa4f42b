/*
 * Reads the input device nodes of INPUT_DIRECTORY without blocking and turns their events into
 * rotation and press callbacks, with a beep through D-Bus on each press. update polls the inotify
 * descriptor first and then each open device in the same order, so poll entry i + 1 belongs to
 * device i. Creation or deletion of a node in the folder makes it rescan the folder, keeping
 * still-present devices open, and a newly created USB keyboard node makes it run the keyboard
 * program and wait for it to end. Each device carries over any part record left by a read.
 */
#include "InputSystem.h"

#include "DBus/DBusBeep.h"
#include "Platform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Device reads are cut into whole records of this size; a leftover tail waits for the next read.
constexpr std::size_t RECORD_SIZE = sizeof(input_event);
// Records read with one call; a frame rarely brings more.
constexpr std::size_t RECORDS_PER_READ = 32;
// How long a new device node may take to become usable after it appears.
constexpr useconds_t DEVICE_SETTLE_TIME_US = 1000000;

std::string devicePath(std::string const& name)
{
    return std::string(InputSystem::INPUT_DIRECTORY) + "/" + name;
}

bool isEventDevice(std::string const& name)
{
    // Only names that start with the whole prefix match; a shorter name cannot.
    return name.compare(0, std::strlen(InputSystem::DEVICE_PREFIX), InputSystem::DEVICE_PREFIX) == 0;
}

// Device number and inode must both match, so a new node that took an old one's name is not taken
// as the same device.
bool sameFile(int descriptor, std::string const& hostPath)
{
    struct stat opened
    {};
    struct stat named
    {};
    return fstat(descriptor, &opened) == 0 && stat(hostPath.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Quotes a path for the shell.
std::string shellQuoted(std::string const& text)
{
    // Each single quote becomes close quote, escaped quote, open quote: a'b turns into 'a'\''b',
    // which the shell reads back as a'b.
    std::string quoted = "'";
    for (char const character : text) {
        if (character == '\'') {
            quoted += "'\\''";
        } else {
            quoted += character;
        }
    }
    return quoted + "'";
}

int saturatedSum(int a, int b)
{
    // The sum of two ints always fits in a long long, and the clamp keeps the result at the int
    // limits: INT_MAX + 5 stays INT_MAX.
    long long const sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace

InputSystem* InputSystem::getInstance()
{
    // Made once on the first call and never deleted.
    static InputSystem* const instance = new InputSystem();
    return instance;
}

InputSystem::InputSystem()
{
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without inotify, or without the watch, the nodes present now are still opened, but later
    // ones are not noticed through inotify.
    if (m_inotify < 0 || inotify_add_watch(m_inotify, Platform::hostPath(INPUT_DIRECTORY).c_str(),
                                           IN_CREATE | IN_DELETE) < 0) {
        std::cerr << "Cannot watch '" << INPUT_DIRECTORY << "' for input devices: " << std::strerror(errno)
                  << std::endl;
    }
    refreshInputHandles();
}

void InputSystem::attachRotateEvent(std::function<void(int)> callback)
{
    m_rotate_callback = std::move(callback);
}

void InputSystem::attachPressEvent(std::function<void()> callback)
{
    m_press_callback = std::move(callback);
}

void InputSystem::beep(int frequency, int duration)
{
    DBusBeep::getInstance()->beep(frequency, duration);
}

void InputSystem::update()
{
    // The skip flag is cleared before it is acted on, so one request skips only this update.
    bool const nothingToRead = m_nothing_to_read;
    m_nothing_to_read = false;
    if (nothingToRead || !findDescriptorsWithData()) {
        return;
    }
    // The first poll entry is always the inotify descriptor.
    if (m_poll_entries.front().revents != 0) {
        readHotPlug();
    }
    for (std::size_t i = 0; i < m_devices.size();) {
        // Only devices that poll reported are read; a device whose read fails is closed and
        // erased, and i stays put because the next device moves into its slot.
        if (!m_devices[i].has_data || readDevice(m_devices[i])) {
            ++i;
        } else {
            close(m_devices[i].descriptor);
            m_devices.erase(m_devices.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void InputSystem::addPollDescriptors(std::vector<pollfd>& descriptors) const
{
    // A negative descriptor (no inotify) is skipped by poll.
    descriptors.push_back(pollfd{m_inotify, POLLIN, 0});
    for (Device const& device : m_devices) {
        descriptors.push_back(pollfd{device.descriptor, POLLIN, 0});
    }
}

bool InputSystem::findDescriptorsWithData()
{
    m_poll_entries.clear();
    addPollDescriptors(m_poll_entries);
    // A failed poll (a signal) leaves everything for the next update.
    if (poll(m_poll_entries.data(), static_cast<nfds_t>(m_poll_entries.size()), 0) <= 0) {
        return false;
    }
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        // Device i's poll entry is at i + 1, past the inotify entry.
        m_devices[i].has_data = m_poll_entries[i + 1].revents != 0;
    }
    return true;
}

void InputSystem::readHotPlug()
{
    if (m_inotify < 0) {
        return;
    }
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t const length = read(m_inotify, buffer, sizeof(buffer));
        // The descriptor does not block, so the loop ends once the queue is empty (a read of -1)
        // or at 0.
        if (length <= 0) {
            break;
        }
        // Each event is its header followed by event.len name bytes; the name length is limited to
        // what was read, and strnlen stops at the padding zeros.
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof(event));
            char const* name = buffer + offset + sizeof(inotify_event);
            std::size_t const nameLength = std::min<std::size_t>(
                event.len, static_cast<std::size_t>(length - offset) - sizeof(inotify_event));
            std::string const entry(name, strnlen(name, nameLength));
            if (!entry.empty() && (event.mask & IN_CREATE) != 0) {
                // A keyboard is looked for on creation, before the rescan opens the node.
                startKeyboardProgramForUsbKeyboard(entry);
            }
            if (!entry.empty() && (event.mask & (IN_CREATE | IN_DELETE)) != 0) {
                changed = true;
            }
            // Events were dropped: only a new look at the folder is sure.
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changed = true;
            }
            // The step is the header plus the name field, padding included, which is where the
            // next event begins.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    if (changed) {
        refreshInputHandles();
    }
}

void InputSystem::startKeyboardProgramForUsbKeyboard(std::string const& name)
{
    if (!isEventDevice(name)) {
        return;
    }
    std::string const path = Platform::hostPath(devicePath(name));
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT means the node is already gone, so there is no retry; any other failure is retried
    // once after a wait, which holds up this update for a second.
    if (descriptor < 0 && errno != ENOENT) {
        // The node may not be usable yet when it appears.
        usleep(DEVICE_SETTLE_TIME_US);
        descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (descriptor < 0) {
        return;
    }
    input_id identity{};
    unsigned long eventTypes = 0;
    bool const identified = ioctl(descriptor, EVIOCGID, &identity) == 0 &&
                            ioctl(descriptor, EVIOCGBIT(0, sizeof(eventTypes)), &eventTypes) >= 0;
    close(descriptor);
    if (identified && isUsbKeyboard(identity.bustype, eventTypes)) {
        // Runs until the program ends; the display waits meanwhile.
        int const status = std::system(shellQuoted(Platform::hostPath(KEYBOARD_PROGRAM)).c_str());
        // -1 means no child could be run; a normal exit with a non-zero status is reported, and an
        // end by a signal is not.
        if (status == -1) {
            std::cerr << "Cannot start the keyboard program " << KEYBOARD_PROGRAM << ": "
                      << std::strerror(errno) << std::endl;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            std::cerr << "The keyboard program " << KEYBOARD_PROGRAM << " ended with status "
                      << WEXITSTATUS(status) << std::endl;
        }
    }
}

bool InputSystem::isUsbKeyboard(unsigned int busType, unsigned long eventTypes)
{
    auto has = [eventTypes](unsigned int type) { return (eventTypes & (1UL << type)) != 0; };
    // USB, keys with auto-repeat and no relative or absolute axes: a mouse also sends EV_KEY but
    // has EV_REL, so it is refused.
    return busType == BUS_USB && has(EV_KEY) && has(EV_REP) && !has(EV_REL) && !has(EV_ABS);
}

void InputSystem::refreshInputHandles()
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(Platform::hostPath(INPUT_DIRECTORY).c_str())) {
        while (dirent const* entry = readdir(directory)) {
            if (isEventDevice(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        closedir(directory);
    }
    // Sorting puts the devices, and so their poll entries, in name order.
    std::sort(names.begin(), names.end());

    // Devices that are still there stay open, so nothing they hold is lost.
    std::vector<Device> devices;
    for (std::string const& name : names) {
        std::string const path = Platform::hostPath(devicePath(name));
        // A device is kept only when both its name and the file behind its descriptor still match;
        // a replaced node is opened again.
        auto const kept = std::find_if(m_devices.begin(), m_devices.end(), [&](Device const& device) {
            return device.name == name && sameFile(device.descriptor, path);
        });
        if (kept != m_devices.end()) {
            devices.push_back(std::move(*kept));
            // Erasing the kept entry leaves in m_devices only the devices that went away.
            m_devices.erase(kept);
            continue;
        }
        // A node that cannot be opened is left out until the next rescan.
        int const descriptor = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0) {
            devices.push_back(Device{name, descriptor, {}});
        }
    }
    // A device that went away may still hold events sent before it went.
    for (Device& gone : m_devices) {
        // Whatever events it still holds reach the callbacks before it is closed.
        readDevice(gone);
        close(gone.descriptor);
    }
    m_devices = std::move(devices);
}

bool InputSystem::readDevice(Device& device)
{
    unsigned char buffer[RECORD_SIZE * RECORDS_PER_READ];
    for (;;) {
        // A pipe may deliver part of a record; its start waits here for the rest.
        std::size_t const carried = device.partial.size();
        std::copy(device.partial.begin(), device.partial.end(), buffer);
        ssize_t const length = read(device.descriptor, buffer + carried, sizeof(buffer) - carried);
        if (length < 0) {
            if (errno == EINTR) {
                continue;
            }
            // EAGAIN means the device is drained and stays; any other error returns false so
            // update closes it.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        // A read of 0 ends this pass but keeps the device.
        if (length == 0) {
            return true;
        }
        std::size_t const total = carried + static_cast<std::size_t>(length);
        // With a 24-byte record, 10 carried bytes and a read of 50 give 60 bytes: 48 are handled
        // as two records and 12 are carried.
        std::size_t const whole = total - total % RECORD_SIZE;
        device.partial.assign(buffer + whole, buffer + total);
        for (std::size_t offset = 0; offset < whole; offset += RECORD_SIZE) {
            input_event event;
            std::memcpy(&event, buffer + offset, RECORD_SIZE);
            handleEvent(event);
        }
    }
}

void InputSystem::handleEvent(input_event const& event)
{
    if (event.type == EV_KEY) {
        // A value of 0 is a release; 1 a press and 2 an auto-repeat.
        if (event.value != 0 &&
            (event.code == KEY_ENTER || event.code == BTN_LEFT || event.code == BTN_MIDDLE)) {
            beep(PRESS_BEEP_FREQUENCY, PRESS_BEEP_DURATION);
            if (m_press_callback) {
                m_press_callback();
            }
        }
    } else if (event.type == EV_REL && event.code == REL_Y) {
        // Units build up until they make whole steps: two and a half steps' worth calls back with
        // 2 and keeps the half. A negative total truncates toward zero and keeps a negative
        // remainder.
        m_rotation = saturatedSum(m_rotation, event.value);
        // Without a rotate callback the units keep adding up, held at the int limits.
        if (m_rotate_callback) {
            int const steps = m_rotation / UNITS_PER_STEP;
            m_rotation %= UNITS_PER_STEP;
            m_rotate_callback(steps);
        }
    } else if (event.type == EV_REL && event.code == REL_WHEEL) {
        if (m_rotate_callback) {
            // A wheel turned away from the user moves back through the menus.
            m_rotate_callback(event.value == INT_MIN ? INT_MAX : -event.value);
        }
    }
}

// The names come in the current device order, which is name order from the last rescan.
std::vector<std::string> InputSystem::getDeviceNames() const
{
    std::vector<std::string> names;
    for (Device const& device : m_devices) {
        names.push_back(device.name);
    }
    return names;
}
