/*
 * Creates heap-allocated export tasks, one for the master or one for a whole list of track
 * requests, and returns them without starting them here.
 */
#include "Component/AudioModel/RIRAudioGraphModel.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/AudioModel/MasterExportAudioTask.h"
#include "Component/AudioModel/TrackExportAudioTask.h"

QPointer<MasterExportAudioTask> RIRAudioGraphModel::promiseExportMaster(const QString &path,
    unsigned long channelCount, int sampleRate, int sampleFormat, double startSec,
    double durationSec)
{
    A_ASSERT(!path.isEmpty());
    auto *task = new MasterExportAudioTask(
        path, channelCount, sampleRate, sampleFormat, startSec, durationSec);
    // Auto-delete frees the task once a thread pool has run it; the returned QPointer then reads
    // null, so check it before each use.
    task->setAutoDelete(true);
    return task;
}

QPointer<TrackExportAudioTask> RIRAudioGraphModel::promiseExportTracks(
    const QList<TrackExportRequest> &requests)
{
    A_ASSERT(!requests.isEmpty());
    auto *task = new TrackExportAudioTask(requests);
    task->setAutoDelete(true);
    return task;
}
