#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "Component/QOVNetworkEngine/RestFixture.h"

class LogCapture;

// The stand-in as the product's API with its sign-in routes, nobody signed in, no user
// record, and the sign-in requests' time-out at its default.
class SignInFixture : public RestFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The code texted to phone ("86-138..."), empty when none.
    QString mailboxCode(const QString &phone);
    // The JSON body of the newest recorded request for path.
    QJsonObject lastBody(const QString &path);
    // No log line holds any of the secrets.
    static void expectNoSecrets(const LogCapture &capture, const QStringList &secrets);
};
