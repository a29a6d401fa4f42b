#include "Wizards/WizardAnswer.h"

#include "DBus/DBusPrinter.h"
#include "Wizards/Wizard.h"

bool WizardAnswer::send(std::string const& message)
{
    unsigned const stepReport = m_wizard->getStepReportCount();
    if (m_answered && m_answered_step_report == stepReport) {
        return false;
    }
    // A refused answer changed nothing at the printer, so the user may try again.
    m_answered = DBusPrinter::getInstance()->messageProcedure(m_wizard->getProcedureKey(), message);
    m_answered_step_report = stepReport;
    return m_answered;
}
