#pragma once

#include <QByteArray>
#include <QString>

#include "support/TempHome.h"

#include "Component/QOVNetworkEngine/RestFixture.h"

// The REST fixture in a private home, with no client configuration nor region data besides.
// Restores all of it afterwards.
class ConfigApiFixture : public RestFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A test route answering path with the API envelope around data (HTTP 200).
    void answerData(const QString &path, const QByteArray &dataJson, int delayMs = 0);
    // A test route answering path with an error envelope.
    void answerError(const QString &path, int code, const QString &message);
    // A test route serving body as a file at path.
    void serveFile(const QString &path, const QByteArray &body, int status = 200);
    // Signs a user in on the stand-in and in the program, for an hour.
    void signIn(qint64 uid);
    QString baseUrl() const;

    TempHome m_home;
};
