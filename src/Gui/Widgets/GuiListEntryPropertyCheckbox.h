#pragma once

#include "Gui/Widgets/GuiListEntryCheckbox.h"

#include <memory>
#include <string>

class DBusObjectWithProperties;

// A check box bound to a property of a remote object: it shows the property
// (non-zero is checked), follows changes made elsewhere, and a press sends the
// toggled value to the service; a refused change goes back to the property.
class GuiListEntryPropertyCheckbox : public GuiListEntryCheckbox
{
public:
    GuiListEntryPropertyCheckbox(DBusObjectWithProperties* object, std::string property,
                                 UnicodeString const& text);

private:
    // Property callbacks stay registered for the whole run, while menus
    // rebuild their entries: the callback only reaches the entry while this
    // token lives.
    std::shared_ptr<GuiListEntryPropertyCheckbox*> m_alive;
};
