#include "Feature/Feedback/FeedbackManager.h"

#include <new>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"

namespace {

constexpr double kToastSeconds = 3.0;

} // namespace

FeedbackManager *FeedbackManager::instance()
{
    return singletonInstance<FeedbackManager>();
}

FeedbackManager::FeedbackManager(QObject *parent)
    : QObject(parent)
{ }

FeedbackManager::~FeedbackManager()
{
    delete m_feedbackDialog.data();
}

FeedbackDialog *FeedbackManager::dialog() const
{
    return m_feedbackDialog.data();
}

void FeedbackManager::showFeedbackDialog()
{
    if (m_feedbackDialog) {
        if (m_feedbackDialog->isMinimized())
            m_feedbackDialog->showNormal();
        m_feedbackDialog->raise();
        return;
    }
    auto *dialog = new (std::nothrow) FeedbackDialog(nullptr);
    if (!dialog) {
        QOV_LOG_INFO << "failed to new FeedbackDialog.";
        return;
    }
    m_feedbackDialog = dialog;
    const auto toastOn = [this, dialog](void (FeedbackDialog::*signal)(), const char *text,
                             QOVRouterToast::Style style) {
        connect(dialog, signal, this,
            [text, style] { QOVRouterToast::show(tr(text), style, kToastSeconds); });
    };
    toastOn(
        &FeedbackDialog::FBPicFileSizeDa, QT_TR_NOOP("单张截图最大5MB！"), QOVRouterToast::Error);
    toastOn(&FeedbackDialog::FBOSSUploadFailed, QT_TR_NOOP("反馈数据上传失败！"),
        QOVRouterToast::Error);
    toastOn(&FeedbackDialog::FBRequestFailed, QT_TR_NOOP("请求反馈失败！"), QOVRouterToast::Error);
    // A sent report is done with: the dialog goes, and the toast waits until it is gone so
    // that it lands on the window below, where it is seen, instead of an emptied dialog that
    // looks as if nothing happened.
    connect(dialog, &FeedbackDialog::FBRequestSucceed, this, [this, dialog] {
        connect(dialog, &QObject::destroyed, this,
            [] { QOVRouterToast::show(tr("反馈成功！"), QOVRouterToast::Normal, kToastSeconds); });
        dialog->close();
    });

    dialog->show();
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->raise();
}
