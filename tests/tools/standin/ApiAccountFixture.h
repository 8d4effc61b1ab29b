#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>

#include "tools/standin/StandinFixture.h"

// A stand-in per test on which API accounts are signed in through the control routes.
class ApiAccountFixture : public StandinFixture
{
protected:
    // The headers of a control request with a JSON body.
    QList<QPair<QByteArray, QByteArray>> controlHeaders() const
    {
        return {{StandinServer::controlTokenHeader(), m_server.controlToken()},
            {"Content-Type", "application/json"}};
    }

    // Signs uid in; its login token.
    QByteArray signIn(int uid)
    {
        const FetchResult r = fetch(m_server.httpUrl("/__standin/api/accounts"), "POST",
            QJsonDocument(QJsonObject {{"uid", uid}}).toJson(QJsonDocument::Compact),
            controlHeaders());
        EXPECT_EQ(r.status, 201);
        return QJsonDocument::fromJson(r.body).object().value("token").toString().toUtf8();
    }
};
