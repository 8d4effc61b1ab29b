/*
 * Turns a range of an audio file into an Ogg or MP3 file that later requests can reuse. The
 * calling thread hashes the source, derives the final name and looks for a finished file; only
 * when there is none does a pool thread run the export. That export writes to a working name
 * claimed beforehand and renames it at the end, so a file under the final name is a complete one.
 * Results from the pool return through the main thread's event loop.
 */
#include "Feature/Create/AudioModel/AiPluginResourceExportManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"
#include "QOVAudioSDK/AudioTool.h"

namespace {

// Names in the shared temporary folder are predictable, so a working name is only ever
// claimed exclusively; a few fresh numbers are enough unless something else is wrong.
constexpr int kWorkingNameAttempts = 8;

// Tenths of a second, halves away from zero; a range that is not a number keys as 0 (the
// export refuses it anyway).
int tenths(double seconds)
{
    // For example 1.04 s gives 10 and 1.05 s or slightly more gives 11. The limits are checked
    // before the cast because converting a double outside the range of int is undefined.
    const double scaled = std::round(seconds * 10.0);
    if (!std::isfinite(scaled))
        return 0;
    if (scaled >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (scaled <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(scaled);
}

// The timer is bound to qApp, so the callback runs in the main thread's event loop even when this
// is called from a pool thread, which has no event loop of its own. On the main thread it still
// runs only after the caller has returned.
void deliver(const std::function<void(QString)> &callback, const QString &path)
{
    QTimer::singleShot(0, qApp, [callback, path] { callback(path); });
}

// lstat, not QFileInfo: a link under a final name must neither be handed out nor followed.
bool isNonEmptyFile(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size > 0;
}

// An empty file or a link under the final name would make the rename fail for ever.
void removeStaleFinal(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) != 0)
        return;
    if (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_size == 0))
        ::unlink(native.constData());
}

// Claims a fresh working name; empty when none could be created.
QString createWorkingFile(
    const QDir &folder, const QString &baseName, const QString &key, const QString &ext)
{
    for (int attempt = 0; attempt < kWorkingNameAttempts; ++attempt) {
        const QString path
            = folder.absoluteFilePath(QStringLiteral("%1_%2_qovtmp-%4.%3")
                                          .arg(baseName, key, ext)
                                          .arg(QRandomGenerator::global()->generate()));
        const QByteArray native = QFile::encodeName(path);
        // O_EXCL makes the open fail when the name exists, even as a dangling link, so nobody
        // else's file is ever written. The empty file stays behind to hold the name for the
        // export, which opens it again by path.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; a full disk or a missing folder would fail
        // the same way each time.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

} // namespace

AiPluginResourceExportManager *AiPluginResourceExportManager::instance()
{
    return singletonInstance<AiPluginResourceExportManager>();
}

AiPluginResourceExportManager::AiPluginResourceExportManager(QObject *parent)
    : QObject(parent)
{ }

AiPluginResourceExportManager::~AiPluginResourceExportManager()
{
    // Pending callbacks are queued on qApp rather than on this object, so they can still run after
    // the manager is gone.
    m_pool.waitForDone();
}

void AiPluginResourceExportManager::tryExportAcapellaConvertRes(
    const AiPluginResourceExportSource &source, std::function<void(QString)> callback)
{
    tryExportAiPluginResWorker(
        Ogg, source.filePath, std::move(callback), source.rangeBegin, source.rangeLength);
}

void AiPluginResourceExportManager::tryExportTempoDetectRes(
    const AiPluginResourceExportSource &source, std::function<void(QString)> callback)
{
    tryExportAiPluginResWorker(
        Mp3, source.filePath, std::move(callback), source.rangeBegin, source.rangeLength);
}

QString AiPluginResourceExportManager::resourceFolderPath()
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = QDir::cleanPath(
        QDir(temp).absoluteFilePath(QStringLiteral("qov-studio-") + QString::number(::getuid())));
    // Made here, judged by PrivateFolder through a descriptor: a link, a file or another
    // user's folder under this predictable name is refused, never taken over.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return PrivateFolder::secure(path) && PrivateFolder::isTrusted(path) ? path : QString();
}

void AiPluginResourceExportManager::tryExportAiPluginResWorker(AiPluginResFormat format,
    const QString &sourcePath, std::function<void(QString)> callback, double rangeBegin,
    double rangeLength)
{
    const QString ext = getExtForAiPluginResFormat(format);

    QFile sourceFile(sourcePath);
    // A FIFO or a device would block this read; it is a missing file.
    if (!QFileInfo(sourcePath).isFile() || !sourceFile.open(QIODevice::ReadOnly)) {
        QOV_LOG_DEBUG << "can not open file" << sourcePath;
        callback(QString());
        return;
    }
    // The whole file is read on the calling thread, so a long source holds up the caller even when
    // the result is then reused. Hashing the content gives an edited file under the same path a
    // new key.
    const quint64 digest = CryptoUtils::xxHash64(sourceFile.readAll(), 0);
    sourceFile.close();

    const QString folderPath = resourceFolderPath();
    if (folderPath.isEmpty()) {
        QOV_LOG_WARN << "temporary folder refused, not a private folder of this user.";
        deliver(callback, QString());
        return;
    }
    const QDir folder(folderPath);
    const QString baseName = QFileInfo(sourcePath).baseName();
    // The key holds begin and end, not the length: begin 1.04 and length 2.0 give 10 and 30, the
    // same as begin 1.0 and length 2.0, so both share one file. The seed is fixed at 0 because a
    // varying one would change the names between runs.
    const QString key = QString::number(
        qHashMulti(0, digest, tenths(rangeBegin), tenths(rangeBegin + rangeLength)), 16);
    const QString finalPath
        = folder.absoluteFilePath(QStringLiteral("%1_%2_qovtmp.%3").arg(baseName, key, ext));

    QOV_LOG_DEBUG << "resPath=" << finalPath << ", rangeBegin:" << rangeBegin
                  << ", rangeLength:" << rangeLength << ", rangeEnd:" << rangeBegin + rangeLength;

    // Size alone is enough to accept the file, since exports reach this name only by the rename at
    // the end. The callback runs before this method returns.
    if (isNonEmptyFile(finalPath)) {
        QOV_LOG_DEBUG << finalPath << "exists, reused.";
        callback(finalPath);
        return;
    }
    removeStaleFinal(finalPath);

    const QString workingPath = createWorkingFile(folder, baseName, key, ext);
    if (workingPath.isEmpty()) {
        QOV_LOG_DEBUG << "can not create a working file for" << finalPath;
        deliver(callback, QString());
        return;
    }

    // Everything is captured by value because the task outlives this call, and the manager itself
    // is not captured. From here on each path through the task must deliver once, and each failure
    // must remove the working file.
    m_pool.start([callback = std::move(callback), sourcePath, format, workingPath, rangeBegin,
                     rangeLength, finalPath] {
        qov::AudioTool audioTool;
        if (!audioTool.setInputAudioFile(QStringHelper::toAudioBackendStr(sourcePath))) {
            QOV_LOG_DEBUG << "audioTool failed to open input:" << sourcePath;
            QFile::remove(workingPath);
            deliver(callback, QString());
            return;
        }
        // The working file existed empty before the export, so its mere presence proves nothing; a
        // tool that reports success but wrote no data counts as failed.
        if (!runAudioToolExportForAiPluginResFormat(
                format, audioTool, workingPath, rangeBegin, rangeLength)
            || !isNonEmptyFile(workingPath)) {
            QOV_LOG_DEBUG << "export res to" << finalPath << "failed.";
            QFile::remove(workingPath);
            deliver(callback, QString());
            return;
        }
        QOV_LOG_DEBUG << "export res to" << workingPath << "successfully. renaming...";
        // QFile::rename does not replace an existing file, so when two exports race, the second
        // fails here and falls through to the check below.
        if (QFile::rename(workingPath, finalPath)) {
            QOV_LOG_DEBUG << "renamed" << workingPath << "to" << finalPath << "successfully.";
            deliver(callback, finalPath);
            return;
        }
        QOV_LOG_DEBUG << "failed to rename" << workingPath << "to" << finalPath;
        QFile::remove(workingPath);
        // A parallel export of the same audio and range got there first: its file is as good.
        if (isNonEmptyFile(finalPath)) {
            QOV_LOG_DEBUG << finalPath << "exists, reused.";
            deliver(callback, finalPath);
            return;
        }
        deliver(callback, QString());
    });
}

QString AiPluginResourceExportManager::getExtForAiPluginResFormat(AiPluginResFormat format)
{
    // There is no default case, so the compiler can warn when a new format is added without an
    // extension.
    switch (format) {
    case Ogg:
        return QStringLiteral("ogg");
    case Mp3:
        return QStringLiteral("mp3");
    }
    A_UNREACHABLE();
}

bool AiPluginResourceExportManager::runAudioToolExportForAiPluginResFormat(AiPluginResFormat format,
    qov::AudioTool &audioTool, const QString &outputPath, double beginSec, double lengthSec)
{
    // The range goes to the tool in seconds as asked for; rounding to tenths affects only the file
    // name.
    const std::string path = QStringHelper::toAudioBackendStr(outputPath);
    switch (format) {
    case Mp3:
        return audioTool.exportAudioMP3(path, beginSec, lengthSec);
    case Ogg:
        return audioTool.exportAudioOgg(path, beginSec, lengthSec);
    }
    A_UNREACHABLE();
}
