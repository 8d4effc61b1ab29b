#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"

class QOVNetworkReply;

// The client configuration of this launch, fetched from the server and kept in memory only.
// GUI thread only.
class ClientSetUpPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ClientSetUpDataModel *dataModel READ dataModel NOTIFY dataModelChanged)

public:
    static inline const QString kConfigPath = QStringLiteral("api/vx/conf/client");
    static constexpr int kTimeoutMs = 30000;

    static ClientSetUpPlugin *instance();

    explicit ClientSetUpPlugin(QObject *parent = nullptr);
    ~ClientSetUpPlugin() override;

    // Sends one configuration request on a fresh client; the outcome arrives as
    // configSuccess or configError.
    void startConfig();

    // Null before the first successful reply.
    ClientSetUpDataModel *dataModel() const;
    // Takes ownership of model; the model held before is deleted.
    void setDataModel(ClientSetUpDataModel *model);

Q_SIGNALS:
    void configError(const QString &message);
    void configSuccess();
    void dataModelChanged();

public Q_SLOTS:
    void onRequestDidFinish(const QJsonObject &responceObject, const QOVNetworkReply &reply);

private:
    ClientSetUpDataModel *m_dataModel = nullptr;
};
