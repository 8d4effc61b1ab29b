#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QSslConfiguration>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

#include "support/StandinServer.h"

// What a client saw of one exchange.
struct FetchResult
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0; // 0 when no status line came
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    qint64 elapsedMs = 0;

    QByteArray header(const QByteArray &name) const;
};

// A running stand-in server per test, a client, and a raw-socket helper.
class StandinFixture : public ::testing::Test
{
protected:
    StandinFixture();
    void SetUp() override;

    // One request through Qt's network access; ssl, when set, replaces the default
    // TLS configuration.
    FetchResult fetch(const QUrl &url, const QByteArray &verb = "GET", const QByteArray &body = {},
        const QList<QPair<QByteArray, QByteArray>> &headers = {},
        const std::optional<QSslConfiguration> &ssl = std::nullopt);
    // Writes bytes to the plain port and returns everything the server sends until it
    // closes the connection (or timeoutMs pass).
    QByteArray rawExchange(const QByteArray &bytes, int timeoutMs = 5000);
    // Adds the route or fails the test.
    void addRoute(const StandinRoute &route);

    QNetworkAccessManager m_network;
    StandinServer m_server;
};

// The status code of the first status line in raw bytes, or 0.
int rawStatus(const QByteArray &bytes);
