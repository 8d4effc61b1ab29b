#pragma once

#include <QObject>
#include <QString>

#include "Base/Core/Task/TaskQueue.h"

// Singer notifications, each named by its own text; the fetch stages post them.
// A seed's picture was set (value: the seed code as a 64-bit integer).
extern const QString SeedThumbnailChangedNotification;
// An official or custom singer's picture was set (value: the singer's SingerIndex).
extern const QString SingerThumbnailChangedNotification;
// The seed and router registries were refilled (value: int 0).
extern const QString SingerSeedListChangedNotification;
// The official-singer registry was refilled (value: int 0).
extern const QString SingerOfficialLibChangedNotification;
// The voice-mix library stage has finished, successfully or not (value: int 0).
extern const QString MixSingerLibraryChangedNotification;
// The custom-singer registries were refilled (value: int 0).
extern const QString SingerCustomLibChangedNotification;

// The singer service: loads the signed-in user's singer data from the server into the
// registries and the voice-mix library, refreshes it on demand and forgets it at sign-out.
// It holds no data itself. GUI thread only.
class SingerPlugin : public QObject
{
    Q_OBJECT

public:
    static SingerPlugin *instance();

    explicit SingerPlugin(QObject *parent = nullptr);

    // A new, unstarted queue of the four fetch stages (seeds and routers, official singers,
    // custom singers, the library). It finishes once: code 0 and an empty text when every
    // stage succeeded; else the failing stage's code (2 seeds, 1 official or custom singers,
    // 3 library) and text, with that stage's data emptied and the later stages not run. The
    // caller connects finished and calls handle(); the queue deletes itself afterwards.
    TaskQueue<int, QString> *createFetchTask();
    // True when the official singers, the seeds and an owned library are all loaded, i.e.
    // nothing needs fetching.
    bool shouldFetch() const;

    // Uploads the voice-mix library first when it was changed, waiting for the upload in a
    // nested event loop; then empties every singer registry and the library.
    void clearData();
    // clearData(); called at sign-out while the user's credentials still exist.
    void clear();

public Q_SLOTS:
    // Refreshes all singer data; a failure shows a dialog offering to retry or to quit.
    void update();

Q_SIGNALS:
    // After clear() has forgotten the data.
    void didClear();

private:
    void onUpdateFinished(const QString &message);
};
