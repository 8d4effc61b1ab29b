#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <zstd.h>

#include <cmath>
#include <vector>

#include "tools/standin/StandinFixture.h"

namespace {

const QByteArray Boundary = "boundary_.oOo._7PNd+UDP4O1rMjDPLoQ/OIhPbEJ/AQO+";
const QByteArray FormType = "multipart/form-data; boundary=\"" + Boundary + "\"";

struct Field
{
    QByteArray name;
    QByteArray value;
};

// The form as the studio's synthesis client writes it.
QByteArray form(const QList<QByteArray> &files, const QList<Field> &fields)
{
    QByteArray body;
    for (qsizetype i = 0; i < files.size(); ++i) {
        body += "--" + Boundary + "\r\n";
        body += "Content-Disposition: form-data; name=file; filename=file" + QByteArray::number(i)
            + "_.qovs; type=application/octet-stream\r\n\r\n";
        body += files[i] + "\r\n";
    }
    for (const Field &f : fields) {
        body += "--" + Boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + f.name + "\"\r\n\r\n";
        body += f.value + "\r\n";
    }
    return body + "--" + Boundary + "--\r\n";
}

QList<Field> fields(const QByteArray &pipeline, const QByteArray &token = "ai-token")
{
    return {{"pipeline_business", pipeline}, {"compress_type", "zstd"}, {"qov_token", token},
        {"flag", ".qovs"}};
}

QByteArray zstd(const QByteArray &content)
{
    QByteArray frame(static_cast<qsizetype>(ZSTD_compressBound(content.size())), '\0');
    const size_t size
        = ZSTD_compress(frame.data(), frame.size(), content.constData(), content.size(), 3);
    frame.truncate(static_cast<qsizetype>(size));
    return frame;
}

QByteArray payload(const QJsonObject &document)
{
    return zstd(QJsonDocument(document).toJson(QJsonDocument::Compact)).toBase64();
}

QJsonObject note(const char *type, double start, double end, int pitch = 60)
{
    QJsonObject n {{"type", type}, {"start_time", start}, {"end_time", end}};
    if (QByteArray(type) != "br")
        n.insert("pitch", pitch);
    if (QByteArray(type) == "general") {
        n.insert("language", "jp");
        n.insert("phone", QJsonArray {"k", "a"});
    }
    return n;
}

QJsonArray run(double start, double value, int count = 400)
{
    QJsonArray values;
    for (int i = 0; i < count; ++i)
        values.append(value);
    return QJsonArray {
        QJsonObject {{"hop_time", 0.0058}, {"start_time", start}, {"values", values}}};
}

QJsonObject document(const QJsonArray &notes, const QJsonObject &params = {})
{
    return {{"version", 1.1}, {"notes", notes}, {"piece_params", params}};
}

QJsonObject decodeParameterFile(const QByteArray &content)
{
    const QByteArray frame = QByteArray::fromBase64(content);
    const unsigned long long size = ZSTD_getFrameContentSize(frame.constData(), frame.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > (1u << 24))
        return {};
    QByteArray json(static_cast<qsizetype>(size), '\0');
    if (ZSTD_isError(ZSTD_decompress(json.data(), json.size(), frame.constData(), frame.size())))
        return {};
    return QJsonDocument::fromJson(json).object();
}

struct Wave
{
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<qint16> samples;
};

Wave readWave(const QByteArray &file)
{
    Wave wave;
    if (file.size() < 44 || !file.startsWith("RIFF") || file.mid(8, 8) != "WAVEfmt "
        || file.mid(36, 4) != "data")
        return wave;
    const auto u16 = [&](int at) { return quint16(quint8(file[at]) | quint8(file[at + 1]) << 8); };
    const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    wave.channels = u16(22);
    wave.rate = static_cast<int>(u32(24));
    wave.bits = u16(34);
    const quint32 bytes = u32(40);
    if (bytes != quint32(file.size() - 44) || u32(4) != quint32(file.size() - 8))
        return Wave {};
    for (qsizetype at = 44; at + 1 < file.size(); at += 2)
        wave.samples.push_back(static_cast<qint16>(u16(static_cast<int>(at))));
    return wave;
}

double peak(const std::vector<qint16> &samples, double fromSec, double toSec)
{
    int most = 0;
    for (auto i = static_cast<size_t>(fromSec * 44100);
         i < static_cast<size_t>(toSec * 44100) && i < samples.size(); ++i)
        most = std::max(most, std::abs(int(samples[i])));
    return most / 32768.0;
}

class SynthesisModuleTest : public StandinFixture
{
protected:
    FetchResult post(
        const QByteArray &body, const QByteArray &type = FormType, const QByteArray &host = {})
    {
        QList<QPair<QByteArray, QByteArray>> headers {{"Content-Type", type}};
        if (!host.isEmpty())
            headers.append({"Host", host});
        return fetch(m_server.httpUrl(QStringLiteral("/ai/svs/synthesize")), "POST", body, headers);
    }

    // The reply's "data", checking that it answered code 200.
    QJsonArray data(const FetchResult &r)
    {
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        const QJsonObject reply = QJsonDocument::fromJson(r.body).object();
        EXPECT_EQ(reply.value("code").toInt(), 200);
        return reply.value("data").toArray();
    }

    // A result as its requester fetches it: with the request's qov_token as "token".
    FetchResult download(const QString &url, const QByteArray &token = "ai-token")
    {
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({"token", token});
        return fetch(QUrl(url), "GET", {}, headers);
    }

    QJsonObject parameters(const QJsonValue &entry)
    {
        const FetchResult r = download(entry["file"].toString());
        EXPECT_EQ(r.status, 200);
        return decodeParameterFile(r.body);
    }
};

TEST_F(SynthesisModuleTest, AnEmptyOrMissingTokenIsRefusedWith402)
{
    const QByteArray file = payload(document({note("general", 0, 0.5)}));
    QList<Field> noToken = fields("2");
    noToken.removeAt(2);
    for (const QByteArray &body : {form({file}, fields("2", "")), form({file}, noToken)}) {
        const FetchResult r = post(body);
        EXPECT_EQ(r.status, 402);
        const QJsonObject reply = QJsonDocument::fromJson(r.body).object();
        EXPECT_EQ(reply.value("code").toInt(), 402);
        EXPECT_FALSE(reply.value("error").toString().isEmpty());
    }
}

TEST_F(SynthesisModuleTest, PipelineTwoRendersTheVoiceFromTheEarliestStart)
{
    QJsonObject sung = note("general", 0.4, 0.9, 69);
    sung.insert("consonant_time_head", QJsonArray {0.05});
    const QJsonArray notes {note("br", 0.2, 0.4), sung, note("slur", 0.9, 1.2, 72)};
    const QJsonArray reply = data(post(form({payload(document(notes))}, fields("2"))));
    ASSERT_EQ(reply.size(), 1);
    const QJsonObject entry = reply[0].toObject();
    EXPECT_DOUBLE_EQ(entry["pst"].toDouble(), 0.2);

    const FetchResult audio = download(entry["audio"].toString());
    ASSERT_EQ(audio.status, 200);
    const Wave wave = readWave(audio.body);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.rate, 44100);
    EXPECT_EQ(wave.bits, 16);
    // pst .. last end + 0.1 s
    EXPECT_NEAR(double(wave.samples.size()), (1.2 + 0.1 - 0.2) * 44100, 1);
    // Times below are relative to pst: breath 0 .. 0.2, voice 0.2 .. 1.0, tail after it.
    const double breath = peak(wave.samples, 0.02, 0.18);
    EXPECT_GT(breath, 0.001);
    EXPECT_LT(breath, 0.1);
    EXPECT_GT(peak(wave.samples, 0.3, 0.9), 0.2);
    // The 10 ms attack starts from silence.
    EXPECT_LT(peak(wave.samples, 0.2, 0.2005), 0.05);
    EXPECT_EQ(peak(wave.samples, 1.0005, 1.1), 0);

    const QJsonObject params = parameters(entry);
    const QJsonArray paramNotes = params["notes"].toArray();
    ASSERT_EQ(paramNotes.size(), 1); // one per "general" entry
    EXPECT_EQ(paramNotes[0]["consonant_time_head"].toArray(), QJsonArray {0.05});
    EXPECT_FALSE(paramNotes[0].toObject().contains("consonant_time_tail"));
    for (const char *curve : {"pitch", "energy", "tension", "falsetto", "air"}) {
        SCOPED_TRACE(curve);
        const QJsonObject synth = params["piece_params"][curve]["synth"].toObject();
        EXPECT_DOUBLE_EQ(synth["hop_time"].toDouble(), 0.0058);
        EXPECT_DOUBLE_EQ(synth["start_time"].toDouble(), 0.2);
        EXPECT_EQ(synth["values"].toArray().size(), int((1.2 - 0.2) / 0.0058) + 1);
        // The sung stretch only: the breath is not voiced.
        const QJsonArray intervals = synth["enable_intervals"].toArray();
        ASSERT_EQ(intervals.size(), 1);
        EXPECT_EQ(intervals[0]["start_index"].toInt(), int(std::ceil(0.2 / 0.0058)));
        EXPECT_EQ(intervals[0]["end_index"].toInt(), int((1.2 - 0.2) / 0.0058));
    }
    const QJsonArray pitch = params["piece_params"]["pitch"]["synth"]["values"].toArray();
    EXPECT_DOUBLE_EQ(pitch[int(0.45 / 0.0058)].toDouble(), 69);
    EXPECT_DOUBLE_EQ(pitch[int(0.85 / 0.0058)].toDouble(), 72);
}

// Head consonants the studio left untimed are timed by the server: 0.05 s for each phoneme
// before the note's first vowel; timed ones come back as sent.
TEST_F(SynthesisModuleTest, UntimedHeadConsonantsGetDefaultTimes)
{
    QJsonObject untimed = note("general", 0.0, 0.5);
    untimed.insert("phone", QJsonArray {"s", "t", "a"});
    QJsonObject vowelOnly = note("general", 0.5, 1.0);
    vowelOnly.insert("phone", QJsonArray {"a"});
    QJsonObject timed = note("general", 1.0, 1.5);
    timed.insert("consonant_time_head", QJsonArray {0.08});
    const QJsonArray reply
        = data(post(form({payload(document({untimed, vowelOnly, timed}))}, fields("1"))));
    ASSERT_EQ(reply.size(), 1);
    const QJsonArray paramNotes = parameters(reply[0].toObject())["notes"].toArray();
    ASSERT_EQ(paramNotes.size(), 3);
    EXPECT_EQ(paramNotes[0]["consonant_time_head"].toArray(), (QJsonArray {0.05, 0.05}));
    EXPECT_FALSE(paramNotes[1].toObject().contains("consonant_time_head"));
    EXPECT_EQ(paramNotes[2]["consonant_time_head"].toArray(), QJsonArray {0.08});
}

TEST_F(SynthesisModuleTest, SungPitchIsTheUserCurveWhereNonZeroPlusTheDelta)
{
    struct Case
    {
        const char *name;
        QJsonObject pitch;
        double key;
    };
    const std::vector<Case> cases = {
        {"note only", {}, 60},
        {"user curve", {{"user", run(0, 62)}}, 62},
        {"user curve of zeros", {{"user", run(0, 0)}}, 60},
        {"delta only", {{"delta", run(0, 0.5)}}, 60.5},
        {"user and delta", {{"user", run(0, 62)}, {"delta", run(0, -1)}}, 61},
        {"user curve elsewhere", {{"user", run(5, 62)}}, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonArray reply = data(post(form(
            {payload(document({note("general", 0, 1, 60)}, {{"pitch", c.pitch}}))}, fields("1"))));
        ASSERT_EQ(reply.size(), 1);
        const QJsonObject params = parameters(reply[0]);
        const QJsonArray values = params["piece_params"]["pitch"]["synth"]["values"].toArray();
        ASSERT_GT(values.size(), 100);
        EXPECT_NEAR(values[100].toDouble(), c.key, 1e-6);
    }
}

TEST_F(SynthesisModuleTest, PipelineOneAnswersOneParameterFilePerPart)
{
    const QList<QByteArray> files {payload(document({note("general", 1.0, 1.5)})),
        payload(document({note("br", 2.25, 2.5), note("general", 2.5, 3.0)})),
        payload(document({note("general", -0.6, 0.5)}))};
    const QJsonArray reply = data(post(form(files, fields("1"))));
    ASSERT_EQ(reply.size(), 3);
    const double pst[] = {1.0, 2.25, -0.6};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject entry = reply[i].toObject();
        EXPECT_FALSE(entry.contains("audio"));
        EXPECT_DOUBLE_EQ(entry["pst"].toDouble(), pst[i]);
        const QJsonObject params = parameters(entry);
        EXPECT_DOUBLE_EQ(
            params["piece_params"]["energy"]["synth"]["start_time"].toDouble(), pst[i]);
    }
}

TEST_F(SynthesisModuleTest, ResultUrlsNameTheHostOnThePortTheRequestCameIn)
{
    const QByteArray body = form({payload(document({note("general", 0, 0.5)}))}, fields("2"));
    const QString port = QString::number(m_server.httpPort());
    // A client that resolved the name itself sends it without the port.
    for (const QByteArray &host :
        {QByteArray("api.qov.test"), QByteArray("api.qov.test:1"), QByteArray("127.0.0.1")}) {
        SCOPED_TRACE(host.toStdString());
        const QJsonArray reply = data(post(body, FormType, host));
        ASSERT_EQ(reply.size(), 1);
        const QString origin
            = "http://" + QString::fromLatin1(host.split(':').first()) + ":" + port + "/ai/files/";
        EXPECT_TRUE(reply[0]["file"].toString().startsWith(origin))
            << reply[0]["file"].toString().toStdString();
        EXPECT_TRUE(reply[0]["audio"].toString().startsWith(origin));
    }
    for (const QByteArray &host :
        {QByteArray("evil.test/x?"), QByteArray("user@evil.test"), QByteArray("a b")}) {
        SCOPED_TRACE(host.toStdString());
        EXPECT_EQ(post(body, FormType, host).status, 400);
    }
}

TEST_F(SynthesisModuleTest, ResultsGoOnlyToTheTokenTheyWereMadeForUnderRandomNames)
{
    const QByteArray file = payload(document({note("general", 0, 0.5)}));
    const QJsonArray mine = data(post(form({file}, fields("2", "tok-a"))));
    const QJsonArray theirs = data(post(form({file}, fields("2", "tok-b"))));
    ASSERT_EQ(mine.size(), 1);
    ASSERT_EQ(theirs.size(), 1);
    const QString audio = mine[0]["audio"].toString();
    for (const QString &url : {mine[0]["file"].toString(), audio}) {
        SCOPED_TRACE(url.toStdString());
        const struct
        {
            const char *name;
            QByteArray token;
            int status;
        } cases[] = {
            {"no token", {}, 403},
            {"another request's token", "tok-b", 403},
            {"a prefix of the token", "tok-", 403},
            {"the request's token", "tok-a", 200},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const FetchResult r = download(url, c.token);
            EXPECT_EQ(r.status, c.status);
            if (c.status != 200) {
                EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value("code").toInt(), 403);
            }
        }
    }
    EXPECT_EQ(download(theirs[0]["audio"].toString(), "tok-b").status, 200);

    // 128 random bits in hex before the kind's suffix: nothing to count on or guess.
    const QRegularExpression name(QStringLiteral("/ai/files/([0-9a-f]{32})\\.(wav|param)$"));
    QSet<QString> ids;
    for (const QJsonArray &reply : {mine, theirs}) {
        for (const char *kind : {"file", "audio"}) {
            const QRegularExpressionMatch match = name.match(reply[0][kind].toString());
            ASSERT_TRUE(match.hasMatch()) << reply[0][kind].toString().toStdString();
            ids.insert(match.captured(1));
            // Every word random: no 32 bits of the id left zero.
            for (int word = 0; word < 4; ++word)
                EXPECT_NE(match.captured(1).mid(8 * word, 8), QLatin1String("00000000"));
        }
    }
    EXPECT_EQ(ids.size(), 4);
}

TEST_F(SynthesisModuleTest, CraftedBodiesGet400AndTheServerLivesOn)
{
    const QByteArray good = payload(document({note("general", 0, 0.5)}));
    // A frame header claiming 1 TiB of content, and one asking for a 2 GiB window.
    const QByteArray hugeContent = QByteArray::fromHex("28b52ffde00000000000010000");
    const QByteArray hugeWindow = QByteArray::fromHex("28b52ffd00a809000078");
    // 17 MiB of spaces in a frame that does not declare its size.
    QByteArray bomb;
    {
        const QByteArray spaces(17 * 1024 * 1024, ' ');
        ZSTD_CCtx *context = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
        bomb.resize(static_cast<qsizetype>(ZSTD_compressBound(spaces.size())));
        ZSTD_outBuffer out {bomb.data(), size_t(bomb.size()), 0};
        ZSTD_inBuffer in {spaces.constData(), size_t(spaces.size()), 0};
        while (ZSTD_compressStream2(context, &out, &in, ZSTD_e_end) != 0) { }
        bomb.truncate(static_cast<qsizetype>(out.pos));
        ZSTD_freeCCtx(context);
    }
    QByteArray manyParts;
    for (int i = 0; i < 70; ++i)
        manyParts += "--" + Boundary + "\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n\r\n";
    manyParts += form({good}, fields("2"));

    QJsonObject badHop = document({note("general", 0, 1)});
    QJsonObject params {{"energy",
        QJsonObject {{"envelope",
            QJsonArray {QJsonObject {
                {"hop_time", 0}, {"start_time", 0}, {"values", QJsonArray {1, 2}}}}}}}};
    badHop.insert("piece_params", params);

    struct Case
    {
        const char *name;
        QByteArray body;
        QByteArray type = FormType;
    };
    const std::vector<Case> cases = {
        {"not multipart", form({good}, fields("2")), "application/json"},
        {"no boundary", form({good}, fields("2")), "multipart/form-data"},
        {"other boundary", form({good}, fields("2")), "multipart/form-data; boundary=other"},
        {"unterminated part", form({good}, fields("2")).chopped(Boundary.size() + 6)},
        {"part without a name",
            "--" + Boundary + "\r\nContent-Type: text/plain\r\n\r\nx\r\n--" + Boundary + "--\r\n"},
        {"head without an end", "--" + Boundary + "\r\nContent-Disposition: form-data; name=file"},
        {"more than 64 parts", manyParts},
        {"9 file parts", form(QList<QByteArray>(9, good), fields("2"))},
        {"field twice", form({good}, fields("2") + QList<Field> {{"flag", ".qovs"}})},
        {"no file part", form({}, fields("2"))},
        {"pipeline 3", form({good}, fields("3"))},
        {"gzip",
            form({good},
                {{"pipeline_business", "2"}, {"compress_type", "gzip"}, {"qov_token", "t"},
                    {"flag", ".qovs"}})},
        {"not Base64", form({"%%%"}, fields("2"))},
        {"not zstd", form({QByteArray("plain text").toBase64()}, fields("2"))},
        {"frame claiming 1 TiB", form({hugeContent.toBase64()}, fields("2"))},
        {"frame asking a 2 GiB window", form({hugeWindow.toBase64()}, fields("2"))},
        {"17 MiB behind a small frame", form({bomb.toBase64()}, fields("2"))},
        {"truncated frame", form({zstd("{\"notes\":[]}").chopped(3).toBase64()}, fields("2"))},
        {"not JSON", form({zstd("[1,").toBase64()}, fields("2"))},
        {"no notes", form({payload(document({}))}, fields("2"))},
        {"unknown note type", form({payload(document({note("rest", 0, 1)}))}, fields("2"))},
        {"end before start", form({payload(document({note("general", 1, 0.5)}))}, fields("2"))},
        {"pitch 300", form({payload(document({note("general", 0, 1, 300)}))}, fields("2"))},
        {"an hour of song",
            form({payload(document({note("general", 0, 1), note("general", 3600, 3601)}))},
                fields("2"))},
        {"notes stacked 10 deep",
            form({payload(document(QJsonArray([] {
                QJsonArray a;
                for (int i = 0; i < 10; ++i)
                    a.append(note("general", 0, 100));
                return a;
            }())))},
                fields("2"))},
        {"hop 0", form({payload(badHop)}, fields("2"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult r = post(c.body, c.type);
        EXPECT_EQ(r.status, 400) << r.body.toStdString();
        const QJsonObject reply = QJsonDocument::fromJson(r.body).object();
        EXPECT_EQ(reply.value("code").toInt(), 400);
        EXPECT_FALSE(reply.value("error").toString().isEmpty());
    }
    EXPECT_EQ(data(post(form({good}, fields("2")))).size(), 1);
}

TEST_F(SynthesisModuleTest, ServesTheNewest256Files)
{
    const QByteArray file = payload(document({note("general", 0, 0.1)}));
    const QList<QByteArray> eight(8, file);
    QStringList urls; // oldest first
    // 17 requests of 8 parameter files and 8 renders: the first request's 16 files are the
    // oldest of 272.
    for (int i = 0; i < 17; ++i) {
        for (const QJsonValue &entry : data(post(form(eight, fields("2"))))) {
            urls.append(entry["file"].toString());
            urls.append(entry["audio"].toString());
        }
    }
    ASSERT_EQ(urls.size(), 272);
    EXPECT_EQ(urls.removeDuplicates(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(download(urls[i]).status, 404) << i;
    const FetchResult kept = download(urls[16]);
    EXPECT_EQ(kept.status, 200);
    EXPECT_FALSE(decodeParameterFile(kept.body).isEmpty());
    const FetchResult newest = download(urls.last());
    EXPECT_EQ(newest.status, 200);
    EXPECT_EQ(newest.header("Content-Type"), "audio/wav");
    EXPECT_EQ(readWave(newest.body).rate, 44100);
    EXPECT_EQ(
        download(m_server.httpUrl(QStringLiteral("/ai/files/unknown.wav")).toString()).status, 404);
    EXPECT_EQ(fetch(m_server.httpUrl(QStringLiteral("/ai/files/x")), "DELETE").status, 405);
}

} // namespace
