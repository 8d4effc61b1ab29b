/*
 * Carries out what the StagePipeline template needs but need not be compiled per Traits: the pause
 * alert, the exit request, analytics events and log lines. Nothing here keeps state; the pipeline
 * passes in its translation context, placement and callbacks, and holds the returned alert so that
 * it can close it. A click travels from the action through the stored callback back into the
 * pipeline.
 */
#include "Feature/Launch/Stage/StagePipelineSupport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Router/QOVRouter.h"

namespace stage {

namespace {

// The alert's texts are looked up in the owning manager's context, which the extraction tool
// cannot follow through the traits: each owner's copy is marked here.
[[maybe_unused]] constexpr const char *kPauseAlertTexts[] = {
    QT_TRANSLATE_NOOP("LaunchManager", "启动错误，任务中断"),
    QT_TRANSLATE_NOOP("LaunchManager", "重试"),
    QT_TRANSLATE_NOOP("LaunchManager", "退出"),
    QT_TRANSLATE_NOOP("AfterLoginManager", "启动错误，任务中断"),
    QT_TRANSLATE_NOOP("AfterLoginManager", "重试"),
    QT_TRANSLATE_NOOP("AfterLoginManager", "退出"),
    QT_TRANSLATE_NOOP("RIRPrepareModel", "启动错误，任务中断"),
    QT_TRANSLATE_NOOP("RIRPrepareModel", "重试"),
    QT_TRANSLATE_NOOP("RIRPrepareModel", "退出"),
};

const char *className(const QObject *object)
{
    // Null is expected, since an ignored report may have no sender. A class without Q_OBJECT, such
    // as LaunchDNSResolveTask, logs under the name of a base class.
    return object ? object->metaObject()->className() : "(none)";
}

CommonAlertAction *makeAction(
    const QString &title, QObject *receiver, std::function<void()> onClicked)
{
    auto *action = new CommonAlertAction(nullptr);
    action->setStyle(CommonAlertAction::Primary);
    action->setTitle(title);
    // With receiver as context, the connection ends when receiver is destroyed, so a late click
    // cannot call into a pipeline whose owner is gone.
    QObject::connect(
        action, &CommonAlertAction::actionClicked, receiver, [onClicked = std::move(onClicked)] {
            if (onClicked)
                onClicked();
        });
    return action;
}

} // namespace

QWidget *showPauseAlert(const char *context, const QString &message, StageAlertPlacement placement,
    QObject *receiver, std::function<void()> onRetry, std::function<void()> onQuit)
{
    // A task's message becomes the title unchanged, so it must arrive already translated; only the
    // fallback is looked up here.
    const QString title
        = message.isEmpty() ? QCoreApplication::translate(context, "启动错误，任务中断") : message;
    auto *alert = new CommonAlertDialog(nullptr);
    alert->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    alert->setTitle(title);
    alert->addAction(
        makeAction(QCoreApplication::translate(context, "重试"), receiver, std::move(onRetry)));
    alert->addAction(
        makeAction(QCoreApplication::translate(context, "退出"), receiver, std::move(onQuit)));
    if (placement == StageAlertPlacement::MainScreen)
        ScreenUtils::moveToMainScreenCenter(alert);
    else
        ScreenUtils::moveToScreenCenterThatCursorIsOn(alert);
    // Does not wait for an answer: the caller gets the pointer back first, and the choice arrives
    // later through a callback.
    alert->show();
    return alert;
}

void askApplicationExit()
{
    // Without a router nothing happens and the queue stays paused.
    if (QOVRouter *router = QOVRouter::instance())
        router->askApplicationExit();
}

void recordEvent(const QString &name, const QHash<QString, QVariant> &properties)
{
    AnalyticsPlugin::event(name, properties);
}

void logReport(const QObject *sender, const char *report, const QString &message)
{
    QOV_LOG_DEBUG << className(sender) << report << message;
}

// Serves progress fractions (float) and error codes (qint32) alike; double holds both exactly.
void logReport(const QObject *sender, const char *report, const QString &message, double value)
{
    QOV_LOG_DEBUG << className(sender) << report << message << value;
}

void logIgnoredReport(const QObject *sender, const char *report)
{
    QOV_LOG_WARN << "ignored a" << report << "report of" << className(sender);
}

void logAllTasksFinished(const char *context)
{
    QOV_LOG_DEBUG << context << "onAllTasksFinished";
}

} // namespace stage
