/*
 * Sends a singer list request and sorts out its reply. A failed reply becomes a text that finishes
 * the task at once, while a successful one passes its data to onListReceived, from where the
 * subclass has to finish the task itself. The free functions supply the failure text and post
 * notifications.
 */
#include "Component/Plugin/Singer/internal/SingerFetchSupport.h"

#include <QCoreApplication>

#include "Base/Core/Log/QOVLog.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Plugin/Singer/SingerEndpoints.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

namespace SingerFetchSupport {

QString failureText(const QOVNetworkReply &reply)
{
    if (!reply.message.isEmpty())
        return reply.message;
    // The network client's own wording for a failure without text.
    return QCoreApplication::translate("QOVNetworkClient", "网络请求失败，请重试");
}

void post(const QString &name, const QVariant &value)
{
    if (NotificationCenter *center = NotificationCenter::instance())
        center->post(name, value);
}

} // namespace SingerFetchSupport

SingerListFetchTask::SingerListFetchTask(
    const QString &path, const char *failureLog, QObject *parent)
    : Task<QString>(parent)
    , m_path(path)
    , m_failureLog(failureLog)
{ }

void SingerListFetchTask::handle()
{
    auto *client = new QOVNetworkClient;
    // Connected before Get so that no reply can be missed; with this as receiver, Qt drops the
    // connection when the task is destroyed.
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        &SingerListFetchTask::onRequestDidFinish);
    client->Get(m_path, QJsonObject(), SingerEndpoints::kTimeoutMs);
}

void SingerListFetchTask::onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply)
{
    if (reply.code != QOVNetworkReply::Success) {
        const QString text = SingerFetchSupport::failureText(reply);
        if (m_failureLog)
            QOV_LOG_WARN << m_failureLog << text;
        finish(text);
        // Without this return a failed reply would also reach onListReceived.
        return;
    }
    onListReceived(data);
}
