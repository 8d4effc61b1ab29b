#pragma once

#include "Feature/AfterLogin/AfterLoginBaseTask.h"

// Brings the audio singletons up in their order, applies the stored audio preferences and
// sets the sound device up once per run; the device's outcome finishes or fails the task. GUI
// thread only.
class AfterLoginRetainAudioModelTask : public AfterLoginBaseTask
{
    Q_OBJECT

public:
    explicit AfterLoginRetainAudioModelTask(QObject *parent = nullptr);

public Q_SLOTS:
    void start() override;
    void retry() override;

public:
    void worker();

private:
    // The outcome handlers of the current run; a retry drops those of the failed run so that
    // one outcome is reported once.
    QMetaObject::Connection m_setupedConnection;
    QMetaObject::Connection m_failedConnection;
};
