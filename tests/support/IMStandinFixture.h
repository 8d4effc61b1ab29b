#pragma once

#include <QString>

#include <memory>

#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/IM/IMService.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/ScopedEnv.h"

// The stand-in's push channel as the product's IM service, user kUid signed in, a credential
// store that keeps records in memory, and the service not connected yet.
class IMStandinFixture : public RestFixture
{
protected:
    static constexpr qint64 kUid = 7;

    void SetUp() override
    {
        RestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_imUrl = std::make_unique<ScopedEnv>("QOV_IM_URL",
            QStringLiteral("wss://127.0.0.1:%1/im/ws").arg(m_server.httpsPort()).toUtf8());
        signInAsUser(kUid);
        m_service = IMService::instance();
        m_service->setTokenDataModel(nullptr);
        m_service->onSDKEventMsg(IMSDKListener::ConnectFailed);
    }

    void TearDown() override
    {
        if (m_service)
            m_service->stopIMServer();
        if (UserPlugin *users = UserPlugin::instance())
            users->setUserDataModel(nullptr);
        CredentialStore::clearTestRecords();
        CredentialStore::selectBackend(CredentialStore::Backend::Automatic);
        m_imUrl.reset();
        RestFixture::TearDown();
    }

    IMService *m_service = nullptr;

private:
    std::unique_ptr<ScopedEnv> m_imUrl;
};
