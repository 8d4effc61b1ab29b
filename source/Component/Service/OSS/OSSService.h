#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <optional>

#include "Component/Service/OSS/OSSTokenDataModel.h"

class QThreadPool;

// The values an upload job signs with, copied out of the current credential so that the GUI
// thread may replace the credential while the job runs. Secrets: never log them.
struct OSSCredentialCopy
{
    QString endPoint;
    QString accessKey;
    QString accessSecret;
    QString securityToken;
    QString bucket;
};

// Holds the current temporary object-storage credential, keeps it across launches in the
// credential store (memory only without one; never in a settings file), owns the pool the
// uploads run on, and drops the credential when the login token goes.
// GUI thread only, except credentialCopy() (any thread).
class OSSService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OSSTokenDataModel *tokenDataModel READ tokenDataModel WRITE setTokenDataModel NOTIFY
            tokenDataModelChanged)

public:
    // Where the credential is kept across launches.
    static inline const QString kTokenGroup = QStringLiteral("oss_token_group");
    static inline const QString kTokenKey = QStringLiteral("oss_token_key");

    // Null during and after teardown.
    static OSSService *instance();

    explicit OSSService(QObject *parent = nullptr);
    // Waits for every running upload, with no time limit.
    ~OSSService() override;

    // The current credential or null; the service keeps ownership.
    OSSTokenDataModel *tokenDataModel() const;
    // Takes ownership of model, deletes the one it replaces and writes the change through to
    // the cache; nothing (no signal) when model is the current one.
    void setTokenDataModel(OSSTokenDataModel *model);

    // The current credential's signing values, taken under the lock that replacing the
    // credential holds; nothing when there is no credential. Any thread.
    std::optional<OSSCredentialCopy> credentialCopy() const;

    // The upload pool, made on first call; null (with a warning) when it cannot be made.
    QThreadPool *getThreadPool();

    // Tests: getThreadPool() answers as if the pool could not be allocated, even when one
    // exists.
    static void setThreadPoolUnavailableForTesting(bool unavailable);

Q_SIGNALS:
    void tokenDataModelChanged();

private:
    void onLoginTokenChanged();
    // Swaps the current credential under the lock and deletes the old one.
    void replaceCurrent(OSSTokenDataModel *model);

    OSSTokenDataModel *readTokenFromUserDefaults();
    void writeTokenToUserDefaults(const QString &text);
    void removeTokenFromUserDefaults();

    mutable std::mutex m_tokenMutex;
    OSSTokenDataModel *m_tokenDataModel = nullptr;
    QThreadPool *m_threadPool = nullptr;
};
