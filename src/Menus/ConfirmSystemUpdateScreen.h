#pragma once

#include "Menus/Components/BackConfirmScreen.h"

#include <functional>
#include <string>
#include <utility>

// Offers the firmware of one release type that the system service found:
// INSTALL starts the update from the network, RETURN goes back.
class ConfirmSystemUpdateScreen : public BackConfirmScreen
{
public:
    ConfirmSystemUpdateScreen(GuiScreen* parent, std::string releaseType);

    // The version on offer, named in the question.
    void setVersion(std::string const& version);
    std::string const& getVersion() const { return m_version; }
    // Called after either answer.
    void setOnAnswered(std::function<void()> callback) { m_on_answered = std::move(callback); }

private:
    void answered();

    std::string m_release_type;
    std::string m_version;
    std::function<void()> m_on_answered;
};
