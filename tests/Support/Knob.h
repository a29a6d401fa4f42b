#pragma once

#include <cstdint>
#include <string>

// The knob as a person turns it: a FIFO in the fake /dev/input that the
// program's InputSystem reads, fed with the kernel's input records. Each turn
// or press is followed by one pass of the main loop (input, window, bus), so
// the event travels InputSystem -> GuiWindow -> the focused screen exactly as
// on the printer and the frame after it is on the canvas. Like a person's
// knob, it reaches the screen that the last frame found focused: run a pass
// after showing a screen before turning.
class Knob
{
public:
    // Creates the FIFO and lets the InputSystem open it.
    explicit Knob(std::string const& name = "event-knob");
    ~Knob();
    Knob(Knob const&) = delete;
    Knob& operator=(Knob const&) = delete;

    // Turns by steps detents (negative backwards), then runs one pass.
    void turn(int steps);
    // Turns without running a pass, as a person turns while the program
    // sleeps between passes; the next pass reads it.
    void writeTurn(int steps);
    // Presses and releases the button, then runs one pass.
    void press();

    // One pass of the main loop without input.
    static void pass(int count = 1);

    // One input record as the kernel writes it, built from its layout rather
    // than from the program's struct: the time as two words of the process's
    // width (ignored by the program, so left 0), then the type, the code and
    // the value. 16 bytes on the board's 32-bit system, 24 on a 64-bit one.
    static std::string record(std::uint16_t type, std::uint16_t code, std::int32_t value);

private:
    void send(std::string const& bytes);

    std::string m_path;
    int m_descriptor = -1;
};
