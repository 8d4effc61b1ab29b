#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"

#include <QCoreApplication>
#include <QDateTime>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

namespace {

constexpr qint64 kEarlyExpiryMs
    = 300000; // the token is dropped 5 minutes before the server's expiry

QString invalidTokenText()
{
    return QCoreApplication::translate("SVSUpdatePermissionTask", "AI 服务令牌无效，请重试");
}

} // namespace

SVSUpdatePermissionTask::SVSUpdatePermissionTask(IAIPermissionHolder *holder)
    : m_holder(holder)
{ }

void SVSUpdatePermissionTask::handle()
{
    auto *client = new QOVNetworkClient; // the network engine disposes of it
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &SVSUpdatePermissionTask::onRequestDidFinish);
    client->Get(QStringLiteral("api/vx/ai/token/vx"), QJsonObject(), 30000);
}

void SVSUpdatePermissionTask::onRequestDidFinish(
    const QJsonObject &data, const QOVNetworkReply &reply)
{
    if (reply.code != QOVNetworkReply::Success) {
        QOV_LOG_WARN << "SVSUpdatePermissionTask Failed" << reply.message;
        finish(reply.message);
        return;
    }
    // A record without a token or a readable expiry would be stored as valid-looking
    // nonsense or as invalid for ever; the chain stops with a clear text instead.
    const QJsonObject vx = data.value(QStringLiteral("vx")).toObject();
    const QString token = vx.value(QStringLiteral("token")).toString();
    const QDateTime expire
        = QDateTimeHelper::utcDateTimeOfServerString(vx.value(QStringLiteral("expire")).toString());
    if (token.isEmpty() || !expire.isValid()) {
        QOV_LOG_WARN << "SVSUpdatePermissionTask Failed: no usable token in the reply"
                     << (vx.isEmpty()             ? "(no vx)"
                                : token.isEmpty() ? "(no token)"
                                                  : "(bad expire)");
        finish(invalidTokenText());
        return;
    }

    AIPermission permission;
    permission.token = token;
    permission.expire = expire.toMSecsSinceEpoch() - kEarlyExpiryMs;
    QOV_LOG_INFO << "SVSUpdatePermissionTask Success";
    m_holder->updateAIPermission(permission);
    finish(QString());
}
