/*
 * Sends one GET at a time for the address of a user page and passes the link and ticket on by
 * signal. fetch raises the busy flag and onRequestDidFinish lowers it again; while it is up, a
 * second fetch gets a toast and sends nothing.
 */
#include "Component/Plugin/User/UserWebPageFetcher.h"

#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Router/QOVRouterToast.h"

UserWebPageFetcher::UserWebPageFetcher(QObject *parent)
    : QObject(parent)
{ }

QString UserWebPageFetcher::modeText(Mode mode)
{
    switch (mode) {
    case AccountHome:
        return QStringLiteral("account_home");
    }
    return {};
}

void UserWebPageFetcher::fetch(Mode mode)
{
    if (m_isRequesting) {
        QOVRouterToast::show(tr("请求中，请稍等"), QOVRouterToast::Normal, 3.0, nullptr);
        return;
    }
    // Raised before the request goes out, so a fetch called from a slot on isRequestingChanged is
    // already refused.
    setIsRequesting(true);
    auto *client = new QOVNetworkClient;
    connect(
        client, &QOVNetworkClient::requestDidFinish, this, &UserWebPageFetcher::onRequestDidFinish);
    client->Get(QStringLiteral("api/vx/user/web/page"),
        QJsonObject {{QStringLiteral("mode"), modeText(mode)}}, 30000);
}

bool UserWebPageFetcher::isRequesting() const
{
    return m_isRequesting;
}

void UserWebPageFetcher::setIsRequesting(bool isRequesting)
{
    if (m_isRequesting == isRequesting)
        return;
    m_isRequesting = isRequesting;
    Q_EMIT isRequestingChanged();
}

void UserWebPageFetcher::onRequestDidFinish(
    const QJsonObject &responceObject, const QOVNetworkReply &reply)
{
    // Lowered before the result is looked at: a failed request does not block the next one, and a
    // slot on fetchFinished can call fetch again at once.
    setIsRequesting(false);
    if (reply.code != QOVNetworkReply::Success)
        return;
    Q_EMIT fetchFinished(responceObject.value(QStringLiteral("link")).toString(),
        responceObject.value(QStringLiteral("ticket")).toString());
}
