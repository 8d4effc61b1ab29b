#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/QtWaiters.h"
#include "tools/standin/AiToolsFixture.h"
#include "tools/standin/ImTestClient.h"

namespace {

class AiToolsModuleTest : public AiToolsFixture
{
protected:
    // A push-channel login of the account.
    void listen(ImTestClient &client)
    {
        const QString sign
            = json(fetch(m_server.httpUrl("/api/vx/im/sign"), "GET", {}, {{"token", m_login}}).body)
                  .value("data")
                  .toObject()
                  .value("sign")
                  .toString();
        QUrl url = m_server.httpUrl("/im/ws");
        url.setScheme("ws");
        ASSERT_TRUE(client.open(url));
        client.login(QString::number(Uid), sign);
        ASSERT_TRUE(client.waitFor("login"));
        ASSERT_EQ(client.last("login").value("code").toInt(), 0);
    }

    // The custom messages the client got, parsed, after a marker pushed behind them has
    // arrived: whatever a job pushed is in by then.
    QList<QJsonObject> customMessages(ImTestClient &client)
    {
        const QByteArray marker = compact({{"marker", ++m_markers}});
        EXPECT_EQ(control("POST", "/__standin/im/push",
                      {{"uid", QString::number(Uid)},
                          {"elements",
                              QJsonArray {QJsonObject {
                                  {"type", 2}, {"data", QString::fromLatin1(marker.toBase64())}}}}})
                      .status,
            200);
        QList<QJsonObject> messages;
        EXPECT_TRUE(qovtest::waitUntil([&] {
            messages.clear();
            for (const QJsonObject &frame : client.frames) {
                if (frame.value("type").toString() != "msg")
                    continue;
                const QJsonObject element = frame.value("elements").toArray().at(0).toObject();
                EXPECT_EQ(element.value("type").toInt(), 2);
                messages.append(
                    json(QByteArray::fromBase64(element.value("data").toString().toLatin1())));
            }
            return !messages.isEmpty() && messages.last().value("marker").toInt() == m_markers;
        }));
        client.frames.clear();
        if (!messages.isEmpty())
            messages.removeLast();
        return messages;
    }

    int m_markers = 0;
};

TEST_F(AiToolsModuleTest, RouterAnswersTheQueueInTheAiServersEnvelope)
{
    const ToolAccess vt = access("vt");
    const FetchResult plain = fetch(QUrl(vt.router), "GET", {}, {}, m_server.sslConfiguration());
    ASSERT_EQ(plain.status, 200);
    QJsonObject envelope = json(plain.body);
    for (const char *key : {"code", "data", "error", "timestamp"})
        EXPECT_TRUE(envelope.contains(key)) << key;
    EXPECT_EQ(envelope.value("code").toInt(), 200);
    EXPECT_EQ(envelope.value("data").toObject(),
        json(R"({"version":"1.0","queue":{"level":1,"time":0,"rate":10}})"));

    ASSERT_EQ(control("POST", "/__standin/ai/config",
                  {{"version", "2.1"}, {"level", 2}, {"time", 30}, {"rate", 4}})
                  .status,
        200);
    envelope = json(fetch(QUrl(vt.router), "GET", {}, {}, m_server.sslConfiguration()).body);
    EXPECT_EQ(envelope.value("data").toObject(),
        json(R"({"version":"2.1","queue":{"level":2,"time":30,"rate":4}})"));

    for (const QJsonObject &bad :
        {QJsonObject {{"level", "2"}}, QJsonObject {{"speed", 1}}, QJsonObject {{"version", 2}}})
        EXPECT_EQ(control("POST", "/__standin/ai/config", bad).status, 400) << compact(bad).data();
}

TEST_F(AiToolsModuleTest, JobsNeedTheToolsTokenTheirBodyAndAStoredDecodableObject)
{
    const QString audio
        = upload("app/user/vt/audio/a1.wav", wavBytes(melodySamples({69}, 0.5, SampleRate)));
    const QString junk = upload("app/user/vt/audio/junk.wav", QByteArray(4000, 'x'));
    const ToolAccess vt = access("vt");
    const ToolAccess td = access("td");
    ToolAccess noToken = vt;
    noToken.token.clear();
    ToolAccess foreign = vt;
    foreign.token = td.token;
    ToolAccess madeUp = vt;
    madeUp.token = QByteArray(32, 'a');

    const struct
    {
        const char *name;
        ToolAccess tool;
        QByteArray body;
        int code;
    } cases[] = {
        {"no token", noToken, vtBody(audio), 401},
        {"made-up token", madeUp, vtBody(audio), 401},
        {"the other tool's token", foreign, vtBody(audio), 401},
        {"not JSON", vt, "{", 400},
        {"a key missing", vt, compact({{"app", "studio"}, {"request_id", "r"}, {"audio", audio}}),
            400},
        {"a key more", td,
            compact({{"app", "studio"}, {"request_id", "r"}, {"audio", audio}, {"to_lan", "en"}}),
            400},
        {"a number", td, compact({{"app", "studio"}, {"request_id", 5}, {"audio", audio}}), 400},
        {"an empty request id", td, tdBody(audio, ""), 400},
        {"an unknown language", vt, vtBody(audio, "fr"), 400},
        {"a language in capitals", vt, vtBody(audio, "EN"), 400},
        {"no stored object", vt, vtBody(audio + "x"), 404},
        {"another bucket", vt, vtBody(QString(audio).replace("qov-standin", "other")), 404},
        {"no address", td, tdBody("app/user/vt/audio/a1.wav"), 404},
        {"undecodable audio", td, tdBody(junk), 415},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject envelope = post(c.tool, c.body);
        EXPECT_EQ(envelope.value("code").toInt(), c.code);
        EXPECT_FALSE(envelope.value("error").toString().isEmpty());
        EXPECT_TRUE(envelope.contains("data") && envelope.contains("timestamp"));
    }
    EXPECT_TRUE(jobs().isEmpty()) << "a refused job is not recorded";

    ASSERT_EQ(control("POST", "/__standin/ai/config", {{"tokenLifetimeSecs", -1}}).status, 200);
    EXPECT_EQ(post(access("vt"), vtBody(audio)).value("code").toInt(), 401) << "expired";
    EXPECT_EQ(post(vt, vtBody(audio)).value("code").toInt(), 200) << "issued before";
}

TEST_F(AiToolsModuleTest, JobsNameOnlyObjectsTheirAccountHolds)
{
    const QByteArray melody = wavBytes(melodySamples({69}, 0.5, SampleRate));
    const QByteArray otherLogin = signIn(Uid + 1);
    const QString theirs = upload("app/user/vt/audio/theirs.wav", melody, otherLogin, 200);
    const QString theirFeedback = upload("app/user/feedback/8_take.wav", melody, otherLogin, 200);
    const QString mine = upload("app/user/vt/audio/mine.wav", melody);
    const ToolAccess vt = access("vt");
    const ToolAccess td = access("td");

    const struct
    {
        const char *name;
        ToolAccess tool;
        QByteArray body;
        int code;
    } cases[] = {
        {"conversion of another account's audio", vt, vtBody(theirs), 403},
        {"detection of another account's audio", td, tdBody(theirs), 403},
        {"an object under another account's prefix", td, tdBody(theirFeedback), 403},
        {"conversion of its own audio", vt, vtBody(mine), 200},
        {"detection of its own audio", td, tdBody(mine), 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject envelope = post(c.tool, c.body);
        EXPECT_EQ(envelope.value("code").toInt(), c.code);
        EXPECT_EQ(envelope.value("error").toString().isEmpty(), c.code == 200);
        if (c.code != 200)
            EXPECT_TRUE(envelope.value("data").toObject().isEmpty());
    }
    const QJsonArray accepted = jobs();
    ASSERT_EQ(accepted.size(), 2) << "a refused job is not recorded";
    for (const QJsonValue &job : accepted)
        EXPECT_EQ(job.toObject().value("audio_key").toString(), "app/user/vt/audio/mine.wav");

    // The studio names this audio after its content: storing the same bytes makes the
    // account a holder too, and its jobs pass.
    EXPECT_EQ(upload("app/user/vt/audio/theirs.wav", melody, m_login, 200), theirs);
    EXPECT_EQ(post(vt, vtBody(theirs)).value("code").toInt(), 200);
}

TEST_F(AiToolsModuleTest, MelodyBecomesItsNotesWithTheLanguagesLyricsAndPitchCurve)
{
    const std::vector<int> pitches {57, 60, 64, 67};
    const QString audio = upload(
        "app/user/vt/audio/melody.wav", wavBytes(melodySamples(pitches, 0.75, SampleRate)));
    setMode("vt", "ready");
    const struct
    {
        const char *language;
        const char *syllable;
        QStringList phones;
    } languages[] = {
        {"ch", "\xe5\x95\xa6", {"l", "a"}},
        {"en", "la", {"l", "aa"}},
        {"jp", "\xe3\x82\x89", {"r", "a"}},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        const QJsonObject envelope = post(access("vt"), vtBody(audio, language.language), "ENG");
        ASSERT_EQ(envelope.value("code").toInt(), 200)
            << envelope.value("error").toString().toStdString();
        const QJsonObject data = envelope.value("data").toObject();
        ASSERT_EQ(data.value("status").toInt(), 1);
        const QJsonObject piece = download(data.value("file_url").toString());

        const QJsonArray notes = piece.value("notes").toArray();
        ASSERT_EQ(notes.size(), 4) << QJsonDocument(notes).toJson().toStdString();
        const QJsonObject user = piece.value("piece_params")
                                     .toObject()
                                     .value("pitch")
                                     .toObject()
                                     .value("user")
                                     .toObject();
        const QJsonArray values = user.value("values").toArray();
        const double hop = user.value("hop_time").toDouble();
        ASSERT_EQ(hop, 0.01);
        EXPECT_EQ(
            user.value("enable_intervals").toArray().at(0).toObject().value("end_index").toInt(),
            values.size() - 1);
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const QJsonObject note = notes.at(i).toObject();
            EXPECT_EQ(note.value("pitch").toInt(), pitches[size_t(i)]);
            EXPECT_NEAR(note.value("start_time").toDouble(), 0.75 * double(i), 1.0 / 32);
            EXPECT_GE(
                note.value("end_time").toDouble() - note.value("start_time").toDouble(), 0.08);
            // A note past the audio's end would fall outside the pasted pattern's clip.
            EXPECT_LE(note.value("end_time").toDouble(), 0.75 * double(notes.size()) + 1e-9);
            EXPECT_EQ(note.value("language").toString(), language.language);
            EXPECT_EQ(note.value("syllable").toString(), QString::fromUtf8(language.syllable));
            EXPECT_EQ(note.value("phone").toVariant().toStringList(), language.phones);
            const qsizetype centre = qsizetype(std::lround((0.75 * double(i) + 0.375) / hop));
            ASSERT_LT(centre, values.size());
            EXPECT_NEAR(values.at(centre).toDouble(), pitches[size_t(i)], 0.1);
        }
    }
    const QJsonObject job = jobs().last().toObject();
    EXPECT_EQ(job.value("uid").toString(), "7") << "the token remembers its uid";
    EXPECT_EQ(job.value("lan").toString(), "ENG");
    EXPECT_EQ(job.value("request_id").toString(), "7_2.1_en_abc");
    EXPECT_EQ(job.value("audio_key").toString(), "app/user/vt/audio/melody.wav");
    EXPECT_EQ(job.value("notes").toInt(), 4);
}

TEST_F(AiToolsModuleTest, ClickTracksGiveBeatsOnTheClicks)
{
    setMode("td", "ready");
    for (const double bpm : {96.0, 132.0}) {
        SCOPED_TRACE(bpm);
        std::vector<double> times;
        for (double t = 0.25; t < 11.9; t += 60.0 / bpm)
            times.push_back(t);
        const QString audio = upload(QStringLiteral("app/user/vt/audio/click%1.wav").arg(bpm),
            wavBytes(clickSamples(times, 12.0, SampleRate)));
        const QJsonObject envelope = post(access("td"), tdBody(audio));
        ASSERT_EQ(envelope.value("code").toInt(), 200)
            << envelope.value("error").toString().toStdString();
        const QJsonObject result
            = download(envelope.value("data").toObject().value("file_url").toString());
        const QJsonArray beats = result.value("beats").toArray();
        ASSERT_EQ(beats.size(), qsizetype(times.size()));
        std::vector<double> intervals;
        for (qsizetype i = 0; i < beats.size(); ++i) {
            EXPECT_NEAR(beats.at(i).toDouble(), times[size_t(i)], 0.02) << "beat " << i;
            if (i > 0)
                intervals.push_back(beats.at(i).toDouble() - beats.at(i - 1).toDouble());
        }
        std::sort(intervals.begin(), intervals.end());
        EXPECT_NEAR(60.0 / intervals[intervals.size() / 2], bpm, 1.0);
        EXPECT_NEAR(jobs().last().toObject().value("bpm").toDouble(), bpm, 1.0);
    }
}

// The studio uploads MP3 (encoder padding included): it reads without a word from FFmpeg on
// the terminal the stand-in shares with the studio.
TEST_F(AiToolsModuleTest, AnMp3ReadsWithoutDecoderWarnings)
{
    setMode("td", "ready");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<double> times;
    for (double t = 0.25; t < 5.9; t += 0.5)
        times.push_back(t);
    QFile wav(dir.filePath("clicks.wav"));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write(wavBytes(clickSamples(times, 6.0, SampleRate)));
    wav.close();
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        {"-nostdin", "-v", "error", "-y", "-i", wav.fileName(), "-c:a", "libmp3lame", "-b:a",
            "128k", dir.filePath("clicks.mp3")});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << "ffmpeg (Debian package ffmpeg) did not run";
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    QFile mp3(dir.filePath("clicks.mp3"));
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));

    const QString audio = upload("app/user/vt/audio/clicks.mp3", mp3.readAll());
    const QJsonObject envelope = post(access("td"), tdBody(audio));
    ASSERT_EQ(envelope.value("code").toInt(), 200)
        << envelope.value("error").toString().toStdString();
    const QJsonObject result
        = download(envelope.value("data").toObject().value("file_url").toString());
    EXPECT_EQ(result.value("beats").toArray().size(), qsizetype(times.size()));
    const QByteArray log = m_server.serverLog();
    EXPECT_FALSE(log.contains("Could not update timestamps")) << log.toStdString();
}

TEST_F(AiToolsModuleTest, ModesDecideTheReplyAndThePush)
{
    ImTestClient client;
    listen(client);
    const QString audio
        = upload("app/user/vt/audio/short.wav", wavBytes(melodySamples({64}, 0.3, SampleRate)));
    const struct
    {
        const char *tool;
        const char *mode;
        int status;
        bool pushed;
        bool success;
    } cases[] = {
        {"vt", "push", 0, true, true},
        {"vt", "ready", 1, false, false},
        {"vt", "both", 1, true, true},
        {"vt", "fail", 0, true, false},
        {"vt", "silent", 0, false, false},
        {"td", "push", 0, true, true},
        {"td", "both", 1, true, true},
        {"td", "fail", 0, true, false},
        {"td", "silent", 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.mode);
        setMode(c.tool, c.mode, {{"reason", "busy today"}});
        const bool vt = QLatin1String(c.tool) == QLatin1String("vt");
        const QString requestId = QStringLiteral("7_%1_%2").arg(c.tool, c.mode);
        const QJsonObject envelope
            = post(access(c.tool), vt ? vtBody(audio, "en", requestId) : tdBody(audio, requestId));
        ASSERT_EQ(envelope.value("code").toInt(), 200);
        const QJsonObject data = envelope.value("data").toObject();
        EXPECT_EQ(data.value("status").toInt(), c.status);
        EXPECT_EQ(data.contains("file_url"), c.status == 1);

        const QList<QJsonObject> messages = customMessages(client);
        ASSERT_EQ(messages.size(), c.pushed ? 1 : 0);
        if (!c.pushed)
            continue;
        const QJsonObject message = messages.first();
        EXPECT_EQ(message.value("type").toString(), vt ? "vt-p" : "vt-td");
        const QJsonObject pushed = message.value("data").toObject();
        EXPECT_EQ(pushed.value("request_id").toString(), requestId);
        EXPECT_EQ(pushed.value("success").toBool(), c.success);
        if (c.success) {
            const QString url = pushed.value("result").toObject().value("file_url").toString();
            if (c.status == 1) {
                EXPECT_EQ(url, data.value("file_url").toString());
            }
            EXPECT_FALSE(download(url).isEmpty());
        } else {
            EXPECT_EQ(pushed.value("reason").toString(), "busy today");
        }
    }

    const struct
    {
        const char *name;
        QJsonObject body;
    } refused[] = {
        {"unknown tool", {{"tool", "xx"}, {"mode", "ready"}}},
        {"unknown mode", {{"tool", "vt"}, {"mode", "later"}}},
        {"unknown key", {{"tool", "vt"}, {"mode", "ready"}, {"when", 1}}},
        {"reason no text", {{"tool", "vt"}, {"mode", "fail"}, {"reason", 1}}},
    };
    for (const auto &c : refused)
        EXPECT_EQ(control("POST", "/__standin/ai/mode", c.body).status, 400) << c.name;
    EXPECT_EQ(control("DELETE", "/__standin/ai/jobs").status, 200);
    EXPECT_TRUE(jobs().isEmpty());
}

} // namespace
