#pragma once

#include "UnicodeString.h"

class Wizard;
class WizardAlphaNumericChoice;

// The choice of an X or Y offset, in half millimetres from -20 to +20.
namespace WizardXyOffsetChoicesHelper {

// The number of half millimetres either side of 0.
constexpr int HALF_STEPS = 40;
constexpr char const* DEFAULT_KEY = "+00.0";

// A choice page of the wizard with the options "-20.0" ... "-00.5", "+00.0",
// "+00.5" ... "+20.0" (each the key of its own text), opening on "+00.0".
WizardAlphaNumericChoice* createOffsetChoiceScreen(Wizard* wizard, UnicodeString const& title);

} // namespace WizardXyOffsetChoicesHelper
