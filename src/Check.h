#pragma once

// Stops the process when a programming error breaks one of the program's
// invariants, in every build type (unlike assert, which release builds drop).
// The message names the source file, the line and the condition, as assert
// does, so the failure can be found in the journal.
#define DISPLAY_CHECK(condition)                                                                             \
    ((condition) ? static_cast<void>(0) : displayCheckFailed(#condition, __FILE__, __LINE__, __func__))

// Reports a failed DISPLAY_CHECK on standard error and aborts.
[[noreturn]] void displayCheckFailed(char const* condition, char const* file, int line, char const* function);
