/*
 * Opens, raises and closes the one about dialog, which is tracked by a guarded pointer.
 */
#include "Feature/AboutQOV/AboutQOVManager.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Feature/AboutQOV/AboutQOVDialog.h"

AboutQOVManager *AboutQOVManager::instance()
{
    return singletonInstance<AboutQOVManager>();
}

AboutQOVManager::AboutQOVManager(QObject *parent)
    : QObject(parent)
{ }

AboutQOVManager::~AboutQOVManager() = default;

void AboutQOVManager::showDialog()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    QOV_LOG_INFO << "about dialog shown";
    // The pointer clears itself when the dialog is deleted on close.
    m_dialog = new AboutQOVDialog(nullptr);
    // The dialog has its fixed size from its constructor on, so it can be centred before it is
    // shown.
    ScreenUtils::moveToMainWidgetCenter(m_dialog);
    m_dialog->raise();
    m_dialog->show();
}

void AboutQOVManager::dismissDialog()
{
    // Closing deletes the dialog through WA_DeleteOnClose, and m_dialog turns null when that
    // happens.
    if (m_dialog)
        m_dialog->close();
}

AboutQOVDialog *AboutQOVManager::dialog() const
{
    return m_dialog.data();
}
