#pragma once

#include <string>

class Wizard;

// A page's answer to its wizard's procedure, sent at most once per step. The
// service may take the same message in the step that follows (two confirm
// pages in a row), so a second press before the next step report would
// answer that step unseen. Once the service has accepted an answer, further
// ones are dropped until the wizard receives another step report or the page
// gains the focus again.
class WizardAnswer
{
public:
    explicit WizardAnswer(Wizard* wizard) : m_wizard(wizard) {}

    // Sends message unless an answer was accepted in this step already;
    // returns whether it was sent and accepted.
    bool send(std::string const& message);
    // The page came to the front: it may answer again.
    void reset() { m_answered = false; }

private:
    Wizard* m_wizard;
    bool m_answered = false;
    unsigned m_answered_step_report = 0;
};
