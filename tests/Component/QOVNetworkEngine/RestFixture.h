#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/StandinServer.h"
#include "support/ToastRecorder.h"

#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
class QOVNetworkClient;

// What a caller of one REST client saw, in the order it saw it.
struct RestOutcome
{
    bool finished = false; // clientDidFinish arrived
    QStringList events; // "request", "download", "client"
    QJsonObject object; // requestDidFinish's object
    int code = -1;
    QString message;
    QString url;
    qint64 timestamp = 0;
    int toastsAtRequest = -1; // toasts already shown when requestDidFinish arrived
    bool deletedLater = false; // the client was gone after the event loop turned
};

// A stand-in server as the product's API (QOV_SERVER_URL points at it), a page that takes
// router toasts, and nobody signed in. Restores the environment and the login afterwards.
class RestFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts one request on a new client and waits for its clientDidFinish.
    RestOutcome run(const std::function<void(QOVNetworkClient *)> &configureAndStart);
    // A test route answering path with this envelope (HTTP 200).
    void answer(const QString &path, const QByteArray &body, const QByteArray &method = "GET");
    // Signs a user in on the stand-in and in the program; the token expires expiresInSecs from
    // the real clock, the program's copy expiration from the pinned clock when given.
    QByteArray signIn(qint64 uid, qint64 expiresInSecs, const QString &programExpiration = {});
    // uid signed in for a week, its credentials kept in the test store (emptied first) and its
    // user model set, as after a sign-in in the program.
    void signInAsUser(qint64 uid);
    // Every toast shown over the page since SetUp, in order (also those gone since).
    QStringList toastTexts() const;
    // QOV_SERVER_URL while the test runs: the stand-in's https listener, its CA trusted for
    // loopback names.
    QString apiBaseUrl() const;
    // The stand-in's recorded requests for path.
    QList<StandinRequest> requestsFor(const QString &path);

    StandinServer m_server;
    std::unique_ptr<NavigatorWidget> m_page;
    std::unique_ptr<ToastRecorder> m_toasts;

private:
    QByteArray m_savedServerUrl;
    bool m_hadServerUrl = false;
};
