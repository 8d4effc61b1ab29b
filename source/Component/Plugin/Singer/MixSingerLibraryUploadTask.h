#pragma once

#include <QJsonObject>
#include <QString>

#include "Base/Core/Task/Task.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"

class OSSSingerFileUploader;
class QOVNetworkReply;
struct OSSUploadResult;

// Puts a copy of a voice-mix library on the server: writes it to the signed-in user's
// "custom.singer", uploads that file to object storage as "<uid>_<md5 of the file>" and posts
// the object's address to the server. finished(true) once the server has taken the address,
// finished(false) on any failure; exactly once per handle(). A library of another owner
// (or with nobody signed in) is refused before anything is written. GUI thread only.
class MixSingerLibraryUploadTask : public Task<bool>
{
    Q_OBJECT

public:
    // Copies the library: later edits of the original do not reach the upload.
    explicit MixSingerLibraryUploadTask(const MixSingerLibrary &library);
    ~MixSingerLibraryUploadTask() override;

    void handle() override;

    // A stored object's address as the log gets it: a signature may ride in the query, so the
    // query, fragment and user info are left out. Any thread.
    static QString loggableUrl(const QString &url);

public Q_SLOTS:
    void onUploadSuccess();
    void onPostDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);

private:
    void onUploadFinished(const OSSUploadResult &result);
    // Lets go of the current uploader; one still uploading is deleted once it has reported,
    // as its job on the storage pool uses it until then.
    void releaseUploader();

    MixSingerLibrary m_library;
    QString m_fileUrl;
    OSSSingerFileUploader *m_uploader = nullptr;
    bool m_uploading = false;
};
