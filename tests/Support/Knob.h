#pragma once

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

private:
    void send(std::string const& bytes);

    std::string m_path;
    int m_descriptor = -1;
};
