#pragma once

#include "Wizards/Wizard.h"

class ManualBedLevelWizard;
class ManualNozzleOffsetWizard;

// Follows the manual levelling of the build plate together with the Z
// offset. It has no pages of its own: it is the container in which the
// wizards of the two parts show theirs while the printer runs them.
class ManualLevelBedAndNozzleWizard : public Wizard
{
public:
    // Spelled as the printer service spells it.
    static constexpr char const* PROCEDURE_KEY = "MANUAL_BED_PLUS_NOZZLE_OFSET_WIZARD";

    explicit ManualLevelBedAndNozzleWizard(GuiScreen* parent);

    ManualNozzleOffsetWizard* getNozzleOffsetWizard() const { return m_nozzle_offset; }
    ManualBedLevelWizard* getBedLevelWizard() const { return m_bed_level; }

private:
    ManualNozzleOffsetWizard* m_nozzle_offset;
    ManualBedLevelWizard* m_bed_level;
};
