#include "Component/Service/OSS/OSSService.h"

#include <QThreadPool>

#include <atomic>
#include <new>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Platform/CredentialStore/CredentialStore.h"

namespace {

std::atomic<bool> s_poolUnavailable {false};

} // namespace

OSSService *OSSService::instance()
{
    return singletonInstance<OSSService>();
}

OSSService::OSSService(QObject *parent)
    : QObject(parent)
{
    m_tokenDataModel = readTokenFromUserDefaults();
    if (LoginPlugin *login = LoginPlugin::instance()) {
        connect(login, &LoginPlugin::tokenDataModelChanged, this, &OSSService::onLoginTokenChanged);
    }
}

OSSService::~OSSService()
{
    if (m_threadPool) {
        m_threadPool->waitForDone();
        m_threadPool->clear();
        delete m_threadPool;
        m_threadPool = nullptr;
    }
    replaceCurrent(nullptr);
}

OSSTokenDataModel *OSSService::tokenDataModel() const
{
    return m_tokenDataModel;
}

void OSSService::setTokenDataModel(OSSTokenDataModel *model)
{
    if (model == m_tokenDataModel)
        return;
    replaceCurrent(model);
    if (model)
        writeTokenToUserDefaults(model->toJsonString(QJsonDocument::Compact));
    else
        removeTokenFromUserDefaults();
    Q_EMIT tokenDataModelChanged();
}

std::optional<OSSCredentialCopy> OSSService::credentialCopy() const
{
    std::lock_guard<std::mutex> lock(m_tokenMutex);
    if (!m_tokenDataModel)
        return std::nullopt;
    OSSCredentialCopy copy;
    copy.endPoint = m_tokenDataModel->endPoint();
    copy.accessKey = m_tokenDataModel->accessKey();
    copy.accessSecret = m_tokenDataModel->accessSecret();
    copy.securityToken = m_tokenDataModel->securityToken();
    copy.bucket = m_tokenDataModel->bucket();
    return copy;
}

QThreadPool *OSSService::getThreadPool()
{
    if (s_poolUnavailable.load()) {
        QOV_LOG_WARN << "create pool failed.";
        return nullptr;
    }
    if (m_threadPool)
        return m_threadPool;
    m_threadPool = new (std::nothrow) QThreadPool(this);
    if (!m_threadPool)
        QOV_LOG_WARN << "create pool failed.";
    return m_threadPool;
}

void OSSService::setThreadPoolUnavailableForTesting(bool unavailable)
{
    s_poolUnavailable.store(unavailable);
}

void OSSService::onLoginTokenChanged()
{
    LoginPlugin *login = LoginPlugin::instance();
    if (login && login->tokenDataModel())
        return; // a change of user is caught by the refresher's uid check
    QOV_LOG_DEBUG << "Clear OSS Token Due to Invalid Login Token";
    if (!m_tokenDataModel)
        return;
    replaceCurrent(nullptr);
    removeTokenFromUserDefaults();
    Q_EMIT tokenDataModelChanged();
}

void OSSService::replaceCurrent(OSSTokenDataModel *model)
{
    OSSTokenDataModel *old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_tokenMutex);
        old = m_tokenDataModel;
        m_tokenDataModel = model;
    }
    delete old;
}

OSSTokenDataModel *OSSService::readTokenFromUserDefaults()
{
    CredentialStore *store = CredentialStore::instance();
    if (!store)
        return nullptr;
    const std::optional<QByteArray> bytes = store->get(kTokenGroup, kTokenKey);
    if (!bytes)
        return nullptr;
    const QString text = QString::fromUtf8(*bytes);
    if (text.isEmpty())
        return nullptr;
    return OSSTokenDataModel::fromJsonString(text);
}

void OSSService::writeTokenToUserDefaults(const QString &text)
{
    if (text.isEmpty())
        return;
    // Without a secret store the credential lives in memory only.
    CredentialStore *store = CredentialStore::instance();
    if (store && store->available())
        store->put(kTokenGroup, kTokenKey, text.toUtf8());
}

void OSSService::removeTokenFromUserDefaults()
{
    if (CredentialStore *store = CredentialStore::instance())
        store->remove(kTokenGroup, kTokenKey);
}
