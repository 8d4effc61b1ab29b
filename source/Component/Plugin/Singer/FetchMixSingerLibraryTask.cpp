/*
 * Reconciles three copies of the voice-mix library: the one in memory, the local file and the
 * server's file. The local file fills the memory first, then the server's copy is downloaded to a
 * temporary file and compared with the memory by owner and save count. The winner is either
 * adopted from the download or uploaded from memory. m_downloadPath is set only while a temporary
 * file is pending, which lets the same steps serve an answer without a file.
 */
#include "Component/Plugin/Singer/FetchMixSingerLibraryTask.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <cstdio>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/DownloadTask.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/MixSingerLibraryUploadTask.h"
#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/Plugin/User/UserPlugin.h"

namespace {

QString currentUid()
{
    UserPlugin *users = UserPlugin::instance();
    return users ? users->getUid() : QString();
}

} // namespace

FetchMixSingerLibraryTask::FetchMixSingerLibraryTask(QObject *parent)
    : SingerListFetchTask(SingerEndpoints::kLibraryFilePath, nullptr, parent)
{
    // Views learn about every outcome, a failure included.
    connectFinished(this, [](const QString &) {
        SingerFetchSupport::post(MixSingerLibraryChangedNotification, QVariant(0));
    });
}

void FetchMixSingerLibraryTask::onListReceived(const QJsonObject &data)
{
    // Resetting first keeps the library of a previously signed-in user from staying in memory when
    // the local file is missing or belongs to someone else.
    MixSingerLibrary::reset();
    const QString folder = FileManager::getUserSingerLibraryPath();
    FileManager::makeSureFolderExists(folder);
    m_localPath = MixSingerLibrary::localFilePath();
    const QString uid = currentUid();

    if (QFileInfo::exists(m_localPath)) {
        bool read = false;
        const MixSingerLibrary local = MixSingerLibrary::fromFile(m_localPath, read);
        if (read && local.id() == uid)
            MixSingerLibrary::setLibrary(local);
    }

    const QString url = data.value(QStringLiteral("file_url")).toString();
    // Without a server file, a blank library of this user stands in for it, so a local one with a
    // higher save count still gets uploaded.
    if (url.isEmpty()) {
        onLibraryGet(MixSingerLibrary(uid));
        return;
    }
    // The unique part keeps two fetches from sharing a file. Lying in the same folder as the
    // target, the download can later be renamed into place without copying.
    m_downloadPath = m_localPath + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128)
        + QStringLiteral(".download");
    auto *download = new DownloadTask(QUrl(url), m_downloadPath, {});
    download->setAutoDelete(true);
    download->connectFinished(
        this, [this](const QString &error, long long) { onDownloadFinished(error); });
    download->handle();
}

void FetchMixSingerLibraryTask::onDownloadFinished(const QString &error)
{
    if (!error.isEmpty()) {
        QOV_LOG_WARN << "FetchMixSingerLibraryTask Failed Download" << error;
        m_downloadPath.clear(); // a failed download leaves no file
        finish(error);
        return;
    }
    bool read = false;
    const MixSingerLibrary library = MixSingerLibrary::fromFile(m_downloadPath, read);
    // An unreadable download counts as no failure: it is dropped and the library in memory stays.
    if (!read) {
        discardDownload();
        finish(QString());
        return;
    }
    onLibraryGet(library);
}

void FetchMixSingerLibraryTask::onLibraryGet(const MixSingerLibrary &library)
{
    MixSingerLibrary *current = MixSingerLibrary::library();
    // A tie goes to the server: counts 5 and 5 adopt its copy, while 4 against 5 in memory uploads
    // the one in memory.
    if (library.id() == currentUid() && library.save_count() >= current->save_count()) {
        adoptDownload();
        MixSingerLibrary::setLibrary(library);
        finish(QString());
        return;
    }
    discardDownload();
    auto *upload = new MixSingerLibraryUploadTask(*current);
    upload->setAutoDelete(true);
    // The task finishes with an empty error whether or not the upload succeeded.
    upload->connectFinished(this, [this](bool) { finish(QString()); });
    upload->handle();
}

void FetchMixSingerLibraryTask::adoptDownload()
{
    // Nothing was downloaded when the server named no file; the local file then stays as it is.
    if (m_downloadPath.isEmpty())
        return;
    // A local file that does not read is kept aside, never overwritten.
    if (!MixSingerLibrary::keepDamagedFile(m_localPath)) {
        QOV_LOG_WARN << "FetchMixSingerLibraryTask keeps the local file:"
                     << "a damaged file could not be moved aside";
        discardDownload();
        return;
    }
    // On POSIX systems std::rename replaces an existing target in one step, whereas QFile::rename
    // refuses if the target exists.
    if (std::rename(QFile::encodeName(m_downloadPath).constData(),
            QFile::encodeName(m_localPath).constData())
        != 0) {
        QOV_LOG_WARN << "FetchMixSingerLibraryTask could not replace the local file";
        discardDownload();
        return;
    }
    m_downloadPath.clear();
    PrivateFolder::syncFolder(QFileInfo(m_localPath).absolutePath());
}

void FetchMixSingerLibraryTask::discardDownload()
{
    if (!m_downloadPath.isEmpty())
        QFile::remove(m_downloadPath);
    m_downloadPath.clear();
}
