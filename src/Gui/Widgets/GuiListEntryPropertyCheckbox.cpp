/*
 * Binds the checkbox to one property: it reads the property once, then registers a change callback
 * and a check callback that writes the toggled value back.
 */
#include "GuiListEntryPropertyCheckbox.h"

#include "DBus/DBusObjectWithProperties.h"

#include <utility>

GuiListEntryPropertyCheckbox::GuiListEntryPropertyCheckbox(DBusObjectWithProperties* object,
                                                           std::string property, UnicodeString const& text)
    : GuiListEntryCheckbox(text), m_alive(std::make_shared<GuiListEntryPropertyCheckbox*>(this))
{
    setValue(object->getProperty(property).getInt() != 0);
    std::weak_ptr<GuiListEntryPropertyCheckbox*> entry = m_alive;
    object->attachPropertyChanged(property, [entry](Variant value) {
        if (auto alive = entry.lock()) {
            (*alive)->setValue(value.getInt() != 0);
        }
    });
    setCheckCallback([this, object, property = std::move(property)](bool checked) {
        // A refused change leaves the box as the service has it.
        if (!object->setProperty(property, Variant(static_cast<std::int32_t>(checked)))) {
            setValue(object->getProperty(property).getInt() != 0);
        }
    });
}
