/*
 * Takes a test through an AI job from audio samples to the server's answer. SetUp signs the
 * account in and keeps its login token in m_login, which access() trades for a tool's router and
 * token and upload() for a storage credential. A usual run turns samples into WAV bytes, uploads
 * them, puts the returned address into a body from vtBody() or tdBody() and posts that with the
 * tool's access. The control calls are a separate path, used to set a tool's mode and to list the
 * jobs.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <vector>

#include "support/WavWriter.h"
#include "tools/standin/ApiAccountFixture.h"
#include "tools/standin/StorageSigning.h"

// A signed-in account (uid 7) on a stand-in per test, with what a job of the AI tools needs:
// audio in object storage, the tool's token and router, the post.
class AiToolsFixture : public ApiAccountFixture
{
protected:
    // The default request ids in vtBody() and tdBody() begin with this number as literal text, so
    // change them together.
    static constexpr int Uid = 7;
    static constexpr int SampleRate = 44100;

    struct ToolAccess
    {
        QString router;
        QByteArray token;
        QString expire;
    };

    void SetUp() override
    {
        ApiAccountFixture::SetUp();
        // A fatal failure in the base class only leaves the base's SetUp, so it has to be asked
        // for here before the server is used.
        if (!HasFatalFailure())
            m_login = signIn(Uid);
    }

    // Bytes that are not a JSON object give an empty object, so later lookups yield empty values
    // instead of crashing.
    static QJsonObject json(const QByteArray &bytes)
    {
        return QJsonDocument::fromJson(bytes).object();
    }

    static QByteArray compact(const QJsonObject &object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // The token route's record of the tool ("vt" or "td"), asked over TLS as the studio does.
    QJsonObject tokenEnvelope(const QString &tool, const QByteArray &login, bool tls = true)
    {
        // The flag changes only the address; the login token is sent either way.
        const QString path = QStringLiteral("/api/vx/ai/token/") + tool;
        return json(fetch(tls ? m_server.httpsUrl(path) : m_server.httpUrl(path), "GET", {},
            {{"token", login}}, m_server.sslConfiguration())
                        .body);
    }

    ToolAccess access(const QString &tool)
    {
        // The record sits under the tool's own name, as in data.vt.router for "vt". If a level is
        // absent, all three fields come out empty and nothing fails here.
        const QJsonObject record
            = tokenEnvelope(tool, m_login).value("data").toObject().value(tool).toObject();
        return {record.value("router").toString(), record.value("token").toString().toUtf8(),
            record.value("expire").toString()};
    }

    // Stores the bytes under key with the account's storage credential; the object's address
    // as the studio's uploader makes it.
    QString upload(const QString &key, const QByteArray &bytes)
    {
        return upload(key, bytes, m_login, 200);
    }

    // The same for the account of login, expecting the storage's HTTP status.
    QString upload(const QString &key, const QByteArray &bytes, const QByteArray &login, int status)
    {
        // Each upload asks for its own storage credential, with the login it was given.
        const QJsonObject sts
            = json(fetch(m_server.httpUrl("/api/vx/oss/sts"), "GET", {}, {{"token", login}}).body)
                  .value("data")
                  .toObject()
                  .value("sts_token")
                  .toObject();
        // The bucket is part of the path: key "a.wav" gives "/qov-standin/a.wav". The same string
        // is signed, requested and put into the returned address.
        const QString path = QStringLiteral("/qov-standin/") + key;
        // The capital S in "access_Secret" is the key as it is looked up; JSON keys are
        // case-sensitive, so another spelling would sign with an empty secret.
        const FetchResult put = fetch(m_server.httpUrl(path), "PUT", bytes,
            signedStorageHeaders("PUT", path, bytes, sts.value("access_key").toString().toUtf8(),
                sts.value("access_Secret").toString().toUtf8(),
                sts.value("security_token").toString().toUtf8(),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1()));
        EXPECT_EQ(put.status, status) << put.body.toStdString();
        // Returned even when the upload was expected to be refused. The bytes go in over HTTP, but
        // the address names the HTTPS port. The path is filled in last, so a percent sequence in
        // the key is not taken for a placeholder.
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.httpsPort()).arg(path);
    }

    // The AI server's envelope of a job posted to the router.
    QJsonObject post(const ToolAccess &tool, const QByteArray &body, const QByteArray &lan = "CHN")
    {
        QList<QPair<QByteArray, QByteArray>> headers {
            {"Content-Type", "application/json"}, {"lan", lan}};
        // An access with an empty token sends no token header at all, so a test can post without
        // one.
        if (!tool.token.isEmpty())
            headers.append({"token", tool.token});
        const FetchResult r
            = fetch(QUrl(tool.router), "POST", body, headers, m_server.sslConfiguration());
        // The HTTP status is expected to be 200 for every post, so a test reads a job's refusal
        // from the envelope.
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return json(r.body);
    }

    static QByteArray vtBody(const QString &audio, const QString &language = "en",
        const QString &requestId = "7_2.1_en_abc")
    {
        return compact({{"app", "studio"}, {"version", "2.1"}, {"request_id", requestId},
            {"to_lan", language}, {"audio", audio}});
    }

    static QByteArray tdBody(const QString &audio, const QString &requestId = "7_abc")
    {
        return compact({{"app", "studio"}, {"request_id", requestId}, {"audio", audio}});
    }

    FetchResult control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        // A GET goes out without a body, even if the caller passed one.
        return fetch(m_server.httpUrl(path), verb, verb == "GET" ? QByteArray() : compact(body),
            controlHeaders());
    }

    void setMode(const QString &tool, const QString &mode, const QJsonObject &more = {})
    {
        QJsonObject body = more;
        // Inserted after the copy, so the tool and mode arguments win over the same keys in more.
        body.insert("tool", tool);
        body.insert("mode", mode);
        // Ends only this function on failure; the calling test carries on unless it checks for a
        // fatal failure.
        ASSERT_EQ(control("POST", "/__standin/ai/mode", body).status, 200);
    }

    QJsonArray jobs()
    {
        return json(control("GET", "/__standin/ai/jobs").body).value("jobs").toArray();
    }

    QJsonObject download(const QString &url)
    {
        const FetchResult r = fetch(QUrl(url), "GET", {}, {}, m_server.sslConfiguration());
        EXPECT_EQ(r.status, 200) << url.toStdString();
        return json(r.body);
    }

    // A mono 16-bit WAV file's bytes.
    QByteArray wavBytes(const std::vector<float> &samples)
    {
        // Every call overwrites the same file, which is harmless to earlier results because they
        // are read fully into memory.
        const QString path = m_dir.filePath(QStringLiteral("audio.wav"));
        EXPECT_TRUE(writeWav(path, {samples}, SampleRate));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QByteArray m_login;
    QTemporaryDir m_dir;
};
