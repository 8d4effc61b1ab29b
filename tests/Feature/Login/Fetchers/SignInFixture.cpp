#include "Feature/Login/Fetchers/SignInFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Feature/Login/Fetchers/LoginRequestTimeout.h"
#include "support/LogCapture.h"

void SignInFixture::SetUp()
{
    RestFixture::SetUp();
    UserPlugin::instance()->setUserDataModel(nullptr);
    UserPlugin::instance()->setIsNewbie(false);
    LoginPlugin::instance()->setInfoDataModel(nullptr);
}

void SignInFixture::TearDown()
{
    LoginRequestTimeout::setMs(0);
    UserPlugin::instance()->setUserDataModel(nullptr);
    LoginPlugin::instance()->setInfoDataModel(nullptr);
    RestFixture::TearDown();
}

QString SignInFixture::mailboxCode(const QString &phone)
{
    QByteArray body;
    EXPECT_TRUE(m_server.control("GET", "/__standin/account/mailbox", {}, 200, &body));
    QString code;
    const QJsonArray mailbox = QJsonDocument::fromJson(body).object().value("mailbox").toArray();
    for (const QJsonValue &entry : mailbox) {
        if (entry.toObject().value("to").toString() == phone)
            code = entry.toObject().value("code").toString();
    }
    return code;
}

QJsonObject SignInFixture::lastBody(const QString &path)
{
    const QList<StandinRequest> found = requestsFor(path);
    return found.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(found.last().body).object();
}

void SignInFixture::expectNoSecrets(const LogCapture &capture, const QStringList &secrets)
{
    const QStringList lines = capture.messages();
    for (const QString &secret : secrets) {
        if (secret.isEmpty())
            continue;
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains(secret)) << "logged a secret: " << line.toStdString();
    }
}
