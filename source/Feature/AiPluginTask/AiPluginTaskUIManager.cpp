/*
 * Floats up to two alert frames over the studio window and turns a click on their cancel button
 * into a signal. Both kinds share showAlert() and dismissAlert(), which work on the QPointer
 * member passed in; a null member means that alert is not up. Whenever one of them changes a
 * member, arrangeAlerts() places what is up anew.
 */
#include "Feature/AiPluginTask/AiPluginTaskUIManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Create/CreateManager.h"

namespace {
constexpr int kAlertTopMarginPx = 48;
constexpr int kAlertSpacingPx = 8;
} // namespace

AiPluginTaskUIManager *AiPluginTaskUIManager::instance()
{
    return singletonInstance<AiPluginTaskUIManager>();
}

AiPluginTaskUIManager::AiPluginTaskUIManager(QObject *parent)
    : QObject(parent)
{ }

// A QPointer turns null once its widget is destroyed, and deleting null does nothing, so an alert
// that went with its window is not deleted twice.
AiPluginTaskUIManager::~AiPluginTaskUIManager()
{
    // The alerts are children of the studio window, which may already be gone.
    delete m_composeAlert.data();
    delete m_paramsAlert.data();
}

void AiPluginTaskUIManager::showAiComposeTaskAlertWidget()
{
    showAlert(m_composeAlert, tr("AI渲染中..."), &AiPluginTaskUIManager::onComposeCancel);
}

void AiPluginTaskUIManager::dismissAiComposeTaskAlertWidget()
{
    dismissAlert(m_composeAlert);
}

void AiPluginTaskUIManager::showAiParamsTaskAlertWidget()
{
    showAlert(m_paramsAlert, tr("参数加载中..."), &AiPluginTaskUIManager::onParamsCancel);
}

void AiPluginTaskUIManager::dismissAiParamsTaskAlertWidget()
{
    dismissAlert(m_paramsAlert);
}

void AiPluginTaskUIManager::showAlert(
    QPointer<QWidget> &slot, const QString &text, void (AiPluginTaskUIManager::*onCancel)())
{
    if (slot)
        return;
    QWidget *parent = mainStudioWidget();
    if (!parent) {
        QOV_LOG_WARN << "show composeLoading toast err! mainStudioWidget is null ptr";
        return;
    }
    auto *alert = new QFrame(parent);
    alert->setObjectName(QStringLiteral("aiTaskAlert"));
    // The background rule selects by object name, so it applies only while it matches the name set
    // above.
    alert->setStyleSheet(QStringLiteral("#aiTaskAlert { background-color: rgb(41, 44, 50); "
                                        "border-radius: 6px; } QLabel { color: white; }"));
    auto *layout = new QHBoxLayout(alert);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->setSpacing(12);
    layout->addWidget(new QLabel(text, alert));
    auto *cancel = new QPushButton(tr("取消渲染"), alert);
    cancel->setObjectName(QStringLiteral("aiTaskAlertCancel"));
    layout->addWidget(cancel);
    // Direct: a queued click could reach a later alert of the same kind and end the run
    // that alert belongs to. The handler only schedules the alert's deletion.
    connect(cancel, &QPushButton::clicked, this, onCancel);
    // Sized before it is placed: arrangeAlerts() centres by the width and stacks by the height.
    alert->adjustSize();
    alert->show();
    alert->raise();
    // Stored before arranging, as arrangeAlerts() sees only the two members.
    slot = alert;
    arrangeAlerts();
}

void AiPluginTaskUIManager::dismissAlert(QPointer<QWidget> &slot)
{
    if (!slot)
        return;
    slot->close();
    // Deferred because this also runs inside the click of the alert's own button, which must
    // outlive its signal.
    slot->deleteLater();
    // Cleared by hand, since the widget lives on until the event loop deletes it; a new show would
    // otherwise be ignored until then.
    slot = nullptr;
    arrangeAlerts();
}

void AiPluginTaskUIManager::onComposeCancel()
{
    // Dismissed before the signal, so a listener may show a new alert of this kind straight away.
    dismissAiComposeTaskAlertWidget();
    Q_EMIT aiComposeAlertWidgetDidCancel();
}

void AiPluginTaskUIManager::onParamsCancel()
{
    dismissAiParamsTaskAlertWidget();
    Q_EMIT aiParamsAlertWidgetDidCancel();
}

void AiPluginTaskUIManager::arrangeAlerts()
{
    int y = kAlertTopMarginPx;
    for (QWidget *alert : {m_composeAlert.data(), m_paramsAlert.data()}) {
        if (!alert || !alert->parentWidget())
            continue;
        // In a window 1000 wide, a compose alert of 200 by 40 goes to x 400, y 48, and the params
        // alert below it to y 96. An alert that is not up takes no space.
        alert->move((alert->parentWidget()->width() - alert->width()) / 2, y);
        y += alert->height() + kAlertSpacingPx;
    }
}

QWidget *AiPluginTaskUIManager::mainStudioWidget()
{
    CreateManager *create = CreateManager::instance();
    return create ? create->getMainStudioWidget() : nullptr;
}
