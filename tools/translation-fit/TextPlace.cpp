#include "TextPlace.h"

#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"

#include <cstring>

namespace {

using Size = GuiFontFactory::Size;

// Buttons and title bars wrap their text one column inside each edge.
constexpr int TEXT_INSET = 2;
// The icons of the menus' title bars (resources/icon_*.txt) are 11 pixels
// wide; a menu title has the room beside one.
constexpr int TITLE_ICON_WIDTH = 11;

constexpr TextPlace FULL_WIDTH_BUTTON{"full-width button", TextPlace::LINE, Size::SIZE_10,
                                      GuiButton::FULL_WIDTH_RECT.w - TEXT_INSET};
constexpr TextPlace HALF_BUTTON{"half button", TextPlace::LINE, Size::SIZE_10,
                                GuiButton::LEFT_RECT.w - TEXT_INSET};
constexpr TextPlace MENU_TITLE{"menu title bar", TextPlace::LINE, Size::SIZE_10,
                               GuiTitleBar::DEFAULT_RECT.w - TEXT_INSET - TITLE_ICON_WIDTH};
constexpr TextPlace PLAIN_MENU_TITLE{"menu title bar without icon", TextPlace::LINE, Size::SIZE_10,
                                     GuiTitleBar::DEFAULT_RECT.w - TEXT_INSET};
constexpr TextPlace SCREEN_TITLE{"screen title", TextPlace::LINE, Size::SIZE_10, GuiLabel::DEFAULT_RECT.w};
// A label of one line that does not wrap: the status lines of the printing
// screens and the caption above a temperature.
constexpr TextPlace ONE_LINE_LABEL{"one-line label", TextPlace::LINE, Size::SIZE_10,
                                   GuiLabel::DEFAULT_RECT.w};
constexpr TextPlace USAGE_TIP{"usage tip", TextPlace::LINE, Size::SIZE_10, GuiLabel::DEFAULT_RECT.w};
// A text taller than its label leaves two columns to the label's slider.
constexpr TextPlace INFO_TEXT{"info text", TextPlace::WRAP, Size::SIZE_10, GuiLabel::DEFAULT_RECT.w - 2};
constexpr TextPlace LIST_ENTRY{"list entry", TextPlace::SCROLL, Size::SIZE_10, GuiListbox::DEFAULT_RECT.w};
constexpr TextPlace STATUS_LINE{"status line", TextPlace::SCROLL, Size::SIZE_10, GuiListbox::DEFAULT_RECT.w};
// The value-choice page lines its values up after the longer caption, as it
// stands untranslated.
constexpr TextPlace CAPTION{"caption", TextPlace::LINE, Size::SIZE_10, 0, "Current value"};
// The description above a value that the knob sets (ParameterTuningScreen):
// two lines, as the knob turns the value and cannot scroll the text.
constexpr TextPlace TUNING_DESCRIPTION{"value screen description", TextPlace::BOX, Size::SIZE_10,
                                       GuiLabel::DEFAULT_RECT.w,   nullptr,        24};
constexpr TextPlace MAIN_MENU_BUTTON{"main menu button", TextPlace::SCROLL, Size::SIZE_10,
                                     GuiListbox::DEFAULT_RECT.w};

struct ContextPlace
{
    char const* context;
    TextPlace const* place;
};

ContextPlace const CONTEXT_PLACES[] = {
    {"@action:button", &FULL_WIDTH_BUTTON},
    {"@action:button short", &HALF_BUTTON},
    {"@action:inmenu", &LIST_ENTRY},
    {"@item:inmenu", &LIST_ENTRY},
    {"@item:inmenu icon", &MAIN_MENU_BUTTON},
    {"@item:inlistbox", &LIST_ENTRY},
    {"@option:check", &LIST_ENTRY},
    {"@option:radio", &LIST_ENTRY},
    {"@info", &INFO_TEXT},
    {"@info:error", &INFO_TEXT},
    {"@info:progress", &INFO_TEXT},
    {"@info:usagetip", &USAGE_TIP},
    {"@info:status", &STATUS_LINE},
    {"@info:tooltip", &STATUS_LINE},
    {"@info:buildplate", &STATUS_LINE},
    {"@info:title", &SCREEN_TITLE},
    {"@title:menu", &MENU_TITLE},
    {"@title:window", &SCREEN_TITLE},
};

struct SourcePlace
{
    char const* context;
    char const* source;
    TextPlace const* place;
};

// Texts shown in a narrower place than their context names.
SourcePlace const SOURCE_PLACES[] = {
    // The fault screen's answers beside "IGNORE".
    {"@action:button", "CALIBRATE", &HALF_BUTTON},
    {"@action:button", "INSTALL", &HALF_BUTTON},
    {"@title:menu", "Language selection", &PLAIN_MENU_TITLE},
    {"@info:status", "Current value", &CAPTION},
    {"@info:status", "New value", &CAPTION},
    {"@title:window", "Set build plate temperature", &TUNING_DESCRIPTION},
    {"@title:window", "Set fan speed", &TUNING_DESCRIPTION},
    {"@title:window", "Set brightness\nframe lights", &TUNING_DESCRIPTION},
    {"@title:window", "Set temperature", &TUNING_DESCRIPTION},
    {"@title:window", "Set print speed", &TUNING_DESCRIPTION},
    {"@title:menu", "Set material flow", &TUNING_DESCRIPTION},
    // The printing and pre-printing screens' status lines.
    {"@info", "Printing:", &ONE_LINE_LABEL},
    {"@info", "Print paused.", &ONE_LINE_LABEL},
    {"@info", "Resuming:", &ONE_LINE_LABEL},
    {"@info", "Preparing to print:", &ONE_LINE_LABEL},
    {"@info", "Preparing...", &ONE_LINE_LABEL},
    {"@info", "Active leveling...", &ONE_LINE_LABEL},
    {"@info", "Heating build plate..", &ONE_LINE_LABEL},
    {"@info", "Heating Hotcarts...", &ONE_LINE_LABEL},
    {"@info:tooltip", "Please wait...", &ONE_LINE_LABEL},
    // The caption above the temperature while moving material by hand.
    {"@info", "Hotcart temperature", &ONE_LINE_LABEL},
    // Shown below the end of a print in its wrapped text.
    {"@info:usagetip", "Carefully remove the print from the build plate.", &INFO_TEXT},
    // A check box of the print head menu.
    {"@title:window", "Flow sensor {number}", &LIST_ENTRY},
};

bool startsContext(std::string const& context, char const* prefix)
{
    std::size_t const length = std::strlen(prefix);
    return context.compare(0, length, prefix) == 0 && (context.size() == length || context[length] == ' ');
}

} // namespace

TextPlace const* TextPlace::find(std::string const& context, std::string const& source)
{
    for (SourcePlace const& text : SOURCE_PLACES) {
        if (context == text.context && source == text.source) {
            return text.place;
        }
    }
    TextPlace const* found = nullptr;
    std::size_t foundLength = 0;
    for (ContextPlace const& entry : CONTEXT_PLACES) {
        std::size_t const length = std::strlen(entry.context);
        if (length > foundLength && startsContext(context, entry.context)) {
            found = entry.place;
            foundLength = length;
        }
    }
    return found;
}
