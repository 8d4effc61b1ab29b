#pragma once

#include <QObject>
#include <QPointer>
#include <QReadWriteLock>

#include <atomic>
#include <functional>

#include "Base/Core/Task/Task.h"
#include "Component/AudioModel/EngineHandlerGuard.h"
#include "Component/AudioModel/ExportAudioResult.h"

// An offline render of the project through the engine's export. Lives on the GUI thread;
// the engine reports from its export thread. Ends with exactly one finished(result); the
// engine's export handlers never reach the task once it has finished or is gone.
class ExportAudioTask : public Task<ExportAudioResult>
{
    Q_OBJECT

public:
    // Held for reading by the export handlers of every task while they run, for writing by
    // the destructor.
    static QReadWriteLock s_callbackRunningLock;

    explicit ExportAudioTask(QObject *parent = nullptr);
    ~ExportAudioTask() override;

    // GUI thread. Stops a running export and reports Canceled; nothing while idle.
    virtual void cancel() = 0;
    // GUI thread. Ends the task with result; later calls do nothing.
    virtual void taskFinish(ExportAudioResult result);

    // Any thread.
    bool hasFinished() const { return m_finished.load(std::memory_order_acquire); }

Q_SIGNALS:
    // Progress over the whole task, 0..1.
    void progressUpdated(double progress);

protected:
    // GUI thread. Takes the engine's export for this task. The engine runs one export at a
    // time and keeps one set of handlers, so while another task exports this one must not
    // touch them: it then finishes with Failed at once and false is returned. A release of
    // the audio context cancels a task that holds the engine.
    bool claimEngine();
    // GUI thread. Registers the engine's export handlers: onProgress runs on the export
    // thread, onFinished and the failure (Failed) are queued to the task's thread.
    void registerEngineHandlers(std::function<void(ExportAudioTask *, double)> onProgress,
        std::function<void(ExportAudioTask *)> onFinished);
    // Waits for running handlers and keeps later ones out; a subclass whose handlers read
    // its own members calls it first in its destructor.
    void closeEngineHandlers() { m_handlerGuard.close(); }

private:
    // The task whose export handlers the engine holds (GUI thread).
    static QPointer<ExportAudioTask> s_engineOwner;

    EngineHandlerGuard<ExportAudioTask> m_handlerGuard;
    std::atomic_bool m_finished {false};
};
