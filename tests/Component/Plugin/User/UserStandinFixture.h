#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "Component/Service/OSS/OssFixture.h"

// The product API and object storage on a stand-in, user 7 signed in there and in the
// program, and an avatar picture to serve.
class UserStandinFixture : public OssFixture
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

    static constexpr qint64 kUid = 7;
    QByteArray m_token; // user 7's login token
    QByteArray m_png; // a small picture
};
