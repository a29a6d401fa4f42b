#pragma once

#include "Gui/GuiFontFactory.h"

#include <string>

// Where the panel shows a text: the widget, its font, the room it leaves the
// text, and what it does with a longer one. The table behind find() names
// the place of every context; the contexts are chosen by the widget that
// shows the text, so a context tells the place.
struct TextPlace
{
    enum Kind
    {
        // One line that must fit the width: buttons and titles.
        LINE,
        // Wrapped to the width, and a taller text scrolls with the knob; only
        // a word wider than a line, which is cut between characters, does
        // not fit.
        WRAP,
        // One line that scrolls sideways when it is longer than its room:
        // list entries, main menu buttons, status lines.
        SCROLL,
        // Wrapped to the width in a label of a fixed height that does not
        // scroll: the wrapped text must not be taller.
        BOX,
    };

    char const* widget;
    Kind kind;
    GuiFontFactory::Size size;
    int width;
    // For a place as wide as an untranslated text in fixed-width characters
    // (its character count times the font's widest advance): that text.
    char const* widthOfText = nullptr;
    // The height of a BOX, in pixels.
    int height = 0;

    // The place of a text: one of the few texts placed one by one, else the
    // longest context of the table that the text's context starts with (up
    // to a blank, so "@info:tooltip days" is an "@info:tooltip"); null for a
    // context the table does not know.
    static TextPlace const* find(std::string const& context, std::string const& source);
};
