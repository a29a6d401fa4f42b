/*
 * Copies the log files to a USB drive. Showing the screen clears the copy flag and raises the
 * drive request when no partition is mounted; gaining focus with a drive present starts one copy
 * to the last listed partition. Drive insert and removal events hide or raise the request. The
 * system's copied signal either closes the screen or raises the error screen, and the return and
 * error buttons hide the whole screen.
 */
#include "Menus/LogFileCopyScreen.h"

#include "DBus/DBusFileSystem.h"
#include "DBus/DBusSystem.h"
#include "FileSystem.h"
#include "Gui/Widgets/GuiBottomSeparator.h"
#include "Gui/Widgets/GuiButton.h"
#include "Gui/Widgets/GuiLabel.h"
#include "Menus/Components/InfoScreen.h"
#include "Translation.h"

LogFileCopyScreen::LogFileCopyScreen(GuiScreen* parent)
    : GuiScreen(parent), m_error_screen(new InfoScreen(
                             this, UnicodeString(),
                             getTranslation("@info", "Some error occurred while copying the log files."))),
      m_insert_drive_screen(
          new InfoScreen(this, UnicodeString(), getTranslation("@info", "Insert a USB drive."))),
      m_return_button(nullptr)
{
    auto* label =
        new GuiLabel(this, getTranslation("@info", "Storing log files on the USB drive.\nPlease wait..."),
                     true, GuiFontFactory::SIZE_10);
    label->setRect(1, 5, 126, 36);
    new GuiBottomSeparator(this, 1, 49, 126, 49);
    m_return_button = new GuiButton(this, UnicodeString("< ") + getTranslation("@action:button", "RETURN"),
                                    GuiButton::BUTTON_FULL_WIDTH);
    m_return_button->setCallback([this] { hideAll(); });

    m_error_screen->setOnButton([this] { hideAll(); });
    m_insert_drive_screen->setButtonText(getTranslation("@action:button", "CANCEL"));
    // Closing the request brings this screen forward, which closes too
    // while there is no drive.
    m_insert_drive_screen->setOnButton([this] { m_insert_drive_screen->hideAll(); });

    DBusFileSystem* drives = DBusFileSystem::getInstance();
    // Hides the request only once a partition is counted; a new storage event without one leaves
    // it up.
    drives->attachOnUsbNewStorage([this] {
        if (FileSystem::countUsbPartitions() > 0) {
            m_insert_drive_screen->hideAll();
        }
    });
    drives->attachOnUsbRemoved([this] {
        // Raised only while this screen is up, so removing a drive while it is closed brings no
        // request forward.
        if (isVisible() && FileSystem::countUsbPartitions() == 0) {
            m_insert_drive_screen->show();
        }
    });
    DBusSystem::getInstance()->attachLogFilesCopied([this](bool success) { onCopied(success); });
}

void LogFileCopyScreen::show()
{
    // Cleared on each showing, so every visit starts its own copy once focus arrives.
    m_copy_started = false;
    m_target.clear();
    m_error_screen->hideAll();
    if (FileSystem::countUsbPartitions() > 0) {
        m_insert_drive_screen->hideAll();
    } else {
        m_insert_drive_screen->show();
    }
    GuiScreen::show();
}

void LogFileCopyScreen::onFocusGained(FocusSource)
{
    std::vector<std::string> const partitions = FileSystem::getUsbPartitions();
    // Focus without any partition, as after cancelling the drive request, closes the screen.
    if (partitions.empty()) {
        hideAll();
        return;
    }
    focusWidget(m_return_button, -1);
    // Coming back from the drive request, or from under a fault, must not
    // start a second copy.
    if (!m_copy_started) {
        m_copy_started = true;
        // The last partition in the list becomes the target, and getTarget reports it afterwards.
        m_target = partitions.back();
        DBusSystem::getInstance()->dumpLogs(m_target);
    }
}

void LogFileCopyScreen::onCopied(bool success)
{
    // A copy whose screen was left has no one to tell.
    if (!isVisible() || !m_copy_started) {
        return;
    }
    if (success) {
        hideAll();
    } else {
        m_error_screen->show();
    }
}
