// The parameters of several pieces fetched in one request from the stand-in AI server, and
// what superseded pieces, short answers, failed downloads and refusals leave behind.
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSFetchParamsTask.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"
#include "SVSRequestTestSupport.h"
#include "support/QtWaiters.h"

namespace {

using namespace SVSRequestTest;
using SVSTestSupport::NoteSpec;

const QString kFilesPrefix = QStringLiteral("/ai/files/");

class SVSFetchParamsTaskTest : public SVSRequestSuite
{
protected:
    // Three notes far apart (1, 5 and 9 s): three pieces, all worked on.
    QList<SVSPiece *> makePieces()
    {
        QList<NoteSpec> notes;
        // 960 ticks last one second here, so 960, 4800 and 8640 are 1, 5 and 9 s and a length of
        // 480 is half a second. That leaves 3.5 s of silence between notes, enough to part them.
        for (const int pos : {960, 4800, 8640}) {
            NoteSpec note;
            note.pos = pos;
            note.dur = 480;
            notes.append(note);
        }
        makeScene(notes);
        m_group = makeGroup();
        const QList<SVSPiece *> pieces = m_group->pieces();
        // An ASSERT cannot be used in a function that returns a value, so this one goes on after a
        // wrong count. Callers therefore assert the size again before they index the list.
        EXPECT_EQ(pieces.size(), 3);
        // The mark says that a task holds the piece. It has to be set before any edit, because the
        // tests then expect the edit to show as isSynthesisAbandoned.
        for (SVSPiece *piece : pieces)
            piece->setSynthesizing(true);
        return pieces;
    }

    // What the stand-in makes of the pieces' parameter request, asked without the task.
    QList<SVSRequestSupport::ResultEntry> realResults(const QList<SVSPiece *> &pieces)
    {
        auto *client = new SynthesisNetworkClient;
        client->setShouldShowToast(false);
        // Business 1 is the parameter request, the same value the first test expects in the task's
        // own form.
        client->pipelineBusiness = 1;
        client->url = server().httpsUrl(kSynthesisRoute).toString();
        client->token = kToken;
        QList<QByteArray> payloads;
        for (SVSPiece *piece : pieces)
            payloads.append(SVSRequestSupport::payload(piece));
        // The spy has to exist before the post, or an early answer would be missed.
        QSignalSpy finished(client, &SynthesisNetworkClient::requestDidFinish);
        client->PostMultiPart({}, client->makeMultiPartContent(payloads), 30000);
        EXPECT_TRUE(qovtest::waitForSignals(finished));
        // The expectation above does not stop the function, and indexing an empty spy would be out
        // of range. The empty list returned here fails the caller's size check instead.
        if (finished.isEmpty())
            return {};
        return SVSRequestSupport::readData(finished[0][0].value<QJsonObject>());
    }

    // An entry carries a file and a start but nothing that names its piece, so its place in the
    // list decides: entry 1 belongs to the second piece. Tests change or cut the entries before
    // they pass them in.
    static QByteArray replyOf(const QList<SVSRequestSupport::ResultEntry> &entries)
    {
        QJsonArray data;
        for (const auto &entry : entries)
            data.append(QJsonObject {{"file", entry.file}, {"pst", entry.pstSec}});
        return QJsonDocument(QJsonObject {{"code", 200}, {"data", data}}).toJson();
    }

    int fileDownloads() { return int(filesFetched().size()); }
    QStringList filesFetched()
    {
        QStringList paths;
        for (const StandinRequest &request : server().requests()) {
            if (request.path.startsWith(kFilesPrefix) || request.path.startsWith("/t/"))
                paths.append(request.path);
        }
        return paths;
    }
    // Answers carry full URLs while the request log holds bare paths, so an address is cut down
    // before the two are compared.
    static QString pathOf(const QString &url) { return QUrl(url).path(); }

    std::unique_ptr<SVSGroup> m_group;
};

TEST_F(SVSFetchParamsTaskTest, ThreePiecesGoInOneRequestAndEachGetsItsParameters)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    // Built before the task runs, so the comparison is with the pieces as they were sent and not
    // as the answer left them.
    QList<QJsonObject> expected;
    for (SVSPiece *piece : pieces)
        expected.append(QOVSequenceFile::generateQOVS(piece, true));

    const TaskEnd end = run(new SVSFetchParamsTask(&m_provider, pieces));
    EXPECT_EQ(end.count, 1);
    EXPECT_EQ(end.error.type(), SVSErrorType::None) << end.error.error().toStdString();

    const QList<StandinRequest> requests = requestsFor(kSynthesisRoute);
    ASSERT_EQ(requests.size(), 1);
    const QList<FormPart> form = parseForm(requests.first().body);
    EXPECT_EQ(formField(form, "pipeline_business"), QByteArray("1"));
    EXPECT_EQ(formField(form, "qov_token"), kToken.toUtf8());
    const auto documents = formDocuments(form);
    ASSERT_EQ(documents.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The number is the piece's place in the request, giving file0_.qovs, file1_.qovs and
        // file2_.qovs.
        EXPECT_EQ(documents[i].first, QStringLiteral("file%1_.qovs").arg(i).toUtf8());
        EXPECT_EQ(documents[i].second, expected[i]);
        // Parameters in, audio still to come.
        EXPECT_EQ(pieces[i]->dirtyType(), SVSDirty::Audio);
    }
    EXPECT_EQ(fileDownloads(), 3);
    // Analytics count requests, not pieces: one start event whose piece_count is 3.
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamStart")), 1);
    EXPECT_EQ(m_analytics->events(QStringLiteral("SynthParamStart"))
                  .value(0)
                  .value(QStringLiteral("piece_count"))
                  .toInt(),
        3);
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamEnd")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamFail")), 0);
    // The downloaded copies may be removed a little after the task has ended, so their going is
    // waited for.
    EXPECT_TRUE(qovtest::waitUntil([&] { return downloadedFiles().isEmpty(); }));
}

TEST_F(SVSFetchParamsTaskTest, TwoDataElementsForThreePiecesTouchNothing)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    const auto real = realResults(pieces);
    ASSERT_EQ(real.size(), 3);
    ASSERT_TRUE(server().clearRequests());
    addRoute({"POST", kSynthesisRoute, 200, {}, replyOf(real.mid(0, 2))});

    const TaskEnd end = run(new SVSFetchParamsTask(&m_provider, pieces));
    EXPECT_EQ(end.error.type(), SVSErrorType::Processing);
    EXPECT_EQ(end.error.error(), QStringLiteral("参数结果解析失败！"));
    EXPECT_EQ(fileDownloads(), 0);
    for (SVSPiece *piece : pieces)
        EXPECT_EQ(piece->dirtyType(), SVSDirty::All);
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamFail")), 1);
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamEnd")), 0);
}

TEST_F(SVSFetchParamsTaskTest, ASupersededPieceGetsNoDownloadAndTheOthersStillDo)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    const auto real = realResults(pieces);
    ASSERT_EQ(real.size(), 3);
    // realResults has already posted to this route. Without the clearing, the wait below would be
    // satisfied by that old post and the edit could come before the task's request.
    ASSERT_TRUE(server().clearRequests());
    // The answer is held for 500 ms, the time in which the edit below has to fall.
    addRoute({"POST", kSynthesisRoute, 200, {}, replyOf(real), 500});

    const auto end = start(new SVSFetchParamsTask(&m_provider, pieces));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !requestsFor(kSynthesisRoute).isEmpty(); }));
    // A range of no length at the piece's start touches that piece alone, since its neighbours are
    // seconds away.
    m_group->setDirty(pieces[1]->startTime(), pieces[1]->startTime(), SVSDirty::All);
    EXPECT_TRUE(pieces[1]->isSynthesisAbandoned());
    EXPECT_FALSE(pieces[0]->isSynthesisAbandoned());

    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_EQ(end->error.type(), SVSErrorType::None) << end->error.error().toStdString();
    EXPECT_EQ(requestsFor(kSynthesisRoute).size(), 1); // the request went on for the others
    const QStringList fetched = filesFetched();
    EXPECT_EQ(fetched.size(), 2);
    EXPECT_TRUE(fetched.contains(pathOf(real[0].file)));
    EXPECT_TRUE(fetched.contains(pathOf(real[2].file)));
    EXPECT_EQ(pieces[0]->dirtyType(), SVSDirty::Audio);
    EXPECT_EQ(pieces[1]->dirtyType(), SVSDirty::All);
    EXPECT_EQ(pieces[2]->dirtyType(), SVSDirty::Audio);
}

TEST_F(SVSFetchParamsTaskTest, AllPiecesSupersededAbortTheRequest)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    const auto real = realResults(pieces);
    ASSERT_EQ(real.size(), 3);
    ASSERT_TRUE(server().clearRequests());
    // An answer held far longer than a loaded machine takes to get to the abort.
    addRoute({"POST", kSynthesisRoute, 200, {}, replyOf(real), 30000});

    QElapsedTimer clock;
    clock.start();
    // start returns at once with a record that is filled in later, so the test can act while the
    // request is out; run, used elsewhere, hands back the finished result.
    const auto end = start(new SVSFetchParamsTask(&m_provider, pieces));
    ASSERT_TRUE(qovtest::waitUntil([&] { return !requestsFor(kSynthesisRoute).isEmpty(); }));
    m_group->setDirty(pieces[0]->startTime(), pieces[0]->startTime(), SVSDirty::All);
    QTest::qWait(50);
    EXPECT_EQ(end->count, 0); // two pieces still want the answer
    m_group->setAllDirty();

    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    // The clock was started before the request was sent, so a time below the 30000 ms hold proves
    // that the end did not come from the answer.
    EXPECT_LT(clock.elapsed(), 30000); // before the server's answer
    EXPECT_EQ(end->error.type(), SVSErrorType::None);
    // Gives a second, mistaken end the time to arrive before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(end->count, 1);
    EXPECT_EQ(fileDownloads(), 0);
    // Neither count can be negative, so a sum of 0 means that an aborted request reports neither
    // an end nor a failure.
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamEnd")) + eventCount("SynthParamFail"), 0);
}

TEST_F(SVSFetchParamsTaskTest, OneFailedDownloadFailsTheTaskButNotTheOtherPieces)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    auto real = realResults(pieces);
    ASSERT_EQ(real.size(), 3);
    ASSERT_TRUE(server().clearRequests());
    // Only the middle entry is pointed at the missing file, so the pieces on both sides show that
    // the other downloads are carried through.
    real[1].file = server().httpsUrl(QStringLiteral("/t/missing.param")).toString();
    addRoute({"GET", QStringLiteral("/t/missing.param"), 404, {}, "gone"});
    addRoute({"POST", kSynthesisRoute, 200, {}, replyOf(real)});

    const TaskEnd end = run(new SVSFetchParamsTask(&m_provider, pieces));
    EXPECT_EQ(end.error.type(), SVSErrorType::Network);
    EXPECT_FALSE(end.error.error().isEmpty());
    EXPECT_EQ(pieces[0]->dirtyType(), SVSDirty::Audio);
    EXPECT_EQ(pieces[1]->dirtyType(), SVSDirty::All);
    EXPECT_EQ(pieces[2]->dirtyType(), SVSDirty::Audio);
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamEnd")), 1); // the request itself was fine
    EXPECT_TRUE(qovtest::waitUntil([&] { return downloadedFiles().isEmpty(); }));
}

TEST_F(SVSFetchParamsTaskTest, ARefusalMarksEveryPiece)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    // The text in the body's error field is what both the task's error and each piece are expected
    // to carry. No file is involved, so realResults is not needed.
    addRoute({"POST", kSynthesisRoute, 402, {}, R"({"code":402,"error":"余额不足"})"});

    const TaskEnd end = run(new SVSFetchParamsTask(&m_provider, pieces));
    EXPECT_EQ(end.error.type(), SVSErrorType::Refused);
    EXPECT_EQ(end.error.error(), QStringLiteral("余额不足"));
    for (SVSPiece *piece : pieces)
        EXPECT_EQ(piece->error(), QStringLiteral("余额不足"));
    EXPECT_EQ(requestsFor(kSynthesisRoute).size(), 1); // a refusal is not tried again
    EXPECT_EQ(eventCount(QStringLiteral("SynthParamFail")), 1);
}

TEST_F(SVSFetchParamsTaskTest, APieceSupersededDuringItsDownloadStopsWaitingForIt)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    auto real = realResults(pieces);
    ASSERT_EQ(real.size(), 3);
    ASSERT_TRUE(server().clearRequests());
    // Held far longer than a loaded machine takes to get to the edit.
    addRoute({"GET", QStringLiteral("/t/slow.param"), 200, {}, fetch(real[1].file), 30000});
    // Repointed only after the old address has served to fetch the bytes for the slow route, and
    // before replyOf copies the entry into the answer.
    real[1].file = server().httpsUrl(QStringLiteral("/t/slow.param")).toString();
    addRoute({"POST", kSynthesisRoute, 200, {}, replyOf(real)});

    QElapsedTimer clock;
    clock.start();
    const auto end = start(new SVSFetchParamsTask(&m_provider, pieces));
    // Both conditions are needed: the first piece's parameters show that the answer has been taken
    // in, and the logged request shows that the slow download has begun. An edit made earlier
    // would test another stage.
    ASSERT_TRUE(qovtest::waitUntil([&] {
        return pieces[0]->dirtyType() == SVSDirty::Audio && !requestsFor("/t/slow.param").isEmpty();
    }));
    EXPECT_EQ(end->count, 0);
    m_group->setDirty(pieces[1]->startTime(), pieces[1]->startTime(), SVSDirty::All);

    ASSERT_TRUE(qovtest::waitUntil([&] { return end->count == 1; }));
    EXPECT_LT(clock.elapsed(), 30000); // did not wait for the slow file
    EXPECT_EQ(end->error.type(), SVSErrorType::None);
    EXPECT_EQ(pieces[1]->dirtyType(), SVSDirty::All);
    EXPECT_EQ(pieces[2]->dirtyType(), SVSDirty::Audio);
    EXPECT_TRUE(qovtest::waitUntil([&] { return downloadedFiles().isEmpty(); }));
}

TEST_F(SVSFetchParamsTaskTest, PiecesSupersededBeforeTheTurnAreLeftOutOfTheRequest)
{
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    m_group->setDirty(pieces[0]->startTime(), pieces[0]->startTime(), SVSDirty::All);

    const TaskEnd end = run(new SVSFetchParamsTask(&m_provider, pieces));
    EXPECT_EQ(end.error.type(), SVSErrorType::None) << end.error.error().toStdString();
    const QList<StandinRequest> requests = requestsFor(kSynthesisRoute);
    ASSERT_EQ(requests.size(), 1);
    const auto documents = formDocuments(parseForm(requests.first().body));
    // The request closes up over the missing piece: document 0 is now the second piece and
    // document 1 the third.
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[0].second, QOVSequenceFile::generateQOVS(pieces[1], true));
    EXPECT_EQ(documents[1].second, QOVSequenceFile::generateQOVS(pieces[2], true));
    EXPECT_EQ(pieces[0]->dirtyType(), SVSDirty::All);
    EXPECT_EQ(pieces[1]->dirtyType(), SVSDirty::Audio);

    // With none left, nothing is sent.
    ASSERT_TRUE(server().clearRequests());
    // Supersedes the remaining pieces too. The task must still end, without an error, or whoever
    // waits for it would hang.
    m_group->setAllDirty();
    const TaskEnd none = run(new SVSFetchParamsTask(&m_provider, pieces));
    EXPECT_EQ(none.error.type(), SVSErrorType::None);
    EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(SVSFetchParamsTaskTest, TheUserReadsTheTranslatedErrorWhileAnalyticsKeepTheSource)
{
    // An empty list cannot match three pieces, so the answer is well formed and yet ends in the
    // parse error.
    addRoute({"POST", kSynthesisRoute, 200, {}, R"({"code":200,"data":[]})"});
    const QList<SVSPiece *> pieces = makePieces();
    ASSERT_EQ(pieces.size(), 3);
    TaggingTranslator translator;

    const TaskEnd end = run(new SVSFetchParamsTask(&m_provider, pieces));

    // The tag shows that the text was looked up under the context Task<SVSError>; a change of that
    // context would lose the translation.
    EXPECT_EQ(end.error.error(), TaggingTranslator::tagged("Task<SVSError>", "参数结果解析失败！"));
    const QList<QJsonObject> fails = m_analytics->events(QStringLiteral("SynthParamFail"));
    ASSERT_EQ(fails.size(), 1);
    // The reason is a fixed prefix followed by the untranslated error, so reports stay the same
    // whatever language the user has.
    EXPECT_EQ(fails[0].value(QStringLiteral("fail_reason")).toString(),
        QStringLiteral("请求参数失败 参数结果解析失败！"));
}

} // namespace
