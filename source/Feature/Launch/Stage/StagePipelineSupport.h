#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;

// Where a pipeline's pause alert is centred.
enum class StageAlertPlacement {
    CursorScreen, // the screen under the mouse cursor
    MainScreen, // the studio window's screen when there is one
};

// The non-template pieces of the stage pipeline core. GUI thread only.
namespace stage {

// Shows the retry-or-quit alert titled with message ("启动错误，任务中断" when empty), its
// texts translated in context; context object of both buttons: receiver. Returns the alert,
// which deletes itself once closed.
QWidget *showPauseAlert(const char *context, const QString &message, StageAlertPlacement placement,
    QObject *receiver, std::function<void()> onRetry, std::function<void()> onQuit);
void askApplicationExit();
void recordEvent(const QString &name, const QHash<QString, QVariant> &properties);

void logReport(const QObject *sender, const char *report, const QString &message);
void logReport(const QObject *sender, const char *report, const QString &message, double value);
void logIgnoredReport(const QObject *sender, const char *report);
void logAllTasksFinished(const char *context);

} // namespace stage
