#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include "support/StandinServer.h"
#include "support/TempHome.h"

#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"

// A private home, the stand-in as the product's API (QOV_SERVER_URL at its loopback
// address), a page that takes toasts, nobody signed in and no client configuration nor
// region data. Restores all of it afterwards.
class ConfigApiFixture : public ::testing::Test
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
    // Signs a user in on the stand-in and in the program.
    void signIn(qint64 uid);
    QList<StandinRequest> requestsFor(const QString &path);
    QStringList toastTexts() const;
    QString baseUrl() const;

    TempHome m_home;
    StandinServer m_server;
    std::unique_ptr<NavigatorWidget> m_page;

private:
    QByteArray m_savedServerUrl;
    bool m_hadServerUrl = false;
};
