#pragma once

#include <QByteArray>
#include <QString>

#include "Component/QOVNetworkEngine/RestFixture.h"
#include "support/TempHome.h"

class OSSTokenDataModel;

// The product API on a stand-in, the test credential store, nobody's credential held, and a
// user signed in when a test asks for one. Restores the service and the store afterwards.
class OssFixture : public RestFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs uid in on the stand-in and in the program (login token and user).
    void signInUser(qint64 uid);
    // A credential of uid expiring secsLeft after the (pinned) clock.
    static OSSTokenDataModel *credential(const QString &uid, qint64 secsLeft);
    // A test route answering the credential request with this "sts_token" object text.
    void answerSts(const QByteArray &stsTokenJson);
    int stsRequestCount();
    // The cached record in the credential store, empty when none.
    static QByteArray cachedRecord();

    // A control request of the stand-in; its HTTP status.
    int postControl(const QString &path, const QByteArray &json);
    // The stored object's bytes as the storage serves them at url to the run's control token;
    // empty on failure.
    QByteArray fetch(const QString &url);

    TempHome m_home;
};
