#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

#include "Component/Plugin/User/UserStandinFixture.h"
#include "support/QtWaiters.h"

// Every singer notification in the order it was posted, while it lives.
class SingerNotificationRecorder : public QObject
{
public:
    struct Entry
    {
        QString name;
        QVariant value;
    };

    SingerNotificationRecorder();
    ~SingerNotificationRecorder() override;

    QList<Entry> entries;

    // The names of the list, library and seed notifications, without the picture ones.
    QStringList listNames() const;
    // How many picture notifications (singer or seed) arrived.
    int pictureCount() const;
};

// The stand-in's singer routes, user 7 signed in there and in the program, object storage on
// the stand-in, a fresh home and empty singer registries and library before and after.
class SingerFetchFixture : public SignedInStorageFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static void emptyEverything();

    struct QueueResult
    {
        int finishedCount = 0;
        int code = -1;
        QString message;
    };
    // Runs SingerPlugin's fetch queue to its end.
    QueueResult runQueue();
    // Runs one stage task of type T to its end; the texts it finished with.
    template <typename T>
    QStringList runStage();

    // Requests the stand-in recorded whose path starts with the prefix.
    int requestCount(const QByteArray &method, const QString &pathPrefix);
    // Waits until the recorder has seen this many picture notifications.
    bool waitForPictures(const SingerNotificationRecorder &recorder, int count);

    // "custom.singer" of user 7.
    static QString localLibraryPath();
    // A library file's bytes with this owner and save count (one favourite seed: 1002).
    QByteArray libraryBytes(const QString &owner, qint64 saveCount);
    static QByteArray readFile(const QString &path);
    static void writeFile(const QString &path, const QByteArray &bytes);

    // Pictures of the made-up lists: 3 official, 2 custom (one singer has none), 6 seeds.
    static constexpr int kPictureCount = 11;
};

template <typename T>
QStringList SingerFetchFixture::runStage()
{
    auto *task = new T;
    task->setAutoDelete(true);
    auto texts = std::make_shared<QStringList>();
    task->connectFinished(task, [texts](const QString &text) { texts->append(text); });
    task->handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return !texts->isEmpty(); }, 20000));
    // A second report would already be queued.
    QCoreApplication::processEvents();
    return *texts;
}
