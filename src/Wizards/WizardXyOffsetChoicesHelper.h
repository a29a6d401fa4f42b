#pragma once

#include "UnicodeString.h"

#include <string>

class Variant;
class Wizard;
class WizardAlphaNumericChoice;

// The choice of an X or Y offset, in half millimetres from -20 to +20.
namespace WizardXyOffsetChoicesHelper {

// The number of half millimetres either side of 0.
constexpr int HALF_STEPS = 40;
constexpr char const* DEFAULT_KEY = "+00.0";
// The printer's stored offsets, by axis, in the answer of getXyOffsetIndexes.
constexpr char const* X_AXIS = "X";
constexpr char const* Y_AXIS = "Y";

// A choice page of the wizard with the options "-20.0" ... "-00.5", "+00.0",
// "+00.5" ... "+20.0" (each the key of its own text), opening on "+00.0".
WizardAlphaNumericChoice* createOffsetChoiceScreen(Wizard* wizard, UnicodeString const& title);

// The option that a stored offset selects: the one it names, as a number or
// as a text such as "1.5" or "+01.5". Anything else (no value, a word, a
// value between two options or beyond the range) selects the zero offset,
// so that a press never sends an offset that nobody chose.
std::string optionKeyFor(Variant const& storedOffset);

// Whenever the wizard's procedure starts (after the wizard has shown
// itself), selects on both choices the offsets that the printer stores.
void preselectStoredOffsets(Wizard* wizard, WizardAlphaNumericChoice* xChoice,
                            WizardAlphaNumericChoice* yChoice);

} // namespace WizardXyOffsetChoicesHelper
