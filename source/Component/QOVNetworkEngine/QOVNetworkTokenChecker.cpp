/*
 * Tells a waiting request whether it may go out, at once or after a token refresh.
 */
#include "Component/QOVNetworkEngine/QOVNetworkTokenChecker.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/Login/LoginTokenRefresher.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"

QOVNetworkTokenChecker::QOVNetworkTokenChecker(QObject *parent)
    : QObject(parent)
    , m_refresher(new LoginTokenRefresher)
{
    // Signal to signal: the refresher's reply, failures included, is passed on unchanged.
    connect(m_refresher, &LoginTokenRefresher::refreshDidFinish, this,
        &QOVNetworkTokenChecker::checkDidFinish);
}

QOVNetworkTokenChecker::~QOVNetworkTokenChecker()
{
    m_refresher->deleteLater();
}

void QOVNetworkTokenChecker::check()
{
    LoginPlugin *login = LoginPlugin::instance();
    // During teardown there is no signed-in state to protect: let the request go as it is.
    if (!login || !login->hasLogin()
        || (login->tokenDataModel() && login->tokenDataModel()->isValid())) {
        // Emitted before check returns, so receivers must connect first.
        QOVNetworkReply reply;
        reply.code = QOVNetworkReply::Success;
        Q_EMIT checkDidFinish(reply);
        return;
    }
    // A signed-in user without a token model also gets here.
    QOV_LOG_INFO << "login token expires within ten minutes; refreshing it first";
    m_refresher->refresh();
}
