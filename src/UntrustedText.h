#pragma once

#include "UnicodeString.h"

#include <string>

// Texts that come from outside the printer (web messages, the names and
// captions that web clients send, file names on a USB drive) made fit for
// the panel. They are taken as plain text, never as a template: nothing in
// them is substituted or split into pages. Control characters become blanks, and an overlong text is cut, so
// that no one has to turn the knob through thousands of rows to reach a
// button.
class UntrustedText
{
public:
    // Code points and lines of a message, and code points of a name.
    static constexpr int MESSAGE_LENGTH = 280;
    static constexpr int MESSAGE_LINES = 8;
    static constexpr int NAME_LENGTH = 32;
    // Ends a text that was cut.
    static constexpr char const* CUT_MARK = "...";

    // A message: its line breaks are kept up to MESSAGE_LINES lines (later
    // ones become blanks), and it is cut to MESSAGE_LENGTH code points.
    static UnicodeString message(std::string const& text);
    // One line (a name, a caption): every control character, line breaks
    // included, becomes a blank; blanks at either end are dropped and the
    // rest is cut to maxLength code points.
    static UnicodeString line(std::string const& text, int maxLength = NAME_LENGTH);

private:
    static UnicodeString cut(UnicodeString const& text, int maxLength);
};
