// The whole road of one synthesis request against the stand-in's AI server: a compressed
// sequence document posted through the client, the rendered WAV and parameter file fetched
// and measured.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <vector>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"
#include "Component/Service/Synthesis/SynthesisStandinSuite.h"
#include "support/QtWaiters.h"

namespace {

// The same token goes with the posted request and with the download of both result files.
const QByteArray kAiToken = "ai-token";

constexpr int Rate = 44100;

// Language and phone are fixed, so a test varies only time and pitch. The key counts semitones,
// with 69 at 440 Hz; the single phone has no consonants and no consonant times are sent.
QJsonObject sungNote(double startSec, double endSec, int key)
{
    return {{"type", "general"}, {"start_time", startSec}, {"end_time", endSec}, {"pitch", key},
        {"language", "jp"}, {"phone", QJsonArray {"a"}}};
}

// As the synthesis task sends a piece: compact JSON, zstd without dictionary, Base64.
QByteArray payload(const QJsonObject &document)
{
    return ZstdUtils::zstdCompress(
        QJsonDocument(document).toJson(QJsonDocument::Compact), ZstdUtils::None)
        .toBase64();
}

// Samples of a mono 16-bit PCM WAV at 44.1 kHz scaled to -1 .. 1; empty when it is not one.
std::vector<double> monoSamples(const QByteArray &file)
{
    // Bytes are little-endian: 0x44 0xAC reads as 0xAC44 = 44100. The quint8 cast keeps a byte
    // from 0x80 up from being sign-extended. Neither lambda checks bounds.
    const auto u16 = [&](int at) { return quint16(quint8(file[at]) | quint8(file[at + 1]) << 8); };
    const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The size test has to stay first, since the later ones index the header up to byte 43. Only a
    // plain 44-byte header passes: a further chunk before "data", or bytes after it, also gives an
    // empty result.
    if (file.size() < 44 || !file.startsWith("RIFF") || file.mid(8, 8) != "WAVEfmt " || u16(20) != 1
        || u16(22) != 1 || u32(24) != Rate || u16(34) != 16 || file.mid(36, 4) != "data"
        || u32(40) != quint32(file.size() - 44))
        return {};
    std::vector<double> samples;
    for (int at = 44; at + 1 < file.size(); at += 2)
        samples.push_back(static_cast<qint16>(u16(at)) / 32768.0);
    return samples;
}

// Both ends are clamped to the sample count, so a range past the end comes back shorter or empty.
// The caller has to keep 0 <= fromSec <= toSec, or the iterators cross.
std::vector<double> slice(const std::vector<double> &samples, double fromSec, double toSec)
{
    const auto from = std::min(samples.size(), static_cast<size_t>(fromSec * Rate));
    const auto to = std::min(samples.size(), static_cast<size_t>(toSec * Rate));
    return std::vector<double>(samples.begin() + from, samples.begin() + to);
}

// The fundamental by normalised autocorrelation: the shortest lag whose peak comes close to
// the best one (a period's multiples correlate as well as the period), refined by a parabola.
double fundamentalHz(const std::vector<double> &x)
{
    // Lags of 22 to 882 samples cover about 2000 Hz down to 50 Hz.
    const int minLag = Rate / 2000;
    const int maxLag = Rate / 50;
    // Every lag compares the same n pairs, and the largest index read, n - 1 + maxLag + 1, is the
    // last sample. With 883 samples or fewer nothing can be compared and the result is 0.
    const int n = static_cast<int>(x.size()) - maxLag - 1;
    if (n <= 0)
        return 0;
    // The extra entry at maxLag + 1 is the right-hand neighbour that the peak test needs at
    // maxLag.
    std::vector<double> r(maxLag + 2, 0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < n; ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    const double best = *std::max_element(r.begin() + minLag, r.end());
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // A whole lag is too coarse alone: 440 Hz has a period of 100.23 samples, and lag 100
            // would read as 441 Hz. The peak of the parabola through three neighbours gives the
            // fraction; a flat top has none.
            const double denominator = r[lag - 1] - 2 * r[lag] + r[lag + 1];
            const double shift
                = denominator != 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / denominator : 0;
            return Rate / (lag + shift);
        }
    }
    return 0;
}

// Silence and an empty slice give -200, because the logarithm of 0 is not finite.
double peakDbfs(const std::vector<double> &samples)
{
    double peak = 0;
    for (const double s : samples)
        peak = std::max(peak, std::abs(s));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

class RealAudioTest : public SynthesisStandinSuite
{
protected:
    // A result, as the server hands it to its requester.
    QByteArray download(const QString &url)
    {
        // Declared before the reply so that it is destroyed after it: the manager is the reply's
        // parent and would otherwise delete it first.
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request {QUrl(url)};
        request.setRawHeader("token", kAiToken);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a timeout the bytes received so far are still returned.
        EXPECT_TRUE(qovtest::waitUntil([&] { return reply->isFinished(); }, 10000))
            << url.toStdString();
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << url.toStdString();
        return reply->readAll();
    }
};

TEST_F(RealAudioTest, TwoNotesSoundAtTheirPitchesAndComeBackAsParameters)
{
    const QJsonObject document {{"version", 1.1},
        {"notes", QJsonArray {sungNote(0.0, 0.5, 69), sungNote(0.5, 1.0, 72)}},
        {"piece_params", QJsonObject {}}};

    auto *client = new SynthesisNetworkClient;
    client->url = server().httpUrl(QStringLiteral("/ai/svs/synthesize")).toString();
    client->token = QString::fromLatin1(kAiToken);
    client->pipelineBusiness = 0;
    client->setShouldShowToast(false);
    QJsonObject replyObject;
    SynthesisNetworkReply reply;
    QObject::connect(client, &SynthesisNetworkClient::requestDidFinish,
        [&](const QJsonObject &object, const SynthesisNetworkReply &r) {
            replyObject = object;
            reply = r;
        });
    // The spy has to be connected before the post, or a finish signal could be missed.
    QSignalSpy done(client, &SynthesisNetworkClient::clientDidFinish);
    client->PostMultiPart({}, client->makeMultiPartContent({payload(document)}), 30000);
    ASSERT_TRUE(qovtest::waitForSignals(done, 1, 30000));

    ASSERT_EQ(reply.code, 200) << reply.message.toStdString();
    const QJsonArray data = replyObject.value("data").toArray();
    ASSERT_EQ(data.size(), 1);
    const QJsonObject result = data[0].toObject();
    // The default of -1 makes a missing "pst" fail instead of passing as the expected 0.
    const double pstSec = result["pst"].toDouble(-1);
    EXPECT_DOUBLE_EQ(pstSec, 0.0);

    const std::vector<double> wave = monoSamples(download(result["audio"].toString()));
    ASSERT_FALSE(wave.empty()) << "not a mono 16-bit 44.1 kHz WAV";
    // pst .. last end + 0.1 s
    EXPECT_NEAR(double(wave.size()), (1.0 + 0.1 - pstSec) * Rate, 1);
    // The middle of each note, clear of its attack and release.
    EXPECT_NEAR(fundamentalHz(slice(wave, 0.1, 0.4)), 440.0, 4.4);
    // Key 72 is three semitones above 69: 440 * 2^(3/12) = 523.25 Hz. The 1 % tolerance is well
    // below a semitone, about 6 %.
    EXPECT_NEAR(fundamentalHz(slice(wave, 0.6, 0.9)), 523.3, 5.233);
    EXPECT_GT(peakDbfs(slice(wave, 0.1, 0.4)), -20);
    EXPECT_LT(peakDbfs(slice(wave, 1.0, 1.1)), -60);

    const QByteArray json = ZstdUtils::zstdDecompress(
        QByteArray::fromBase64(download(result["file"].toString())), ZstdUtils::None);
    QJsonParseError parseError;
    const QJsonObject parameters = QJsonDocument::fromJson(json, &parseError).object();
    ASSERT_EQ(parseError.error, QJsonParseError::NoError);
    EXPECT_EQ(parameters["notes"].toArray().size(), 2);
    const QJsonObject pitch = parameters["piece_params"]["pitch"]["synth"].toObject();
    const double hopSec = pitch["hop_time"].toDouble();
    EXPECT_DOUBLE_EQ(hopSec, 0.0058);
    EXPECT_DOUBLE_EQ(pitch["start_time"].toDouble(), pstSec);
    const QJsonArray values = pitch["values"].toArray();
    const QJsonArray intervals = pitch["enable_intervals"].toArray();
    ASSERT_EQ(intervals.size(), 1);
    // The end index is inclusive, so it has to be below the size before the loop uses it.
    ASSERT_LT(intervals[0]["end_index"].toInt(), values.size());
    // 69 up to the second note, 72 from it on: one step.
    int steps = 0;
    // With a hop of 0.0058 s, sample 86 lies at 0.4988 s and still has 69, sample 87 at 0.5046 s
    // has 72.
    for (int i = intervals[0]["start_index"].toInt(); i <= intervals[0]["end_index"].toInt(); ++i) {
        const double timeSec = pstSec + i * hopSec;
        EXPECT_DOUBLE_EQ(values[i].toDouble(), timeSec < 0.5 ? 69 : 72) << i;
        steps += i > 0 && values[i].toDouble() != values[i - 1].toDouble();
    }
    EXPECT_EQ(steps, 1);
}

} // namespace
