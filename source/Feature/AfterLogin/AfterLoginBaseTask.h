#pragma once

#include <QObject>
#include <QString>

#include "Feature/AfterLogin/AfterLoginTaskInfo.h"

// Base of every after-login task; abstract: each task supplies start() and retry() (the
// default bodies, a start and finish at once, stay callable from subclasses). After start()
// or retry() a task emits exactly one of taskDidFinish or taskDidFail; emitting
// taskDidFinish is its last act. After taskDidFail it stays at the head of the queue and must
// accept retry(). GUI thread only.
class AfterLoginBaseTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit AfterLoginBaseTask(QObject *parent = nullptr);
    ~AfterLoginBaseTask() override;

    virtual void start() = 0;
    virtual void retry() = 0;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void emitStart(const QString &message);
    void emitProgress(const AfterLoginTaskProgressInfo &info);
    void emitFinish(const AfterLoginTaskFinishInfo &info);
    void emitError(const AfterLoginTaskErrorInfo &info);

Q_SIGNALS:
    void taskDidStart(const QString &message);
    void taskProgressDidChange(const AfterLoginTaskProgressInfo &info);
    void taskDidFinish(const AfterLoginTaskFinishInfo &info);
    void taskDidFail(const AfterLoginTaskErrorInfo &info);
    void titleChanged();

private:
    QString m_title;
};
