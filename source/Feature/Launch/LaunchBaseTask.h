#pragma once

#include <QObject>
#include <QString>

#include "Feature/Launch/LaunchTaskInfo.h"

// Base of every launch task. After start() or retry() a task emits exactly one of
// taskDidFinish or taskDidFail; emitting taskDidFinish is its last act (the manager takes it
// off the queue inside that emission and deletes it later). After taskDidFail it stays at
// the head of the queue and must accept retry(). GUI thread only.
class LaunchBaseTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit LaunchBaseTask(QObject *parent = nullptr);
    ~LaunchBaseTask() override;

    // The default bodies report a start and finish at once.
    virtual void start();
    virtual void retry();

    // Set by the manager when it builds the queue; names the task in analytics.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void emitStart(const QString &message);
    void emitProgress(const LaunchTaskProgressInfo &info);
    void emitFinish(const LaunchTaskFinishInfo &info);
    void emitError(const LaunchTaskErrorInfo &info);

Q_SIGNALS:
    void taskDidStart(const QString &message);
    void taskProgressDidChange(const LaunchTaskProgressInfo &info);
    void taskDidFinish(const LaunchTaskFinishInfo &info);
    void taskDidFail(const LaunchTaskErrorInfo &info);
    void titleChanged();

private:
    QString m_title;
};
