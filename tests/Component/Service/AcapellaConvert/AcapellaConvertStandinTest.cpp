#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <cmath>

#include <gtest/gtest.h>

#include "Component/Project/SingPatternInfo.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Component/Service/AcapellaConvert/AcapellaJobFixture.h"
#include "Component/Service/IM/IMService.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

// 120 bpm: 960 ticks a second.
double toTick(double timeSec)
{
    return timeSec * 960.0;
}
double toTime(double tick)
{
    return tick / 960.0;
}

} // namespace

// Whole jobs against the stand-in's own AI tools: its token route, storage, router and push
// channel, each control mode as the stand-in plays it.
class AcapellaConvertStandinTest : public AcapellaJobFixture
{
protected:
    void SetUp() override
    {
        AcapellaJobFixture::SetUp();
        if (HasFatalFailure())
            return;
        AcapellaConvertService::instance()->setAvailable(false); // the real token route
        m_hadImUrl = qEnvironmentVariableIsSet("QOV_IM_URL");
        m_savedImUrl = qgetenv("QOV_IM_URL");
        qputenv("QOV_IM_URL",
            QStringLiteral("wss://127.0.0.1:%1/im/ws").arg(m_server.httpsPort()).toUtf8());
        IMService *im = IMService::instance();
        im->setTokenDataModel(nullptr);
        im->onSDKEventMsg(IMSDKListener::ConnectFailed);
        QSignalSpy started(im, &IMService::notifyStartIMServerResult);
        im->startIMServer();
        ASSERT_TRUE(qovtest::waitForSignals(started, 1, 15000) && started.last().at(0).toBool());
    }

    void TearDown() override
    {
        IMService::instance()->stopIMServer();
        if (m_hadImUrl)
            qputenv("QOV_IM_URL", m_savedImUrl);
        else
            qunsetenv("QOV_IM_URL");
        AcapellaJobFixture::TearDown();
    }

    void setMode(const QString &mode, const QString &reason = {})
    {
        QJsonObject body {{"tool", "vt"}, {"mode", mode}};
        if (!reason.isEmpty())
            body.insert("reason", reason);
        ASSERT_EQ(postControl("/__standin/ai/mode", QJsonDocument(body).toJson()), 200);
    }

    QJsonArray jobs()
    {
        QByteArray body;
        EXPECT_TRUE(m_server.control("GET", "/__standin/ai/jobs", {}, 200, &body))
            << m_server.errorString().toStdString();
        return QJsonDocument::fromJson(body).object().value("jobs").toArray();
    }

    int resultDownloads()
    {
        return int(traffic().filter(QRegularExpression("^GET /ai/tools/files/")).size());
    }

    JobOutcome convert(const QString &vocal, bool analysePitch = false,
        AcapellaConvert::AcapellaConvertLanguage language = AcapellaConvert::English)
    {
        return run(AcapellaConvertService::instance()->createTransitionTask(
                       "42", "1.0", language, vocal, analysePitch),
            60000);
    }

    // A sine melody of equal notes at 44.1 kHz, its phase continuous across the notes.
    QString writeMelody(const QList<int> &pitches, double noteSec)
    {
        const int rate = 44100;
        const std::vector<float> samples
            = melodySamples(std::vector<int>(pitches.cbegin(), pitches.cend()), noteSec, rate);
        const QString path = QDir(m_home.tempDir()).filePath("melody.wav");
        EXPECT_TRUE(writeWav(path, {samples}, rate));
        return path;
    }

private:
    QByteArray m_savedImUrl;
    bool m_hadImUrl = false;
};

TEST_F(AcapellaConvertStandinTest, EachModeOfTheServiceEndsTheJobOnce)
{
    struct Case
    {
        const char *mode;
        QString reason;
        QString expected;
        int downloads;
    };
    const QList<Case> cases {
        {"push", {}, {}, 1},
        {"ready", {}, {}, 1},
        {"both", {}, {}, 1}, // the ready reply and the push name the same result
        {"fail", "人声太弱", "人声太弱", 0},
        {"silent", {}, "转换超时，请重试", 0},
    };
    AcapellaConvertService::instance()->setPushWaitLimitMs(1500);
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(m_server.clearRequests());
        setMode(c.mode, c.reason);
        // A vocal of its own per case, so that no case finds another's cached result.
        SineSpec sine;
        sine.frequency = 220.0 * (1 + run++ * 0.1);
        sine.seconds = 0.6;
        sine.sampleRate = 44100;
        const QString vocal = QDir(m_home.tempDir()).filePath(QStringLiteral("v%1.wav").arg(run));
        ASSERT_TRUE(writeSineWav(vocal, sine));

        const JobOutcome outcome = convert(vocal);

        EXPECT_EQ(outcome.finishes, 1);
        EXPECT_EQ(outcome.message, c.expected);
        EXPECT_EQ(outcome.result.isEmpty(), !c.expected.isEmpty());
        EXPECT_EQ(resultDownloads(), c.downloads);
    }
    const QJsonArray accepted = jobs();
    ASSERT_EQ(accepted.size(), cases.size());
    EXPECT_EQ(accepted.first().toObject().value("lan").toString().isEmpty(), false);
    EXPECT_EQ(accepted.first().toObject().value("to_lan").toString(), "en");
}

TEST_F(AcapellaConvertStandinTest, SungMelodyComesBackAsItsNotesWithTheLocalPitch)
{
    const QList<int> melody {57, 60, 64, 67};
    const QString vocal = writeMelody(melody, 0.75);

    const JobOutcome outcome = convert(vocal, true, AcapellaConvert::Japanese);

    ASSERT_EQ(outcome.message, QString());
    QString error;
    const std::shared_ptr<SingPatternInfo> pattern = outcome.result.info(toTick, toTime, 0, &error);
    ASSERT_TRUE(pattern) << error.toStdString();
    ASSERT_EQ(pattern->notes.size(), melody.size());
    for (qsizetype i = 0; i < melody.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pattern->notes[i]->pitch, melody[i]);
        EXPECT_EQ(pattern->notes[i]->lyric, QString::fromUtf8("ら"));
    }

    // The user curve is the local analysis, not the stand-in's (which rounds to MIDI).
    const QJsonObject user = outcome.result.document()
                                 .value("piece_params")
                                 .toObject()
                                 .value("pitch")
                                 .toObject()
                                 .value("user")
                                 .toObject();
    ASSERT_DOUBLE_EQ(user.value("hop_time").toDouble(), 0.01);
    const QJsonArray values = user.value("values").toArray();
    ASSERT_EQ(values.size(), 301); // 3 s at 10 ms
    for (qsizetype i = 0; i < melody.size(); ++i) {
        SCOPED_TRACE(i);
        const int centreFrame = int(std::lround((i + 0.5) * 0.75 / 0.01));
        EXPECT_NEAR(values.at(centreFrame).toDouble(), melody[i], 0.1);
    }
    EXPECT_EQ(jobs().size(), 1);
}
