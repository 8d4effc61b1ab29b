#pragma once

#include <QHash>
#include <QList>
#include <QMutex>

#include <memory>
#include <optional>

#include "Component/AudioModel/ExportAudioTask.h"
#include "Component/AudioModel/TrackExportRequest.h"

class BaseTrack;

// Renders one file per request, one after another, each with only its track sounding. The
// model's mixer state is overridden per request and restored after each one and at every end.
// GUI thread; the engine's reports come from its export thread.
class TrackExportAudioTask : public ExportAudioTask
{
    Q_OBJECT

public:
    explicit TrackExportAudioTask(
        const QList<TrackExportRequest> &requests, QObject *parent = nullptr);
    ~TrackExportAudioTask() override;

    // Starts with the first request; a call while running only logs.
    void handle() override;
    // Stops the running file, removes it and reports Canceled; nothing while idle.
    void cancel() override;
    void taskFinish(ExportAudioResult result) override;

    // Any thread.
    bool isRunning() const;
    qsizetype trackCount() const { return m_requests.size(); }
    QString filePathAt(qsizetype index) const { return m_requests.at(index).path(); }
    double calculateTotalProgress(qsizetype index, double progress) const;

Q_SIGNALS:
    // Progress of the file at index, 0..1 (emitted on the export thread).
    void trackProgressUpdated(qsizetype index, double progress);

private:
    // Undoes the running request's overrides and starts the next one (GUI thread).
    void gotoNext();
    // Forgets the running request and puts back its pattern states, track gain and pan
    // and master gain.
    void undoRunningOverrides();

    const QList<TrackExportRequest> m_requests;
    QHash<std::shared_ptr<BaseTrack>, bool> m_mutedSnapshot;
    mutable QMutex m_mutex;
    std::optional<qsizetype> m_runningIndex;
    bool m_started = false;
};
