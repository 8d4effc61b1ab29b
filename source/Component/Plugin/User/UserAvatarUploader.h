#pragma once

#include <QObject>
#include <QString>

class OSSUserAvatarUploader;
struct OSSUploadResult;

// Puts a picture the user chose into object storage and announces its address. One upload
// at a time; a refused call shows a busy toast. Owned by its caller. GUI thread only.
class UserAvatarUploader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRequesting READ isRequesting WRITE setIsRequesting NOTIFY isRequestingChanged)

public:
    explicit UserAvatarUploader(QObject *parent = nullptr);
    ~UserAvatarUploader() override;

    // Returns at once. Success: uploadSuccess; failure: an error toast only. An empty path
    // does nothing.
    void upload(const QString &localFilePath);
    // "<uid>_<ms since the epoch>.<suffix of the file name>".
    static QString avatarObjectName(const QString &localFilePath);

    bool isRequesting() const;
    void setIsRequesting(bool isRequesting);

Q_SIGNALS:
    void uploadSuccess(const QString &url);
    void isRequestingChanged();

private:
    void onUploadFinished(const OSSUploadResult &result);
    void releaseOssUploader();

    bool m_isRequesting = false;
    OSSUserAvatarUploader *m_ossUploader = nullptr;
};
