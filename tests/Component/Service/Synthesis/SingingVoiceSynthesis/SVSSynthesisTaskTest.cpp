// One piece sung by the stand-in AI server: the request, its retries, the verified downloads
// and the hand-over, and what every kind of answer leaves behind.
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSynthesisTask.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <QOVAudioSDK/AudioTool.h>

#include <algorithm>

#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"
#include "SVSRequestTestSupport.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

using namespace SVSRequestTest;
using SVSTestSupport::FakeSingSegmentBackend;
using SVSTestSupport::NoteSpec;

// 1.0-1.5 s and 1.5-2.0 s at 120 bpm: one piece.
QList<NoteSpec> twoNotes()
{
    // The second note copies the first and starts at 960 + 480 = 1440, exactly where the first
    // ends. With no silence between them the segmentation has no gap to cut at.
    NoteSpec first;
    first.pos = 960;
    first.dur = 480;
    first.pitch = 60;
    NoteSpec second = first;
    second.pos = 1440;
    second.pitch = 62;
    return {first, second};
}

// Earliest start and latest end of the document's notes, seconds.
std::pair<double, double> spanOf(const QJsonObject &document)
{
    // Without notes these start values are returned as they are, so the start lies after the end.
    double start = 1e9;
    double end = -1e9;
    for (const QJsonValue &value : document.value(QStringLiteral("notes")).toArray()) {
        const QJsonObject note = value.toObject();
        start = std::min(start, note.value(QStringLiteral("start_time")).toDouble());
        end = std::max(end, note.value(QStringLiteral("end_time")).toDouble());
    }
    return {start, end};
}

QList<int> pitchesOf(const QJsonObject &document)
{
    QList<int> pitches;
    for (const QJsonValue &value : document.value(QStringLiteral("notes")).toArray()) {
        const QJsonObject note = value.toObject();
        // Entries without a pitch are skipped; read directly, they would show up as pitch 0.
        if (note.contains(QStringLiteral("pitch")))
            pitches.append(note.value(QStringLiteral("pitch")).toInt());
    }
    return pitches;
}

// Adds a ready piece to the request suite. Tests take it from makePiece(), pass it to a task and
// then compare the task's end, the requests, the graph calls and the analytics events.
class SVSSynthesisTaskTest : public SVSRequestSuite
{
protected:
    // A scene with two notes, its group and its one piece, marked as worked on.
    SVSPiece *makePiece()
    {
        makeScene(twoNotes());
        m_group = makeGroup();
        EXPECT_EQ(m_group->pieces().size(), 1);
        // ASSERT macros cannot be used in a function that returns a value, so failure is reported
        // as null and callers assert on it.
        if (m_group->pieces().isEmpty())
            return nullptr;
        SVSPiece *piece = m_group->pieces().first();
        piece->setSynthesizing(true);
        return piece;
    }

    // What the stand-in makes of the piece, asked without the task.
    SVSRequestSupport::ResultEntry realResult(SVSPiece *piece)
    {
        auto *client = new SynthesisNetworkClient;
        client->setShouldShowToast(false);
        client->url = server().httpsUrl(kSynthesisRoute).toString();
        client->token = kToken;
        // The spy is attached before the post, so the answer cannot be missed.
        QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
        client->PostMultiPart(
            {}, client->makeMultiPartContent({SVSRequestSupport::payload(piece)}), 30000);
        EXPECT_TRUE(qovtest::waitForSignals(finished));
        if (finished.isEmpty())
            return {};
        const auto entries = SVSRequestSupport::readData(finished[0][0].value<QJsonObject>());
        EXPECT_EQ(entries.size(), 1);
        // value(0) gives a default entry when the list is empty, which callers notice by its empty
        // file.
        return entries.value(0);
    }

    QString testUrl(const QString &path) { return server().httpsUrl(path).toString(); }

    // Keeps the group alive while a test uses the piece pointer taken from it. The next
    // makePiece() call replaces the group, so earlier piece pointers must not be used after that.
    std::unique_ptr<SVSGroup> m_group;
};

TEST_F(SVSSynthesisTaskTest, ThePieceIsSentAndItsVerifiedResultsArrive)
{
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    // Holding back the graph's answer stops the task at the hand-over, when the request is
    // recorded and the downloaded audio still exists to be measured.
    m_backend->setAnswer(FakeSingSegmentBackend::Answer::Delayed);
    // Generated before the start, so the comparison below uses the piece as it was when the
    // request was built.
    const QJsonObject document = QOVSequenceFile::generateQOVS(piece, true);

    const auto end = start(new SVSSynthesisTask(&m_provider, piece));
    // A pending hand-over implies that the request was answered and the audio file is on disk.
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_backend->pendingCount() == 1; }));

    const QList<StandinRequest> requests = requestsFor(kSynthesisRoute);
    ASSERT_EQ(requests.size(), 1);
    const QList<FormPart> form = parseForm(requests.first().body);
    const auto documents = formDocuments(form);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents.first().first, QByteArray("file0_.qovs"));
    EXPECT_EQ(documents.first().second, document);
    EXPECT_EQ(formField(form, "pipeline_business"), QByteArray("2"));
    EXPECT_EQ(formField(form, "compress_type"), QByteArray("zstd"));
    EXPECT_EQ(formField(form, "qov_token"), kToken.toUtf8());
    EXPECT_EQ(formField(form, "flag"), QByteArray(".qovs"));

    // The handed file is the rendering of the piece's span (plus the renderer's tail).
    const auto call = m_backend->setCalls().first();
    EXPECT_EQ(call.pattern, m_scene->pattern());
    // The expected length comes from the sent document and not from the two notes. The tail adds
    // 0.1 s and the tolerance is 0.01 s, so a file without the tail would fail.
    const auto [startSec, endSec] = spanOf(document);
    EXPECT_NEAR(qov::AudioTool::getAudioFileDuration(call.path.toStdString()),
        endSec - startSec + 0.1, 0.01);
    EXPECT_EQ(end->count, 0); // waits for the hand-over

    m_backend->finishDelayed();
    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_EQ(end->error.type(), SVSErrorType::None);
    EXPECT_TRUE(end->error.error().isNull());
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);
    // The task's own download files go once the piece has the audio.
    EXPECT_TRUE(qovtest::waitUntil([&] { return downloadedFiles().isEmpty(); }))
        << downloadedFiles().join(' ').toStdString();
    EXPECT_EQ(eventCount(QStringLiteral("SynthStart")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthEnd")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthFail")), 0);
}

TEST_F(SVSSynthesisTaskTest, ResultsAreFetchedWithTheTokenTheRequestWasMadeWith)
{
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    // start() runs handle() before it returns, so the request already carries the first token when
    // the provider changes below.
    const auto end = start(new SVSSynthesisTask(&m_provider, piece));
    // Renewed while the request runs: the stand-in hands the results only to the old token.
    m_provider.setToken(QStringLiteral("tok-2"));
    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_EQ(end->error.type(), SVSErrorType::None) << end->error.error().toStdString();
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);

    const QList<StandinRequest> requests = requestsFor(kSynthesisRoute);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(formField(parseForm(requests.first().body), "qov_token"), kToken.toUtf8());
    // Counting guards the header check: without it, a run with no downloads would pass the loop
    // unnoticed. The two expected are the parameter file and the audio.
    int downloads = 0;
    for (const StandinRequest &request : server().requests()) {
        if (!request.path.startsWith(QLatin1String("/ai/files/")))
            continue;
        ++downloads;
        EXPECT_EQ(request.header("token"), kToken.toUtf8());
    }
    EXPECT_EQ(downloads, 2);
}

// Runs one task per row of a table. A row stages an answer for the synthesis route and names the
// expected error, request count and outcome event; the checks after the run are shared by all
// rows.
TEST_F(SVSSynthesisTaskTest, EveryKindOfAnswerEndsOnceWithItsErrorAndOneOutcomeEvent)
{
    // Files the fault rows point at, made from a real rendering of the same notes.
    SVSPiece *preflight = makePiece();
    ASSERT_NE(preflight, nullptr);
    const SVSRequestSupport::ResultEntry real = realResult(preflight);
    // Without a real result the fault files below would be built from nothing and the rows would
    // fail for the wrong reason.
    ASSERT_FALSE(real.file.isEmpty());
    const QByteArray wave = fetch(real.audio);
    // The misfit file stays a valid, decodable document that merely has one note fewer than the
    // piece, so that row tests the comparison of notes and not the decoding.
    QJsonObject misfit = decodeParamFile(fetch(real.file));
    QJsonArray notes = misfit.value(QStringLiteral("notes")).toArray();
    ASSERT_GE(notes.size(), 2);
    notes.removeLast();
    misfit.insert(QStringLiteral("notes"), notes);
    addRoute({"GET", QStringLiteral("/t/misfit.param"), 200, {}, encodeParamFile(misfit)});
    // The wave is genuine but only half of its bytes are delivered, which makes this a download
    // failure. The noise file arrives whole and fails only when it is read as audio.
    addRoute({"GET", QStringLiteral("/t/short.wav"), 200, {}, wave, 0, false, wave.size() / 2});
    addRoute({"GET", QStringLiteral("/t/noise.wav"), 200, {}, "RIFF, but not a wave at all"});
    // Builds a successful answer around the real timing value, so a row differs from a good result
    // only in the file and audio addresses it passes.
    const auto dataWith = [&](const QString &file, const QString &audio) {
        return QJsonDocument(QJsonObject {{"code", 200},
                                 {"data",
                                     QJsonArray {QJsonObject {
                                         {"file", file}, {"pst", real.pstSec}, {"audio", audio}}}}})
            .toJson();
    };

    const QString networkText = QStringLiteral("网络异常，合成失败！");
    const struct
    {
        const char *name;
        std::optional<StandinRoute> route;
        SVSErrorType type;
        // Null and empty differ here: QString() is null and switches off the comparison of the
        // text, though a failing row must still have some text.
        QString text; // null: any
        int requests; // -1: at least three
        // The event tells how the request went, not the task. An answer with usable entries gives
        // SynthEnd even if a later download fails, as in "empty file"; an answer with empty data
        // gives SynthFail.
        const char *outcome;
    } cases[] = {
        {"200", std::nullopt, SVSErrorType::None, QString(), 1, "SynthEnd"},
        {"402",
            StandinRoute {"POST", kSynthesisRoute, 402, {}, R"({"code":402,"error":"余额不足"})"},
            SVSErrorType::Refused, QStringLiteral("余额不足"), 1, "SynthFail"},
        {"500 then 200",
            StandinRoute {"POST", kSynthesisRoute, 500, {}, R"({"code":500,"error":"busy"})", 0,
                false, -1, 0, 0, 1},
            SVSErrorType::None, QString(), 2, "SynthEnd"},
        {"500 three times",
            StandinRoute {"POST", kSynthesisRoute, 500, {}, R"({"code":500,"error":"busy"})"},
            SVSErrorType::Network, networkText, 3, "SynthFail"},
        {"dropped", StandinRoute {"POST", kSynthesisRoute, 200, {}, "", 0, true},
            SVSErrorType::Network, networkText, -1, "SynthFail"},
        {"empty data", StandinRoute {"POST", kSynthesisRoute, 200, {}, R"({"code":200,"data":[]})"},
            SVSErrorType::Processing, QStringLiteral("合成结果解析失败！"), 1, "SynthFail"},
        {"empty file",
            StandinRoute {"POST", kSynthesisRoute, 200, {}, dataWith(QString(), real.audio)},
            SVSErrorType::Network, QString(), 1, "SynthEnd"},
        // The parameter download fails at once, the audio one later: the later one is told.
        {"both downloads fail",
            StandinRoute {"POST", kSynthesisRoute, 200, {},
                dataWith(QString(), testUrl(QStringLiteral("/t/missing.wav")))},
            SVSErrorType::Network, QStringLiteral("资源下载失败"), 1, "SynthEnd"},
        {"truncated audio",
            StandinRoute {"POST", kSynthesisRoute, 200, {},
                dataWith(real.file, testUrl(QStringLiteral("/t/short.wav")))},
            SVSErrorType::Network, QString(), 1, "SynthEnd"},
        {"not audio",
            StandinRoute {"POST", kSynthesisRoute, 200, {},
                dataWith(real.file, testUrl(QStringLiteral("/t/noise.wav")))},
            SVSErrorType::Processing, QStringLiteral("合成音频无法读取！"), 1, "SynthEnd"},
        {"mismatched notes",
            StandinRoute {"POST", kSynthesisRoute, 200, {},
                dataWith(testUrl(QStringLiteral("/t/misfit.param")), real.audio)},
            SVSErrorType::Processing, QStringLiteral("参数结果解析失败！"), 1, "SynthEnd"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.route)
            addRoute(*c.route);
        // Drops the requests of the preflight or the previous row, so the count below covers this
        // row alone.
        ASSERT_TRUE(server().clearRequests());
        // Each row needs a new piece, because a success leaves it clean and a refusal leaves an
        // error on it.
        SVSPiece *piece = makePiece();
        ASSERT_NE(piece, nullptr);
        // Hand-overs and staged events pile up over the rows, so later checks compare differences
        // against these values.
        const int handOvers = int(m_backend->setCalls().size());
        const int starts = eventCount(QStringLiteral("SynthStart"));
        const int ends = eventCount(QStringLiteral("SynthEnd"));
        const int fails = eventCount(QStringLiteral("SynthFail"));

        const TaskEnd end = run(new SVSSynthesisTask(&m_provider, piece));

        EXPECT_EQ(end.count, 1);
        EXPECT_EQ(end.error.type(), c.type);
        if (!c.text.isNull()) {
            EXPECT_EQ(end.error.error(), c.text);
        }
        if (c.type != SVSErrorType::None) {
            EXPECT_FALSE(end.error.error().isEmpty());
        }
        const int requests = int(requestsFor(kSynthesisRoute).size());
        if (c.requests < 0) {
            EXPECT_GE(requests, 3);
        } else {
            EXPECT_EQ(requests, c.requests);
        }

        // Only a full success reaches the audio graph; only a refusal marks the piece.
        const bool success = c.type == SVSErrorType::None;
        EXPECT_EQ(int(m_backend->setCalls().size()) - handOvers, success ? 1 : 0);
        // Compares two booleans, so it fails both when a success leaves the piece dirty and when a
        // failure marks it clean.
        EXPECT_EQ(piece->dirtyType() == SVSDirty::Clean, success);
        EXPECT_EQ(piece->hasError(), c.type == SVSErrorType::Refused);
        if (c.type == SVSErrorType::Refused) {
            EXPECT_EQ(piece->error(), c.text);
        }

        // One start, one outcome, whatever the retries.
        EXPECT_EQ(eventCount(QStringLiteral("SynthStart")) - starts, 1);
        const int endEvents = eventCount(QStringLiteral("SynthEnd")) - ends;
        const int failEvents = eventCount(QStringLiteral("SynthFail")) - fails;
        // The sum rules out a missing or a doubled outcome; the next check then tells which of the
        // two it was.
        EXPECT_EQ(endEvents + failEvents, 1);
        EXPECT_EQ(endEvents, QByteArray(c.outcome) == "SynthEnd" ? 1 : 0);

        EXPECT_TRUE(qovtest::waitUntil([&] { return downloadedFiles().isEmpty(); }))
            << downloadedFiles().join(' ').toStdString();
        // Clearing removes the row's answer but also the three file routes, which is why they are
        // added again for the next row.
        ASSERT_TRUE(server().clearRoutes());
        addRoute({"GET", QStringLiteral("/t/misfit.param"), 200, {}, encodeParamFile(misfit)});
        addRoute({"GET", QStringLiteral("/t/short.wav"), 200, {}, wave, 0, false, wave.size() / 2});
        addRoute({"GET", QStringLiteral("/t/noise.wav"), 200, {}, "RIFF, but not a wave at all"});
    }
}

TEST_F(SVSSynthesisTaskTest, AnEditDuringADelayedRequestAbortsItAndTheNextRequestCarriesIt)
{
    // The first request is held for 30 s with an answer of empty data. Had the task waited for it,
    // it would have ended with a Processing error, so an end without error shows that the edit cut
    // it short.
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    // Held far longer than a loaded machine takes to get to the edit.
    addRoute(
        {"POST", kSynthesisRoute, 200, {}, R"({"code":200,"data":[]})", 30000, false, -1, 0, 0, 1});

    QElapsedTimer clock;
    clock.start();
    const auto end = start(new SVSSynthesisTask(&m_provider, piece));
    // The edit must hit a request that is under way, so the test waits until the server has
    // recorded it.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !requestsFor(kSynthesisRoute).isEmpty(); }));

    const auto notes = m_scene->pattern()->notes();
    ASSERT_FALSE(notes.isEmpty());
    const std::shared_ptr<SingNote> note = notes.first();
    // Changing the note alone does not tell the group; setDirty() passes the edit on to the piece
    // and so to the running task.
    note->setPitch(67);
    m_group->setDirty(note);

    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_LT(clock.elapsed(), 30000); // ended before the server's answer
    EXPECT_EQ(end->error.type(), SVSErrorType::None);
    // A request given up for its piece still has its one outcome.
    EXPECT_EQ(eventCount(QStringLiteral("SynthEnd")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthFail")), 0);
    // Gives a second, unwanted finish signal the time to arrive before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(end->count, 1);

    // The chain picks again: the edited piece goes out with the edit.
    ASSERT_FALSE(m_group->pieces().isEmpty());
    // Fetched anew from the group, since the edit may have changed its list of pieces.
    SVSPiece *again = m_group->pieces().first();
    // The piece may still carry the mark of the first run, so it is taken off and set again, as
    // for a new pick.
    again->setSynthesizing(false);
    again->setSynthesizing(true);
    ASSERT_TRUE(server().clearRequests());
    const TaskEnd second = run(new SVSSynthesisTask(&m_provider, again));
    EXPECT_EQ(second.error.type(), SVSErrorType::None) << second.error.error().toStdString();
    const QList<StandinRequest> requests = requestsFor(kSynthesisRoute);
    ASSERT_EQ(requests.size(), 1);
    const auto documents = formDocuments(parseForm(requests.first().body));
    ASSERT_EQ(documents.size(), 1);
    // 67 occurs in neither of the original notes, 60 and 62, so finding it proves that the edit
    // was sent.
    EXPECT_TRUE(pitchesOf(documents.first().second).contains(67));
}

TEST_F(SVSSynthesisTaskTest, AnEditWhileARetryWaitsEndsTheTaskWithoutTheRetry)
{
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    // This route has no limit on its answers, so a retry would show up as a second request.
    addRoute({"POST", kSynthesisRoute, 500, {}, R"({"code":500,"error":"busy"})"});
    // Must be set before the task starts. TearDown() returns the scale to 1.0.
    SVSRetry::setDelayScaleForTests(100.0); // the retry would wait 50 s
    LogCapture log;

    auto *task = new SVSSynthesisTask(&m_provider, piece);
    QPointer<QObject> alive(task);
    const auto end = start(task);
    // The log line marks the moment when the first answer has failed and the wait has begun. An
    // edit made earlier would test the running request instead.
    ASSERT_TRUE(qovtest::waitUntil([&] { return log.contains("SVSSynthesisTask Retry 1"); }));
    // The range from 0 to 100 s covers both notes, so the piece is hit wherever it lies.
    m_group->setDirty(0.0, 100.0, SVSDirty::All);

    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_EQ(end->error.type(), SVSErrorType::None);
    // The task object has to go long before the 50 s are over, so a pending retry must not keep it
    // alive.
    ASSERT_TRUE(qovtest::waitUntil([&] { return alive.isNull(); })) << "its retry goes with it";
    EXPECT_EQ(end->count, 1);
    EXPECT_EQ(requestsFor(kSynthesisRoute).size(), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthStart")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthEnd")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthFail")), 0);
}

TEST_F(SVSSynthesisTaskTest, TheTokenGoesOnlyToASafeRoute)
{
    // None of these may receive a request, because the form carries the token. Each is expected to
    // end with a Processing error before a start event is staged.
    const QString cases[] = {
        QStringLiteral("http://192.0.2.1/ai/svs/synthesize"), // plain http to another machine
        QString(), // no route
        QStringLiteral("::not a url"),
    };
    for (const QString &url : cases) {
        SCOPED_TRACE(url.toStdString());
        makeScene(twoNotes(), url.isEmpty() ? QStringLiteral(" ") : url);
        auto group = makeGroup();
        ASSERT_EQ(group->pieces().size(), 1);
        SVSPiece *piece = group->pieces().first();
        piece->setSynthesizing(true);
        // Taken per case, so the check after the run sees only what this case adds.
        const int starts = eventCount(QStringLiteral("SynthStart"));

        const TaskEnd end = run(new SVSSynthesisTask(&m_provider, piece));
        EXPECT_EQ(end.error.type(), SVSErrorType::Processing);
        EXPECT_FALSE(end.error.error().isEmpty());
        EXPECT_EQ(eventCount(QStringLiteral("SynthStart")), starts); // nothing was sent
        // The group was built from the scene's track and pattern, so it is released before the
        // next round replaces the scene.
        group.reset();
    }
    // Looks at all recorded requests, not just the synthesis path, so a stray call to another
    // route would fail too.
    EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(SVSSynthesisTaskTest, AnAudioGraphThatTakesNothingFailsTheTask)
{
    // The graph can refuse in two ways, and both must lead to the same error for the user.
    const FakeSingSegmentBackend::Answer answers[] = {
        FakeSingSegmentBackend::Answer::Null,
        FakeSingSegmentBackend::Answer::Failed,
    };
    for (const auto answer : answers) {
        SCOPED_TRACE(int(answer));
        SVSPiece *piece = makePiece();
        ASSERT_NE(piece, nullptr);
        m_backend->setAnswer(answer);
        const TaskEnd end = run(new SVSSynthesisTask(&m_provider, piece));
        EXPECT_EQ(end.error.type(), SVSErrorType::Processing);
        EXPECT_EQ(end.error.error(), QStringLiteral("音频设置失败！"));
        // The piece must stay dirty, since no audio was placed for it.
        EXPECT_NE(piece->dirtyType(), SVSDirty::Clean);
        // The downloads are removed on this path as well, although the graph never took the file.
        EXPECT_TRUE(qovtest::waitUntil([&] { return downloadedFiles().isEmpty(); }));
    }
}

// A late segment must not land on a piece that was edited meanwhile: the task waits for the
// graph's answer, the piece takes the segment out again and keeps its level.
TEST_F(SVSSynthesisTaskTest, ASupersededHandOverWaitsForTheGraphAndEndsQuietly)
{
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    m_backend->setAnswer(FakeSingSegmentBackend::Answer::Delayed);
    const auto end = start(new SVSSynthesisTask(&m_provider, piece));
    // From here on the graph holds the file and the task can do nothing but wait for its answer.
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_backend->pendingCount() == 1; }));
    const QString path = m_backend->setCalls().first().path;
    ASSERT_TRUE(QFile::exists(path));

    m_group->setDirty(0.0, 100.0, SVSDirty::All);
    // Leaves the event loop time to run, so that an end or a deletion caused directly by the edit
    // would be seen by the next two checks.
    QTest::qWait(50);
    EXPECT_EQ(end->count, 0);
    EXPECT_TRUE(QFile::exists(path)); // the audio graph may still be reading it

    const RIRAudioGraphModelUtils::SegmentIdentifier late = m_backend->finishDelayed();
    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_EQ(end->error.type(), SVSErrorType::None);
    // Compares the whole list: the late segment is removed exactly once and no other one is
    // touched.
    EXPECT_EQ(m_backend->removedSegments(), QList {late});
    // The level set by the edit must survive the late answer; a Clean here would hide the edit
    // from the next synthesis.
    EXPECT_EQ(piece->dirtyType(), SVSDirty::All);
    EXPECT_TRUE(piece->segmentIdentifier().isNull());
    // The file may go only now that the graph has answered.
    EXPECT_TRUE(qovtest::waitUntil([&] { return !QFile::exists(path); }));
}

TEST_F(SVSSynthesisTaskTest, TheUserReadsTheTranslatedErrorWhileAnalyticsKeepTheSource)
{
    // An answer with code 200 but no entries fails while it is parsed, which gives an error text
    // that is both shown and logged.
    addRoute({"POST", kSynthesisRoute, 200, {}, R"({"code":200,"data":[]})"});
    SVSPiece *piece = makePiece();
    ASSERT_NE(piece, nullptr);
    // Created before the run, so that the task's error text is translated while the translator
    // exists.
    TaggingTranslator translator;

    const TaskEnd end = run(new SVSSynthesisTask(&m_provider, piece));

    // The tag holds the translation context and the source text, so the check covers the context
    // under which the text is looked up too.
    EXPECT_EQ(end.error.error(), TaggingTranslator::tagged("Task<SVSError>", "合成结果解析失败！"));
    const QList<QJsonObject> fails = m_analytics->events(QStringLiteral("SynthFail"));
    ASSERT_EQ(fails.size(), 1);
    // The reason is a fixed prefix joined to the untranslated text, so it reads the same in
    // whatever language the user runs.
    EXPECT_EQ(fails[0].value(QStringLiteral("fail_reason")).toString(),
        QStringLiteral("请求合成失败合成结果解析失败！"));
}

} // namespace
