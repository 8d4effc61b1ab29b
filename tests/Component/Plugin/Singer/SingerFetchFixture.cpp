#include "Component/Plugin/Singer/SingerFetchFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Component/DataManagement/FileManager.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "support/QtWaiters.h"

namespace {

const QStringList &allNames()
{
    static const QStringList names {SeedThumbnailChangedNotification,
        SingerThumbnailChangedNotification, SingerSeedListChangedNotification,
        SingerOfficialLibChangedNotification, MixSingerLibraryChangedNotification,
        SingerCustomLibChangedNotification};
    return names;
}

// This split lets listNames() give the list updates in order, without the picture updates that may
// arrive between them.
bool isPicture(const QString &name)
{
    return name == SeedThumbnailChangedNotification || name == SingerThumbnailChangedNotification;
}

} // namespace

SingerNotificationRecorder::SingerNotificationRecorder()
{
    for (const QString &name : allNames()) {
        // The callback captures this object, so the destructor has to remove the observer or a
        // later notification would write into a destroyed list.
        NotificationCenter::instance()->addObserver(this, name, [this](const Notification &n) {
            entries.append({n.name, n.payload});
        });
    }
}

SingerNotificationRecorder::~SingerNotificationRecorder()
{
    NotificationCenter::instance()->removeObserver(this);
}

QStringList SingerNotificationRecorder::listNames() const
{
    QStringList names;
    for (const Entry &entry : entries) {
        if (!isPicture(entry.name))
            names.append(entry.name);
    }
    return names;
}

int SingerNotificationRecorder::pictureCount() const
{
    int n = 0;
    for (const Entry &entry : entries)
        n += isPicture(entry.name) ? 1 : 0;
    return n;
}

void SingerFetchFixture::SetUp()
{
    SignedInStorageFixture::SetUp();
    // A fatal assertion in the base SetUp() leaves just that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure())
        return;
    emptyEverything();
}

void SingerFetchFixture::TearDown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // deleteLater() leaves the dialogs in place while the list of widgets is being walked.
        if (qobject_cast<QDialog *>(widget))
            widget->deleteLater();
    }
    QCoreApplication::processEvents();
    emptyEverything();
    SignedInStorageFixture::TearDown();
}

// Run both before and after a test, so it neither sees singers left by an earlier one nor leaves
// its own behind.
void SingerFetchFixture::emptyEverything()
{
    OfficialSinger::clear();
    CustomSinger::clear();
    SingerSeed::clear();
    MixSingerLibrary::reset();
}

SingerFetchFixture::QueueResult SingerFetchFixture::runQueue()
{
    // The callback holds a share of the result, so it can still write to it if the queue finishes
    // after the wait has given up.
    auto result = std::make_shared<QueueResult>();
    TaskQueue<int, QString> *queue = SingerPlugin::instance()->createFetchTask();
    // Connected before handle() starts the queue, so even an immediate finish is recorded.
    queue->connectFinished(queue, [result](int code, const QString &message) {
        ++result->finishedCount;
        result->code = code;
        result->message = message;
    });
    queue->handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return result->finishedCount > 0; }, 30000));
    // One more pass over the events lets a second finish show up as a count of 2. After a timeout
    // the count is still 0 and the expectation has failed.
    QCoreApplication::processEvents();
    return *result;
}

int SingerFetchFixture::requestCount(const QByteArray &method, const QString &pathPrefix)
{
    int n = 0;
    for (const StandinRequest &request : m_server.requests())
        n += request.method == method && request.path.startsWith(pathPrefix) ? 1 : 0;
    return n;
}

bool SingerFetchFixture::waitForPictures(const SingerNotificationRecorder &recorder, int count)
{
    // Waits up to 20 seconds for at least this many pictures, not exactly this many. A timeout
    // gives false, which the caller has to check.
    return qovtest::waitUntil([&] { return recorder.pictureCount() >= count; }, 20000);
}

QString SingerFetchFixture::localLibraryPath()
{
    return QDir(FileManager::getUserSingerLibraryPath()).filePath(QStringLiteral("custom.singer"));
}

QByteArray SingerFetchFixture::libraryBytes(const QString &owner, qint64 saveCount)
{
    // The content is read into a library and saved by the real writer, so the bytes carry a proper
    // envelope. The library is not edited in between, so a saveCount of 4 is written as 4 and not
    // as 5.
    const QJsonObject content {{"version", 1}, {"id", owner}, {"save_count", saveCount},
        {"singer_index", 0}, {"favorite_seed", QJsonArray {1002}}};
    bool read = false;
    const MixSingerLibrary library = MixSingerLibrary::fromContent(
        QJsonDocument(content).toJson(QJsonDocument::Compact), read);
    EXPECT_TRUE(read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("library"));
    QString error;
    EXPECT_TRUE(library.saveFile(path, error)) << error.toStdString();
    // The bytes are read before the temporary folder is removed on return.
    return readFile(path);
}

QByteArray SingerFetchFixture::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SingerFetchFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves just this helper, and the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
