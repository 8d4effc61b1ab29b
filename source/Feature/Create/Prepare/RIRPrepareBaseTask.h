#pragma once

#include <QObject>
#include <QString>

#include "Feature/Create/Prepare/RIRPrepareTaskInfo.h"

// Base of every prepare task. After start() or retry() a task emits exactly one of
// taskDidFinish or taskDidFail; emitting taskDidFinish is its last act. After taskDidFail it
// stays at the head of the queue and must accept retry(). GUI thread only.
class RIRPrepareBaseTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit RIRPrepareBaseTask(QObject *parent = nullptr);
    ~RIRPrepareBaseTask() override;

    // The default bodies report a start and finish at once.
    virtual void start();
    virtual void retry();

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void emitStart(const QString &message);
    void emitProgress(const RIRPrepareTaskProgressInfo &info);
    void emitFinish(const RIRPrepareTaskFinishInfo &info);
    void emitError(const RIRPrepareTaskErrorInfo &info);

Q_SIGNALS:
    void taskDidStart(const QString &message);
    void taskProgressDidChange(const RIRPrepareTaskProgressInfo &info);
    void taskDidFinish(const RIRPrepareTaskFinishInfo &info);
    void taskDidFail(const RIRPrepareTaskErrorInfo &info);
    void titleChanged();

private:
    QString m_title;
};
