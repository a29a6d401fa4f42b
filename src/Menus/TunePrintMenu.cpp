/*
 * Builds the print-tuning menu. Its helper screens are created as children in the initializer
 * list, and each entry either shows one of them or edits a printer setting in place. One
 * TuneCartridgeMenu is built per slot that DBusPrinterHeadSlot reports, and each opens only while
 * its slot holds a nozzle. An abort reaches the PRINT procedure only after a yes to the question.
 */
#include "Menus/TunePrintMenu.h"

#include "DBus/DBusPrinter.h"
#include "DBus/DBusPrinterBed.h"
#include "DBus/DBusPrinterHeadSlot.h"
#include "Gui/Widgets/GuiListbox.h"
#include "Gui/Widgets/GuiTitleBar.h"
#include "Menus/Components/PrinterSettingListEntry.h"
#include "Menus/Components/QuestionScreen.h"
#include "Menus/FanSpeedScreen.h"
#include "Menus/FrameLightBrightnessScreen.h"
#include "Menus/JobInfoScreen.h"
#include "Menus/MetaDataHelper.h"
#include "Menus/NetworkStateInfoScreen.h"
#include "Menus/TuneCartridgeMenu.h"
#include "Menus/TweakTemperatureScreen.h"
#include "Translation.h"

TunePrintMenu::TunePrintMenu(GuiScreen* parent)
    : MultiButtonMenu(parent),
      m_abort_question(new QuestionScreen(
          this, getTranslation("@info", "You are about to abort this print.\nAre you sure?"))),
      m_bed_temperature_screen(new TweakTemperatureScreen(this, DBusPrinterBed::getInstance())),
      m_fan_speed_screen(new FanSpeedScreen(this)),
      m_frame_light_screen(new FrameLightBrightnessScreen(this)),
      m_network_screen(new NetworkStateInfoScreen(this)), m_job_info_screen(new JobInfoScreen(this))
{
    setTitle(getTranslation("@title:menu", "Tune print"));
    m_title_bar->setImage("icon_print.png");
    MetaDataHelper* helper = MetaDataHelper::getInstance();

    // Only the yes answer is handled here: the ABORT message goes to the PRINT procedure first,
    // and hideAll runs after it has been sent.
    m_abort_question->setOnYesAnswer([this] {
        DBusPrinter::getInstance()->messageProcedure(PRINT_PROCEDURE, ABORT_MESSAGE);
        hideAll();
    });
    addTextEntry(
        getTranslation("@action:inmenu", "Abort this print"), UnicodeString(),
        [this] { m_abort_question->show(); },
        [] { return getTranslation("@info:tooltip", "Cancel this print"); });

    // Unlike the material flow in TuneCartridgeMenu, the print speed is edited in place through
    // the printer's "movement_speed_modifier" setting.
    auto* speed = new PrinterSettingListEntry(this, getTranslation("@action:inmenu", "Print speed"),
                                              getTranslation("@title:window", "Set print speed"),
                                              "movement_speed_modifier", "%", 0, 5, 500, 1);
    speed->setMetaDataFunction([helper] { return helper->getPrintSpeedData(); },
                               PROPERTY_DESCRIPTION_REFRESH_MS);
    m_listbox->addEntry(speed);

    addTextEntry(
        getTranslation("@action:inmenu", "Build plate temp."), UnicodeString(),
        [this] { m_bed_temperature_screen->show(); }, [helper] { return helper->getBedTemperatureData(-1); },
        PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Fan speed"), UnicodeString(),
        [this] { m_fan_speed_screen->show(); }, [helper] { return helper->getFanSpeedData(); },
        PROPERTY_DESCRIPTION_REFRESH_MS);
    // The network mode and the job's origin cost a call each.
    addTextEntry(
        getTranslation("@action:inmenu", "Network status"), UnicodeString(),
        [this] { m_network_screen->show(); }, [helper] { return helper->getNetworkConnectionType(); },
        PROPERTY_DESCRIPTION_REFRESH_MS);
    addTextEntry(
        getTranslation("@action:inmenu", "Job status"), UnicodeString(),
        [this] { m_job_info_screen->show(); }, [helper] { return helper->getJobSource(); },
        PROPERTY_DESCRIPTION_REFRESH_MS);

    // A "hotend_count" above the slots that exist counts as those slots.
    int const hotends = DBusPrinterHeadSlot::getSlotCount();
    // With a slot count of 0, no extruder entries are built. m_cartridge_menus keeps the menus in
    // slot order, so getCartridgeMenus()[i] belongs to slot i.
    for (int index = 0; index < hotends; ++index) {
        auto* menu = new TuneCartridgeMenu(this, index);
        m_cartridge_menus.push_back(menu);
        // The menu pointer and index are captured, so each entry opens and reports on its own
        // slot. The slot number shown is one higher than the index: slot 1 appears as "Extruder
        // 2".
        addTextEntry(
            getTranslation("@item:inmenu new menu", "Extruder {0}").format({UnicodeString(index + 1)}), ">",
            [helper, menu, index] {
                // An empty slot has nothing to tune.
                if (helper->isNozzlePresent(index)) {
                    menu->show();
                }
            },
            [helper, index] { return helper->getNozzleTemperatureData(index); },
            PROPERTY_DESCRIPTION_REFRESH_MS);
    }
    // Frame light brightness is the only entry added here without a status line.
    addTextEntry(getTranslation("@item:inmenu new menu", "Frame light brightness"), UnicodeString(),
                 [this] { m_frame_light_screen->show(); });
    // The return entry comes last, after all the extruder entries.
    addReturnEntry();
}
