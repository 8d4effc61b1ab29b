#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include "Component/Service/OSS/OssFixture.h"

// The product API and object storage on a stand-in whose credentials name its own TLS
// listener as the storage endpoint, and user 7 signed in there and in the program.
class SignedInStorageFixture : public OssFixture
{
protected:
    void SetUp() override
    {
        OssFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(postControl(QStringLiteral("/__standin/sts/config"),
                      QStringLiteral(R"({"endpoint":"%1"})")
                          .arg(m_server.httpsUrl(QString()).toString(QUrl::StripTrailingSlash))
                          .toUtf8()),
            200);
        signInUser(kUid);
    }

    static constexpr qint64 kUid = 7;
};

// SignedInStorageFixture with user 7's token and an avatar picture to serve.
class UserStandinFixture : public SignedInStorageFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays these fields over user 7's profile on the stand-in.
    void setProfile(const QJsonObject &fields);
    // A test route serving bytes at path (HTTP status 200 unless told).
    void serve(const QString &path, const QByteArray &bytes, int status = 200, int times = 0,
        int delayMs = 0);
    QString localUrl(const QString &path) const;
    static QByteArray readFile(const QString &path);

    QByteArray m_token; // user 7's login token
    QByteArray m_png; // a small picture
};
