/*
 * Feeds the program's input system through a FIFO that stands in for an input device, writing raw
 * kernel input records into it. After each record batch, pass() runs the input system, the window
 * and the bus in that order, so the event reaches a screen within the same call.
 */
#include "Knob.h"

#include "DBus/Bus.h"
#include "Gui/GuiWindow.h"
#include "InputSystem.h"
#include "TestEnvironment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

Knob::Knob(std::string const& name)
    : m_path(TestEnvironment::hostPath(std::string(InputSystem::INPUT_DIRECTORY) + "/" + name))
{
    // mkfifo fails if the path already exists, for example when a second Knob with the same name
    // is alive.
    EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0) << m_path;
    // Read-write, so that writing never waits for the program to open it.
    m_descriptor = open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_GE(m_descriptor, 0) << m_path;
    // The window exists before the input system's first update, which runs here so that the
    // program opens the new FIFO before any record is written.
    GuiWindow::getInstance();
    InputSystem::getInstance()->update();
}

Knob::~Knob()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

void Knob::turn(int steps)
{
    writeTurn(steps);
    pass();
}

void Knob::writeTurn(int steps)
{
    // A turn is one relative Y record scaled by UNITS_PER_STEP; for instance, turn(-1) writes
    // -UNITS_PER_STEP. The SYN_REPORT record closes the batch.
    send(record(EV_REL, REL_Y, steps * InputSystem::UNITS_PER_STEP) + record(EV_SYN, SYN_REPORT, 0));
}

void Knob::press()
{
    // Value 1 is key down and 0 is key up, both in the same batch before one SYN_REPORT.
    send(record(EV_KEY, KEY_ENTER, 1) + record(EV_KEY, KEY_ENTER, 0) + record(EV_SYN, SYN_REPORT, 0));
    pass();
}

void Knob::pass(int count)
{
    for (int i = 0; i < count; ++i) {
        InputSystem::getInstance()->update();
        GuiWindow::getInstance()->update();
        DBus::Bus::getInstance()->update();
    }
}

std::string Knob::record(std::uint16_t type, std::uint16_t code, std::int32_t value)
{
    // Two native unsigned longs, each 4 or 8 bytes wide, are followed by 2 + 2 + 4 bytes, which
    // gives 16 or 24 bytes, all in the machine's byte order.
    unsigned long const time[2] = {0, 0};
    std::string bytes(reinterpret_cast<char const*>(time), sizeof(time));
    bytes.append(reinterpret_cast<char const*>(&type), sizeof(type));
    bytes.append(reinterpret_cast<char const*>(&code), sizeof(code));
    bytes.append(reinterpret_cast<char const*>(&value), sizeof(value));
    return bytes;
}

void Knob::send(std::string const& bytes)
{
    // The descriptor is non-blocking, so a full FIFO gives a short write or -1; either fails here,
    // and ASSERT leaves only this function.
    ASSERT_EQ(write(m_descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}
