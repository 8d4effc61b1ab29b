#pragma once

#include <QApplication>
#include <QPushButton>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AttemptJobStubs.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/QtWaiters.h"

namespace arrangement_test {

// The arrangement with the conversion's dialog queue and scheduler, answered as a user
// would and emptied after each test.
class AcapellaRequestFixture : public ArrangementFixture
{
protected:
    // Set before any SetUp: every dialog's configuration request answers "v1" on its first
    // pass, and conversions stay in their export, as no server and no engine are here.
    AcapellaRequestFixture()
    {
        AcapellaConvertConfirmDialog::setConfigTaskMakerForTests([] {
            auto *task = new qovtest::StubTask<AcapellaConvertConfig, QString>;
            task->onHandle = [](qovtest::StubTask<AcapellaConvertConfig, QString> *self) {
                AcapellaConvertConfig config;
                config.level = 1;
                config.version = QStringLiteral("v1");
                config.rate = 1.0;
                self->finish(config, QString());
            };
            return task;
        });
        AiPluginTaskAcapellaConvertAttempt::setResourceExporterForTests(m_exports.exporter());
    }
    ~AcapellaRequestFixture() override
    {
        AcapellaConvertConfirmDialog::setConfigTaskMakerForTests({});
        AiPluginTaskAcapellaConvertAttempt::setResourceExporterForTests({});
    }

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
            auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmBtn"));
            EXPECT_TRUE(qovtest::waitUntil([confirm] { return confirm->isEnabled(); }));
            confirm->click();
        } else {
            dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
        }
        flushDeletes();
        return true;
    }

    qovtest::ExportStub m_exports;
};

} // namespace arrangement_test
