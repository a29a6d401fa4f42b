/*
 * Gives both buttons of a two-button screen one shared WizardAnswer, so an accepted left answer
 * also blocks the right one until the next step report or focus.
 */
#include "Wizards/WizardQuestionScreen.h"

#include "Wizards/Wizard.h"

WizardQuestionScreen::WizardQuestionScreen(Wizard* wizard, UnicodeString const& text,
                                           UnicodeString const& leftText, std::string const& leftMessage,
                                           UnicodeString const& rightText, std::string const& rightMessage)
    : TwoButtonScreen(wizard, text, leftText, rightText, false), m_answer(wizard)
{
    setOnLeftButton([this, leftMessage] { m_answer.send(leftMessage); });
    setOnRightButton([this, rightMessage] { m_answer.send(rightMessage); });
}

void WizardQuestionScreen::onFocusGained(FocusSource source)
{
    m_answer.reset();
    TwoButtonScreen::onFocusGained(source);
}
