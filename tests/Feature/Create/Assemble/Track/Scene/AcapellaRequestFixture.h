#pragma once

#include <QApplication>
#include <QPushButton>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {

// The arrangement with the conversion's dialog queue and scheduler, answered as a user
// would and emptied after each test.
class AcapellaRequestFixture : public ArrangementFixture
{
protected:
    void TearDown() override
    {
        AiPluginTaskRequestDialogQueue *queue = AiPluginTaskRequestDialogQueue::instance();
        queue->cancelAll();
        while (QDialog *dialog = queue->openDialog()) {
            if (!dialog->isVisible())
                break;
            dialog->reject();
        }
        scheduler()->cancelAllAttempts();
        scheduler()->resume();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CommonAlertDialog *>(widget))
                widget->deleteLater();
        }
        flushDeletes();
        QOVClipboard::instance()->clearStack();
        ArrangementFixture::TearDown();
    }

    static AiPluginTaskAcapellaConvertScheduler *scheduler()
    {
        return AiPluginTaskAcapellaConvertScheduler::instance();
    }

    static AcapellaConvertConfirmDialog *openDialog()
    {
        auto *dialog = qobject_cast<AcapellaConvertConfirmDialog *>(
            AiPluginTaskRequestDialogQueue::instance()->openDialog());
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    // Answers the dialog on screen as the user would; false when none is shown.
    static bool answer(bool accept)
    {
        AcapellaConvertConfirmDialog *dialog = openDialog();
        if (!dialog)
            return false;
        if (accept) {
            // The service's configuration arrives: start becomes possible.
            dialog->onServiceConfigArrived("v1", QString());
            EXPECT_TRUE(dialog->confirmButton()->isEnabled());
            dialog->confirmButton()->click();
        } else {
            dialog->cancelButton()->click();
        }
        flushDeletes();
        return true;
    }
};

} // namespace arrangement_test
