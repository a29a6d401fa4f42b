// The knob's record stream: the fuzzer's bytes written into an event device
// (a FIFO, as the knob driver's device delivers them) and read by the input
// system, which must pass on exactly the presses and turns the records hold.

#include "Check.h"
#include "FuzzSysroot.h"
#include "InputSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

namespace {

constexpr char const* DEVICE = "/dev/input/event0";

int g_writer = -1;
int g_presses = 0;
long long g_steps = 0;

void writeAll(unsigned char const* data, std::size_t size)
{
    while (size > 0) {
        ssize_t const written = write(g_writer, data, size);
        DISPLAY_CHECK(written > 0);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// What the records say, counted here on their own.
struct Expected
{
    int presses = 0;
    long long steps = 0;
    long long units = 0;

    void count(input_event const& event)
    {
        if (event.type == EV_KEY && event.value != 0 &&
            (event.code == KEY_ENTER || event.code == BTN_LEFT || event.code == BTN_MIDDLE)) {
            ++presses;
        } else if (event.type == EV_REL && event.code == REL_WHEEL) {
            steps += event.value == INT_MIN ? INT_MAX : -static_cast<long long>(event.value);
        } else if (event.type == EV_REL && event.code == REL_Y) {
            units = std::clamp<long long>(units + event.value, INT_MIN, INT_MAX);
            steps += units / InputSystem::UNITS_PER_STEP;
            units %= InputSystem::UNITS_PER_STEP;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSysroot& sysroot = FuzzSysroot::getInstance();
    sysroot.makeFifo(DEVICE);
    // Held open for writing for the whole run, so the reader never sees the end.
    g_writer = open(sysroot.hostPath(DEVICE).c_str(), O_RDWR | O_CLOEXEC);
    DISPLAY_CHECK(g_writer >= 0);
    InputSystem* input = InputSystem::getInstance();
    DISPLAY_CHECK(input->getDeviceNames() == std::vector<std::string>{"event0"});
    input->attachPressEvent([] { ++g_presses; });
    input->attachRotateEvent([](int steps) { g_steps += steps; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // A FIFO holds 64 KiB; a longer stream would wait for a reader.
    size = std::min<std::size_t>(size, 1024 * sizeof(input_event));
    InputSystem* input = InputSystem::getInstance();
    g_presses = 0;
    g_steps = 0;
    Expected expected;
    expected.units = input->getRotationRemainder();
    std::size_t const whole = size - size % sizeof(input_event);
    for (std::size_t offset = 0; offset < whole; offset += sizeof(input_event)) {
        input_event event;
        std::memcpy(&event, data + offset, sizeof(event));
        expected.count(event);
    }

    writeAll(data, size);
    input->update();
    // The start of a record whose rest has not come yet waits for it; zeros
    // complete it, so that each input starts afresh.
    if (size != whole) {
        input_event event{};
        std::memcpy(&event, data + whole, size - whole);
        expected.count(event);
        std::vector<unsigned char> const rest(sizeof(input_event) - (size - whole), 0);
        writeAll(rest.data(), rest.size());
        input->update();
    }
    DISPLAY_CHECK(g_presses == expected.presses);
    DISPLAY_CHECK(g_steps == expected.steps);
    DISPLAY_CHECK(input->getRotationRemainder() == expected.units);
    return 0;
}
