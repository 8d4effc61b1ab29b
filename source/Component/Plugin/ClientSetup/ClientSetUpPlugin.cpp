/*
 * Fetches the client configuration and publishes it as a data model. startConfig sends the
 * request, onRequestDidFinish turns the reply into a model or an error signal, and setDataModel
 * swaps the model and notifies. A failed attempt leaves the earlier model in place.
 */
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

ClientSetUpPlugin *ClientSetUpPlugin::instance()
{
    return singletonInstance<ClientSetUpPlugin>();
}

ClientSetUpPlugin::ClientSetUpPlugin(QObject *parent)
    : QObject(parent)
{ }

ClientSetUpPlugin::~ClientSetUpPlugin()
{
    setDataModel(nullptr);
}

void ClientSetUpPlugin::startConfig()
{
    // A fresh client for every attempt; the network engine disposes of it when it is done.
    auto *client = new QOVNetworkClient;
    // Connected before Get, so the outcome cannot be missed however soon it comes.
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &ClientSetUpPlugin::onRequestDidFinish);
    client->Get(kConfigPath, QJsonObject(), kTimeoutMs);
}

ClientSetUpDataModel *ClientSetUpPlugin::dataModel() const
{
    return m_dataModel;
}

void ClientSetUpPlugin::setDataModel(ClientSetUpDataModel *model)
{
    if (m_dataModel == model)
        return;
    // Pointers obtained earlier from dataModel() are invalid from here on; listeners read the
    // property again on dataModelChanged.
    delete m_dataModel;
    m_dataModel = model;
    Q_EMIT dataModelChanged();
}

void ClientSetUpPlugin::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    if (reply.code != QOVNetworkReply::Success) {
        QOV_LOG_WARN << "client configuration failed:" << static_cast<int>(reply.code);
        Q_EMIT configError(reply.message);
        return;
    }
    // The model is set first, so configSuccess listeners already find the new one.
    setDataModel(ClientSetUpDataModel::fromJsonObject(responceObject));
    Q_EMIT configSuccess();
}
