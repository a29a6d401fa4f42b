/*
 * Creates the two child wizards, nozzle offset first and bed level second, and keeps them only for
 * the getters. It adds no pages of its own.
 */
#include "Wizards/ManualLevelBedAndNozzleWizard.h"

#include "Wizards/ManualBedLevelWizard.h"
#include "Wizards/ManualNozzleOffsetWizard.h"

ManualLevelBedAndNozzleWizard::ManualLevelBedAndNozzleWizard(GuiScreen* parent)
    : Wizard(parent, PROCEDURE_KEY), m_nozzle_offset(new ManualNozzleOffsetWizard(this)),
      m_bed_level(new ManualBedLevelWizard(this))
{}
