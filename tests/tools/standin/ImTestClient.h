/*
 * Collects the JSON frames a WebSocket server pushes and lets a test wait for them by type. Frames
 * arrive only while the event loop runs, which the waiting calls see to. They are kept in order of
 * arrival and nothing here removes them.
 */
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QWebSocket>

#include "support/QtWaiters.h"

// One push-channel client: every text frame it gets, parsed here.
class ImTestClient
{
public:
    // The application id of the stand-in's IM service.
    static constexpr qint64 AppId = 1400000001;

    ImTestClient()
    {
        QObject::connect(
            &m_socket, &QWebSocket::textMessageReceived, &m_socket, [this](const QString &text) {
                // Text that is not a JSON object is kept as an empty one.
                frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
            });
    }

    bool open(const QUrl &url)
    {
        m_socket.open(QNetworkRequest(url));
        // Connecting is asynchronous; the server's "hello" frame shows that the channel is ready
        // for send().
        return waitFor("hello");
    }

    void send(const QJsonObject &frame)
    {
        m_socket.sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    void login(const QString &uid, const QString &sign, qint64 appId = AppId)
    {
        send({{"type", "login"}, {"app_id", appId}, {"uid", uid}, {"sign", sign}});
    }

    int count(const QString &type) const
    {
        int n = 0;
        for (const QJsonObject &frame : frames)
            n += frame.value("type").toString() == type;
        return n;
    }

    bool waitFor(const QString &type, int times = 1)
    {
        // Counts from the first frame ever received, so a type that has already come returns at
        // once. To wait for a second one, pass times = 2.
        return qovtest::waitUntil([&] { return count(type) >= times; });
    }

    QJsonObject last(const QString &type) const
    {
        // Searched from the newest back; without a match the result is an empty object.
        for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
            if (it->value("type").toString() == type)
                return *it;
        }
        return {};
    }

    QWebSocket &socket() { return m_socket; }
    QList<QJsonObject> frames;

private:
    QWebSocket m_socket;
};
