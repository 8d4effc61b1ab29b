#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Base/Core/QDateTime/UtcClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <memory>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSCheckPermissionTask.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "SVSTestSupport.h"
#include "support/ChildTest.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using namespace SVSTestSupport;

// Parameter requests and syntheses are both posted here; the form field pipeline_business tells
// them apart, 1 for parameters and 2 for the synthesis.
const QString kSynthesizePath = QStringLiteral("/ai/svs/synthesize");
const QString kTokenPath = QStringLiteral("/api/vx/ai/token/vx");

NoteSpec noteAt(double startSec, double durSec)
{
    NoteSpec note;
    note.pos = ticksOf(startSec);
    note.dur = ticksOf(durSec);
    return note;
}

// One-second notes this far apart become pieces of their own.
QList<NoteSpec> notesEvery(double spacingSec, int count, double firstSec = 0.5)
{
    // notesEvery(3.0, 3) gives notes at 0.5, 3.5 and 6.5 s, each one second long, with two seconds
    // of silence between them.
    QList<NoteSpec> notes;
    for (int i = 0; i < count; ++i)
        notes.append(noteAt(firstSec + spacingSec * i, 1.0));
    return notes;
}

int filePartCount(const QByteArray &body)
{
    // Counts the bare text and does not parse the form, so it relies on file names that start with
    // "file" and are written without quotes.
    return int(body.count("filename=file"));
}

// The value of a text field of a multipart form.
QByteArray formField(const QByteArray &body, const QByteArray &name)
{
    // The blank line after the part's headers marks the start of the value, and the next line
    // break ends it. From name="pipeline_business", a blank line and 1, the result is "1". A
    // missing field gives an empty value, and a value without a closing line break runs to the end
    // of the body.
    const qsizetype at = body.indexOf("name=\"" + name + "\"");
    const qsizetype start = at < 0 ? -1 : body.indexOf("\r\n\r\n", at);
    if (start < 0)
        return {};
    const qsizetype end = body.indexOf("\r\n", start + 4);
    return body.mid(start + 4, end < 0 ? -1 : end - start - 4);
}

// A stand-in (the product API, signed in, and the AI server as the singer's route), a fresh
// home, one scene and one manager per test, the transport stopped at 0 afterwards.
class SVSManagerTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from there, so without this check the
        // sign-in would go on against a server that may not be running.
        if (HasFatalFailure())
            return;
        // Waits between retries shrink to a hundredth, so a failing request does not hold a test
        // up for seconds.
        SVSRetry::setDelayScaleForTests(0.01);
        // Account 7 with a login good for an hour; the tests that change accounts sign in as 8.
        signIn(7, 3600);
    }

    void TearDown() override
    {
        if (m_manager) {
            // Chains still out let go of their pieces before the manager goes.
            QList<QPointer<SVSPiece>> pieces;
            // The pieces are collected before clear(), while the groups can still be asked for
            // them. A group may already be gone because its test removed it, hence the guarded
            // pointers.
            for (const QPointer<SVSGroup> &group : m_groups) {
                if (!group)
                    continue;
                for (SVSPiece *piece : group->pieces())
                    pieces.append(piece);
            }
            m_manager->clear();
            EXPECT_TRUE(qovtest::waitUntilAllDestroyed(pieces, 15000));
            m_manager.reset();
        }
        // What follows is state of the whole process. A position, project path, pinned clock or
        // delay scale left behind would change the tests that run after this one.
        RIRAudioEngine::instance()->setPlayingForTests(false);
        RIRAudioEngine::instance()->setPlaybackPositionForTests(0);
        RIRProjectIO::instance()->setProjectPathForTesting(QString());
        UtcClock::unpin();
        SVSRetry::setDelayScaleForTests(1.0);
        // The scene goes after the manager, whose groups were built on its track and pattern.
        m_scene.reset();
        RestFixture::TearDown();
    }

    SVSScene &makeScene(const QList<NoteSpec> &notes)
    {
        SceneOptions options;
        options.routeUrl = m_server.httpsUrl(kSynthesizePath).toString();
        options.notes = notes;
        // Assigning the new scene directly would build it while the old one still lived, and the
        // old one's clean-up would then fall on the new project.
        m_scene.reset(); // puts the project back first
        m_scene = std::make_unique<SVSScene>(options);
        return *m_scene;
    }

    // The manager with a group of the scene's pattern, its pieces built.
    SVSGroup *makeManagerWithGroup()
    {
        // Needs a scene from makeScene. The group is remembered so that TearDown can wait for its
        // pieces.
        m_manager = std::make_unique<SVSManager>();
        SVSGroup *group = m_manager->addGroup(m_scene->track(), m_scene->pattern());
        group->resetNotes();
        m_groups.append(group);
        return group;
    }

    // Chains then go straight to the AI server.
    void skipTokenAndMixSteps()
    {
        // Call it after the manager and the scene exist. With a token good for another hour and a
        // mix info already set, a chain has nothing to ask for before its synthesis request. The
        // expiry is in milliseconds, so 3600 seconds become 3600 * 1000.
        AIPermission permission;
        permission.token = QStringLiteral("ai-token");
        permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        m_manager->updateAIPermission(permission);
        m_scene->track()->singer().setMixinfo(QStringLiteral("mix-test"));
    }

    // The AI server answers 402 after a while (the first `times` requests).
    void holdSynthesis(int delayMs, int times = 0)
    {
        StandinRoute route;
        route.method = "POST";
        route.path = kSynthesizePath;
        route.headers = {{"Content-Type", "application/json"}};
        route.body = R"({"code":402,"error":"no credit"})";
        route.delayMs = delayMs;
        route.times = times;
        ASSERT_TRUE(m_server.addRoute(route)) << m_server.errorString().toStdString();
    }

    static int synthesizingCount(const SVSGroup *group)
    {
        int count = 0;
        for (const SVSPiece *piece : group->pieces())
            count += piece->isSynthesizing() ? 1 : 0;
        return count;
    }

    // Declared first and so destroyed last of these, after the manager and the scene that may
    // still use files in it.
    TempHome m_home;
    std::unique_ptr<SVSScene> m_scene;
    std::unique_ptr<SVSManager> m_manager;
    QList<QPointer<SVSGroup>> m_groups;
};

TEST_F(SVSManagerTest, WithoutGroupsNothingStarts)
{
    makeScene(notesEvery(3.0, 2));
    // The scene has notes, but the manager is given no group and so knows of no pieces. Starting
    // must then leave no trace, not even a status signal that would have to be taken back.
    m_manager = std::make_unique<SVSManager>();
    QSignalSpy status(m_manager.get(), &SVSManager::synthesisStatusChanged);

    EXPECT_FALSE(m_manager->isNeedSynthesis());
    m_manager->startSynthesis();
    EXPECT_FALSE(m_manager->isSynthesising());
    EXPECT_EQ(status.count(), 0);
    EXPECT_FALSE(m_manager->isNeedFetchParams(m_scene->pattern()));
}

// Dirty pieces about 0-2 s, 3-5 s and 6-8 s: the earliest under or after the playhead wins,
// the earliest of all once every piece lies before it.
TEST_F(SVSManagerTest, PicksTheEarliestPieceUnderOrAfterThePlayhead)
{
    makeScene(notesEvery(3.0, 3));
    SVSGroup *group = makeManagerWithGroup();
    const QList<SVSPiece *> pieces = group->pieces();
    ASSERT_EQ(pieces.size(), 3);
    // The pieces' borders are not fixed by the notes alone, so these checks make sure that the
    // playheads used below lie where the tables take them to be: 4.0 inside the second piece, 5.5
    // between the second and the third, 9.0 behind all.
    ASSERT_LE(pieces[1]->startTime(), 4.0);
    ASSERT_GE(pieces[1]->endTime(), 4.0);
    ASSERT_LT(pieces[1]->endTime(), 5.5);
    ASSERT_GT(pieces[2]->startTime(), 5.5);
    ASSERT_LT(pieces[2]->endTime(), 9.0);

    // At 4.0 s the second piece is under the playhead. At 5.5 s it has passed, so the third is
    // next. At 9.0 s nothing lies ahead and the choice goes back to the first.
    const struct
    {
        double playheadSec;
        int expected;
    } cases[] = {
        {4.0, 1}, {5.5, 2}, {9.0, 0},
        {pieces[1]->endTime(), 1}, // an end on the playhead is still ahead of it
    };
    for (const auto &c : cases) {
        RIRAudioEngine::instance()->setPlaybackPositionForTests(c.playheadSec);
        EXPECT_EQ(m_manager->findNextNeedSynthesisPiece(), pieces[c.expected])
            << "playhead " << c.playheadSec;
    }

    // A piece already in a request is not picked again.
    RIRAudioEngine::instance()->setPlaybackPositionForTests(4.0);
    // The mark alone takes the piece out of the choice. It is under the playhead but already in a
    // request, so the third piece comes next.
    pieces[1]->setSynthesizing(true);
    EXPECT_EQ(m_manager->findNextNeedSynthesisPiece(), pieces[2]);
    pieces[1]->setSynthesizing(false);

    // Only pieces reaching into the clip window count: one starting before it but ending
    // inside is a candidate, one ending before it is not, one starting after it neither.
    const struct
    {
        double clipStartSec;
        double clipEndSec;
        double playheadSec;
        int expected;
    } clipped[] = {
        {4.0, 7.0, 9.0, 1},
        {4.0, 7.0, 5.5, 2},
        {0.0, 5.5, 5.5, 0},
        {0.0, 5.5, 4.0, 1},
    };
    for (const auto &c : clipped) {
        m_scene->pattern()->setClipPos(ticksOf(c.clipStartSec));
        m_scene->pattern()->setClipDur(ticksOf(c.clipEndSec - c.clipStartSec));
        RIRAudioEngine::instance()->setPlaybackPositionForTests(c.playheadSec);
        EXPECT_EQ(m_manager->findNextNeedSynthesisPiece(), pieces[c.expected])
            << "clip " << c.clipStartSec << ".." << c.clipEndSec << ", playhead " << c.playheadSec;
    }
    // The clip covers the whole pattern again, so the missing choice below can come only from the
    // disabled pattern.
    m_scene->pattern()->setClipPos(0);
    m_scene->pattern()->setClipDur(m_scene->pattern()->dur());

    // A disabled pattern is never picked.
    m_scene->pattern()->setEnabled(false);
    EXPECT_EQ(m_manager->findNextNeedSynthesisPiece(), nullptr);
    EXPECT_FALSE(m_manager->isNeedFetchParams(m_scene->pattern()));
    m_scene->pattern()->setEnabled(true);
}

TEST_F(SVSManagerTest, PlaybackWaitsInsideDirtyPiecesOnlyWhileARunIsActive)
{
    makeScene(notesEvery(3.0, 2));
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 2);
    skipTokenAndMixSteps();
    // Keeps the first chain waiting for 1.5 s, so the run is still active while the playhead is
    // moved about.
    holdSynthesis(1500);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    engine->setPlaybackPositionForTests(1.0);
    EXPECT_FALSE(m_manager->needPause()) << "no run yet";

    // Starting playback starts the run and holds the transport in the first piece.
    engine->setPlayingForTests(true);
    ASSERT_TRUE(m_manager->isSynthesising());
    EXPECT_TRUE(m_manager->needPause());
    EXPECT_TRUE(engine->isInterrupting());

    // A piece's start belongs to it, so playback is held right there. Between pieces and behind
    // the last one there is nothing to wait for, even though the run goes on.
    const struct
    {
        double playheadSec;
        bool pause;
    } cases[] = {
        {2.5, false}, // between the pieces
        {group->pieces()[1]->startTime(), true},
        {9.0, false},
    };
    // Moving the position is enough: the engine's hold has to follow needPause without another
    // call.
    for (const auto &c : cases) {
        engine->setPlaybackPositionForTests(c.playheadSec);
        EXPECT_EQ(m_manager->needPause(), c.pause) << "playhead " << c.playheadSec;
        EXPECT_EQ(engine->isInterrupting(), c.pause) << "playhead " << c.playheadSec;
    }

    engine->setPlaybackPositionForTests(1.0);
    ASSERT_TRUE(engine->isInterrupting());
    // Sent by hand, as an edit's change would be. Outside a run the same signal stops playback, as
    // a later test shows.
    Q_EMIT m_manager->dirtyTypeChanged(m_scene->pattern());
    EXPECT_TRUE(engine->isPlaying()) << "during a run dirty pieces hold playback instead";
    m_manager->stopSynthesis();
    EXPECT_FALSE(m_manager->needPause());
    EXPECT_FALSE(engine->isInterrupting()) << "stopping the run lets playback go on";
}

// A run without playback (an export's) may set the hold while the transport is stopped;
// starting playback then reports the hold's change, and only a change.
TEST_F(SVSManagerTest, StartingPlaybackReportsEachChangeOfTheHold)
{
    makeScene(notesEvery(3.0, 2));
    makeManagerWithGroup();
    skipTokenAndMixSteps();
    holdSynthesis(1500);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    QSignalSpy held(engine, &RIRAudioEngine::isInterruptingChanged);

    engine->setPlaybackPositionForTests(1.0);
    m_manager->startSynthesis();
    ASSERT_TRUE(engine->isInterrupting());
    engine->setPlaybackPositionForTests(2.5); // between the pieces
    engine->setPlayingForTests(true);
    EXPECT_FALSE(engine->isInterrupting());

    ASSERT_TRUE(engine->setPlayingForTests(false));
    engine->setPlaybackPositionForTests(1.0);
    SVSManager::tryWakePlay();
    ASSERT_TRUE(engine->isInterrupting());
    engine->setPlayingForTests(true);
    EXPECT_TRUE(engine->isInterrupting());

    // One entry for each change: true from the run's start at 1.0 s, false once playback is at 2.5
    // s, true from tryWakePlay back at 1.0 s. The last start of playback finds the hold already
    // set and adds nothing.
    QList<bool> reports;
    for (const QList<QVariant> &report : held)
        reports.append(report.first().toBool());
    EXPECT_EQ(reports, (QList<bool> {true, false, true}));
}

TEST_F(SVSManagerTest, TransportStopsWhenPiecesAreRebuiltOrDirtyOutsideARun)
{
    makeScene(notesEvery(3.0, 2));
    m_manager = std::make_unique<SVSManager>();
    RIRAudioEngine *engine = RIRAudioEngine::instance();

    // Starting playback would normally start a run. Without a group it does not, and that lets the
    // next steps test the stop outside a run.
    ASSERT_TRUE(engine->setPlayingForTests(true)); // no group: no run
    EXPECT_FALSE(m_manager->isSynthesising());
    SVSGroup *group = m_manager->addGroup(m_scene->track(), m_scene->pattern());
    m_groups.append(group);
    group->resetNotes();
    EXPECT_FALSE(engine->isPlaying()) << "rebuilt pieces stop playback";

    // Without the group, playback can start again and bring no run with it, so the dirty signal
    // below meets a playing transport and an idle manager.
    m_manager->removeGroup(m_scene->pattern());
    ASSERT_TRUE(engine->setPlayingForTests(true));
    Q_EMIT m_manager->dirtyTypeChanged(m_scene->pattern());
    EXPECT_FALSE(engine->isPlaying()) << "a dirty change outside a run stops playback";
}

TEST_F(SVSManagerTest, SevenPiecesNeedingParametersGoAsFiveThenTwo)
{
    makeScene(notesEvery(3.0, 7));
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 7);
    skipTokenAndMixSteps();
    QSignalSpy status(m_manager.get(), &SVSManager::synthesisStatusChanged);

    EXPECT_TRUE(m_manager->isNeedFetchParams(m_scene->pattern()));
    // The first batch is marked before the call returns, so the count can be checked at once: five
    // of the seven pieces are taken and two wait for the second request.
    m_manager->startFetchParams(m_scene->pattern());
    EXPECT_TRUE(m_manager->isFetchingParams());
    EXPECT_EQ(synthesizingCount(group), 5);
    // One run at a time, whatever the group.
    m_manager->startFetchParams(group);
    EXPECT_EQ(synthesizingCount(group), 5);

    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isFetchingParams(); }, 20000));
    const QList<StandinRequest> requests = requestsFor(kSynthesizePath);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(filePartCount(requests[0].body), 5);
    EXPECT_EQ(filePartCount(requests[1].body), 2);
    // Listeners see one run however many requests it takes, so the change from the first batch to
    // the second sends no signal.
    EXPECT_EQ(status.count(), 2) << "one start, one stop";
    for (const SVSPiece *piece : group->pieces()) {
        // Each piece got its parameters from one of the two requests, 5 + 2 = 7, and none was left
        // out or refused.
        EXPECT_FALSE(piece->isNeedFetchParams());
        EXPECT_FALSE(piece->hasError()) << piece->error().toStdString();
    }
}

// Stopping leaves the running chain alone; starting again before it ends adds no second
// chain: the running one's end carries the run on.
TEST_F(SVSManagerTest, StopAndStartWhileAChainRunsKeepsOneChain)
{
    makeScene(notesEvery(3.0, 2));
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 2);
    skipTokenAndMixSteps();
    holdSynthesis(800, 1); // the first piece is refused, the second synthesised
    // Takes the audio in place of the real model, so that the second piece can become clean.
    FakeSingSegmentBackend backend;
    const QPointer<SVSPiece> first = group->pieces()[0];
    const QPointer<SVSPiece> second = group->pieces()[1];
    QSignalSpy status(m_manager.get(), &SVSManager::synthesisStatusChanged);

    LogCapture log;
    m_manager->startSynthesis();
    ASSERT_TRUE(first->isSynthesizing());
    // No studio window exists in this process, so the loading alert cannot be shown. The run
    // writes this line and goes on without it.
    EXPECT_TRUE(log.contains(
        QStringLiteral("show composeLoading toast err! mainStudioWidget is null ptr")));
    m_manager->stopSynthesis();
    EXPECT_FALSE(m_manager->isSynthesising());
    EXPECT_TRUE(first->isSynthesizing()) << "a running chain is not cancelled";

    m_manager->startSynthesis();
    EXPECT_TRUE(m_manager->isSynthesising());
    // Still one piece in work: the restart found the first chain out and did not take the second
    // piece beside it.
    EXPECT_EQ(synthesizingCount(group), 1);
    EXPECT_FALSE(second->isSynthesizing());
    // Start, stop and start again are three changes; the run's own end below makes the fourth.
    EXPECT_EQ(status.count(), 3);

    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 20000));
    EXPECT_EQ(requestsFor(kSynthesizePath).size(), 2);
    EXPECT_TRUE(first->hasError()) << "the refusal stays on its piece";
    EXPECT_EQ(second->dirtyType(), SVSDirty::Clean);
    EXPECT_EQ(status.count(), 4);
}

// A piece in a parameter request is not sent twice, yet the run waits for it and sings it
// once the parameters are in.
TEST_F(SVSManagerTest, ARunWaitsForAPieceInAParameterRequest)
{
    makeScene({noteAt(0.5, 1.0)});
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 1);
    skipTokenAndMixSteps();
    FakeSingSegmentBackend backend;
    const QPointer<SVSPiece> piece = group->pieces().first();

    m_manager->startFetchParams(m_scene->pattern());
    ASSERT_TRUE(piece->isSynthesizing());
    // Two questions with different answers: no piece can be picked now, since the only one is in a
    // request, yet there is still something to sing. A run that asked only the first would end at
    // once.
    EXPECT_EQ(m_manager->findNextNeedSynthesisPiece(), nullptr);
    EXPECT_TRUE(m_manager->isNeedSynthesis());
    m_manager->startSynthesis();
    // Active although it has no chain of its own yet; the end of the parameter request has to set
    // it going.
    EXPECT_TRUE(m_manager->isSynthesising());

    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 15000));
    EXPECT_FALSE(m_manager->isFetchingParams());
    const QList<StandinRequest> requests = requestsFor(kSynthesizePath);
    ASSERT_EQ(requests.size(), 2) << "parameters first, then the synthesis";
    // The order matters: the first post fetches the parameters and the second makes the audio.
    // Both go to the same path, so the form field is what tells them apart.
    EXPECT_EQ(formField(requests[0].body, "pipeline_business"), "1");
    EXPECT_EQ(formField(requests[1].body, "pipeline_business"), "2");
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);
}

TEST_F(SVSManagerTest, RemovingTheGroupMidRunEndsItsChainsQuietly)
{
    makeScene(notesEvery(3.0, 2));
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 2);
    skipTokenAndMixSteps();
    // Both requests stay out for three seconds, so the group is removed while each piece is held
    // by a chain of another kind.
    holdSynthesis(3000);
    const QPointer<SVSPiece> first = group->pieces()[0];
    const QPointer<SVSPiece> second = group->pieces()[1];

    // Playback starts the run and waits in the first piece.
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // The order decides who takes what: playback at 1.0 s starts the run on the first piece, and
    // the parameter run started after it is left with the second.
    engine->setPlaybackPositionForTests(1.0);
    engine->setPlayingForTests(true);
    ASSERT_TRUE(engine->isInterrupting());
    m_manager->startFetchParams(m_scene->pattern()); // takes the piece not yet in a request
    ASSERT_TRUE(first && first->isSynthesizing());
    ASSERT_TRUE(second && second->isSynthesizing());
    ASSERT_TRUE(m_manager->isFetchingParams());
    // Both requests must have reached the server, or the removal would be tested at an earlier
    // stage of the chains.
    ASSERT_TRUE(qovtest::waitUntil([&] { return requestsFor(kSynthesizePath).size() == 2; }));

    // Captured from here on, so only messages caused by the removal count.
    LogCapture log;
    m_manager->removeGroup(m_scene->pattern());
    EXPECT_EQ(m_manager->getGroup(m_scene->pattern()), nullptr);
    EXPECT_FALSE(m_manager->isFetchingParams()) << "the parameter run on the group stops";
    EXPECT_FALSE(engine->isInterrupting()) << "nothing left to wait for";

    // Each piece goes once its chain has let go; the synthesis run finds nothing more.
    EXPECT_TRUE(qovtest::waitUntil([&] { return !first && !second; }, 10000));
    EXPECT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }));
    EXPECT_FALSE(log.contains(QStringLiteral("Synthesis failed")));
}

// A piece edited while its chain runs ends that chain quietly, in the token stage as in
// the request; the run picks it again and sings the edit.
TEST_F(SVSManagerTest, AnEditDuringAChainEndsItQuietlyAndTheRunGoesOn)
{
    // In the token stage the edit comes before anything was posted for synthesis, so one request
    // is made in all. In the request stage the abandoned post counts as well, which makes two.
    const struct
    {
        const char *stage;
        bool tokenStage;
        int synthesisRequests;
    } cases[] = {{"token", true, 1}, {"request", false, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        // Each round starts with an empty request log and without the route of the round before;
        // otherwise the wait for the first request would end at once.
        ASSERT_TRUE(m_server.clearRoutes());
        ASSERT_TRUE(m_server.clearRequests());
        makeScene({noteAt(0.5, 1.0)});
        SVSGroup *group = makeManagerWithGroup();
        ASSERT_EQ(group->pieces().size(), 1);
        FakeSingSegmentBackend backend;
        StandinRoute held;
        held.times = 1;
        held.delayMs = 1500; // room for the edit, also on a busy machine
        held.headers = {{"Content-Type", "application/json"}};
        if (c.tokenStage) {
            // Only the mix info is given. Without a token the chain has to ask for one, and that
            // is the request held here.
            m_scene->track()->singer().setMixinfo(QStringLiteral("mix-test"));
            held.path = QStringLiteral("/api/vx/ai/token/vx");
            held.body
                = R"({"code":200,"data":{"vx":{"token":"tok","expire":"2099-01-01T00:00:00"}}})";
        } else {
            skipTokenAndMixSteps();
            held.method = "POST";
            held.path = kSynthesizePath;
            held.body = R"({"code":402,"error":"too late"})";
        }
        ASSERT_TRUE(m_server.addRoute(held));
        const std::shared_ptr<SingNote> note = m_scene->pattern()->notes().first();
        LogCapture log;

        m_manager->startSynthesis();
        // One logged request means the chain has reached the stage under test, since all that came
        // before it was skipped.
        ASSERT_TRUE(qovtest::waitUntil([&] { return !m_server.requests().isEmpty(); }));
        group->setDirty(note);

        ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 15000));
        EXPECT_FALSE(log.contains(QStringLiteral("Synthesis failed")));
        EXPECT_EQ(requestsFor(kSynthesizePath).size(), c.synthesisRequests);
        EXPECT_EQ(group->pieces().first()->dirtyType(), SVSDirty::Clean);
        // The held answer in the request stage is a refusal. If the abandoned chain still applied
        // it, its error would stand on the piece.
        EXPECT_FALSE(group->pieces().first()->hasError());
        // The manager must go before the next round's makeScene destroys the track and pattern
        // that its group was built on.
        m_manager.reset();
        m_groups.clear();
    }
}

// A failure other than a refusal ends the run and says why.
TEST_F(SVSManagerTest, AFailedTokenRequestEndsTheRunWithAToast)
{
    makeScene(notesEvery(3.0, 2));
    SVSGroup *group = makeManagerWithGroup();
    // The failure comes as a code in the body. Both pieces need the same token, so nothing is
    // posted for synthesis and the second piece is not tried.
    answer(kTokenPath, R"({"code":500,"error":"router down"})");
    QSignalSpy status(m_manager.get(), &SVSManager::synthesisStatusChanged);

    m_manager->startSynthesis();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 15000));
    EXPECT_EQ(status.count(), 2);
    EXPECT_EQ(requestsFor(kSynthesizePath).size(), 0);
    EXPECT_EQ(synthesizingCount(group), 0);
    // Exactly one toast for the run, not one for each piece. It may be shown a little after the
    // run ends, hence the wait.
    EXPECT_TRUE(qovtest::waitUntil([&] {
        return toastTexts().filter(QStringLiteral("合成失败：")).size() == 1;
    })) << toastTexts().join('|').toStdString();
    for (const SVSPiece *piece : group->pieces())
        EXPECT_TRUE(piece->isNeedSynthesis()) << "a failed piece stays dirty";
}

// The alerts over the studio window; their cancel buttons end the runs. In a process of
// its own: the studio window lives until the process ends.
TEST_F(SVSManagerTest, CancellingAnAlertEndsItsRun)
{
    const qovtest::ChildRun child
        = qovtest::runTestInChild(QStringLiteral("SVSManagerTest.DISABLED_AlertsOverTheStudio"),
            QProcessEnvironment::systemEnvironment(), 60000, true);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.standardOutput.toStdString();
    // An exit code of 0 is not enough: a filter that matches no test also ends without a failure.
    // The text proves that the one test ran and passed.
    EXPECT_TRUE(child.standardOutput.contains("[  PASSED  ] 1 test"))
        << child.standardOutput.toStdString();
}

// The prefix keeps this test out of ordinary runs; CancellingAnAlertEndsItsRun starts it by name
// in a child process.
TEST_F(SVSManagerTest, DISABLED_AlertsOverTheStudio)
{
    CreateManager::instance()->constructMainStudioWidget();
    MainStudioWidget *studio = CreateManager::instance()->getMainStudioWidget();
    ASSERT_NE(studio, nullptr);
    makeScene(notesEvery(3.0, 2));
    makeManagerWithGroup();
    skipTokenAndMixSteps();
    holdSynthesis(3000);
    AiPluginTaskUIManager *alerts = AiPluginTaskUIManager::instance();
    QSignalSpy composeCancelled(alerts, &AiPluginTaskUIManager::aiComposeAlertWidgetDidCancel);
    QSignalSpy paramsCancelled(alerts, &AiPluginTaskUIManager::aiParamsAlertWidgetDidCancel);

    // Two runs side by side: the synthesis takes the first piece, the parameter run the second,
    // and each shows an alert of its own.
    m_manager->startSynthesis();
    m_manager->startFetchParams(m_scene->pattern());
    // Guarded pointers, because the alerts delete themselves and the tests below wait for exactly
    // that.
    QPointer<QWidget> compose = alerts->aiComposeAlertWidget();
    QPointer<QWidget> params = alerts->aiParamsAlertWidget();
    ASSERT_TRUE(compose && params);
    EXPECT_EQ(compose->parentWidget(), studio);
    // Over the pattern editor, where the parameters are loaded, apart from the studio's stack.
    EXPECT_EQ(params->parentWidget(), studio->getStudioEditPage(StudioEditWidget::Bottom));
    EXPECT_EQ(compose->findChild<QLabel *>()->text(), QStringLiteral("AI渲染中..."));
    EXPECT_EQ(params->findChild<QLabel *>()->text(), QStringLiteral("参数加载中..."));
    // Kept to show later that the alert does not move when the other one goes; the two stand on
    // different parents.
    const int paramsY = params->y();

    auto *cancel = compose->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消渲染"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The alert goes only once the event loop runs, so its end is waited for. By then the run has
    // stopped, while the parameter run goes on untouched.
    ASSERT_TRUE(qovtest::waitUntil([&] { return compose.isNull(); }));
    EXPECT_EQ(composeCancelled.count(), 1);
    EXPECT_FALSE(m_manager->isSynthesising());
    EXPECT_TRUE(m_manager->isFetchingParams());
    EXPECT_EQ(params->y(), paramsY) << "the compose alert's going moves no other page's alert";

    QTest::mouseClick(params->findChild<QPushButton *>(), Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitUntil([&] { return params.isNull(); }));
    EXPECT_EQ(paramsCancelled.count(), 1);
    EXPECT_FALSE(m_manager->isFetchingParams());

    // A click ends the run of its own alert, never that of a later alert: here the run
    // stops and a new one starts before the event loop comes round again.
    m_manager->startSynthesis();
    const QPointer<QWidget> clicked = alerts->aiComposeAlertWidget();
    ASSERT_TRUE(clicked);
    QTest::mouseClick(clicked->findChild<QPushButton *>(), Qt::LeftButton);
    m_manager->stopSynthesis();
    m_manager->startSynthesis();
    const QPointer<QWidget> later = alerts->aiComposeAlertWidget();
    ASSERT_TRUE(qovtest::waitUntil([&] { return clicked.isNull(); }));
    // The second click is counted although its run had already been stopped by hand. What must not
    // happen is that the count reaches the run started after it.
    EXPECT_EQ(composeCancelled.count(), 2);
    EXPECT_TRUE(m_manager->isSynthesising());
    EXPECT_TRUE(later);
    EXPECT_EQ(alerts->aiComposeAlertWidget(), later.data());
}

TEST_F(SVSManagerTest, TokenIsReusedUntilFiveMinutesBeforeItsExpiry)
{
    makeScene({});
    m_manager = std::make_unique<SVSManager>();
    // Near the real time: the sign-in's own expiry reads the same clock.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The answer carries whole seconds, so the milliseconds are cut off here as well: 13:00:00.250
    // becomes 13:00:00.000. Otherwise the expected time would differ from the parsed one by that
    // fraction.
    const QDateTime serverExpiry = now.addSecs(3600).addMSecs(-now.time().msec());
    answer(kTokenPath,
        QStringLiteral(R"({"code":200,"data":{"vx":{"token":"tok-1","expire":"%1"}}})")
            .arg(serverExpiry.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")))
            .toUtf8());
    // The manager keeps the time until which the token may be used, not the server's expiry: five
    // minutes, or 300000 ms, are taken off when it is stored.
    const qint64 usableUntil = serverExpiry.toMSecsSinceEpoch() - 5 * 60 * 1000;

    // Runs one check to its end. Success is reported as an empty text, so the result starts as
    // "unset" to tell an answer from none.
    const auto check = [this] {
        auto *task = new SVSCheckPermissionTask(m_manager.get());
        task->setAutoDelete(true);
        QString result = QStringLiteral("unset");
        task->connectFinished(m_manager.get(), [&result](const QString &text) { result = text; });
        task->handle();
        EXPECT_TRUE(qovtest::waitUntil([&] { return result != QLatin1String("unset"); }, 15000));
        return result;
    };
    // The counts add up over the rows. One millisecond before the limit the first token is still
    // used; at the limit itself a second one is fetched, so the limit no longer belongs to the
    // usable time.
    const struct
    {
        qint64 nowMs;
        int tokenRequests;
    } cases[] = {
        {now.toMSecsSinceEpoch(), 1},
        {now.toMSecsSinceEpoch() + 1000, 1},
        {usableUntil - 1, 1},
        {usableUntil, 2},
    };
    for (const auto &c : cases) {
        // The clock is pinned instead of waited for. The rows go forward in time, as each one
        // builds on the token left by the row before.
        UtcClock::pin(QDateTime::fromMSecsSinceEpoch(c.nowMs, QTimeZone::utc()));
        EXPECT_EQ(check(), QString());
        EXPECT_EQ(requestsFor(kTokenPath).size(), c.tokenRequests) << "now " << c.nowMs;
        EXPECT_EQ(m_manager->aiPermission().token, QStringLiteral("tok-1"));
        EXPECT_EQ(m_manager->aiPermission().expire, usableUntil);
    }
}

// Account A sings, signs out, account B signs in on the same run: B's piece is sung under
// an AI token fetched with B's login, never under A's.
TEST_F(SVSManagerTest, TheNextAccountSingsUnderAFreshTokenNeverThePreviousOnes)
{
    makeScene({noteAt(0.5, 1.0)});
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 1);
    // Skips the mix step only; the token is left out on purpose, so that each account's run has to
    // fetch one.
    m_scene->track()->singer().setMixinfo(QStringLiteral("mix-test"));
    FakeSingSegmentBackend backend;
    const QByteArray loginA = LoginPlugin::instance()->getToken().toUtf8();

    m_manager->startSynthesis();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 20000));
    ASSERT_EQ(requestsFor(kSynthesizePath).size(), 1);
    // Read from the posted form, so the test compares what was really sent and not what the
    // manager says it holds.
    const QByteArray aiTokenA = formField(requestsFor(kSynthesizePath).at(0).body, "qov_token");
    ASSERT_FALSE(aiTokenA.isEmpty());

    // The sign-out forgets the singers; B's sign-in brings the same routes back.
    const auto routers = SingerSeed::routers;
    LoginPlugin::instance()->logout();
    EXPECT_FALSE(m_manager->aiPermission().isValid()) << "the token went with its login";
    const QByteArray loginB = signIn(8, 3600);
    ASSERT_NE(loginB, loginA);
    SingerSeed::routers = routers;
    // A's run left the piece clean, and without this there would be nothing for B to sing.
    group->setAllDirty();
    m_manager->startSynthesis();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 20000));

    const QList<StandinRequest> tokenRequests = requestsFor(kTokenPath);
    ASSERT_EQ(tokenRequests.size(), 2) << "B's run fetches a token of its own";
    // The token request carries the login in its header, and this is what ties each AI token to an
    // account.
    EXPECT_EQ(tokenRequests.at(0).header("token"), loginA);
    EXPECT_EQ(tokenRequests.at(1).header("token"), loginB);
    const QList<StandinRequest> sung = requestsFor(kSynthesizePath);
    ASSERT_EQ(sung.size(), 2);
    const QByteArray aiTokenB = formField(sung.at(1).body, "qov_token");
    EXPECT_NE(aiTokenB, aiTokenA);
    EXPECT_EQ(aiTokenB, m_manager->aiPermission().token.toUtf8());
    EXPECT_EQ(group->pieces().first()->dirtyType(), SVSDirty::Clean);
}

// A token asked for under A that arrives after the login changed is A's: it is not kept, and
// the next check fetches one with the login of now.
TEST_F(SVSManagerTest, ATokenArrivingAfterTheLoginChangedIsDropped)
{
    makeScene({});
    m_manager = std::make_unique<SVSManager>();
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(3600);
    StandinRoute slow;
    slow.path = kTokenPath;
    slow.headers = {{"Content-Type", "application/json"}};
    slow.body = QStringLiteral(R"({"code":200,"data":{"vx":{"token":"tok-of-a","expire":"%1"}}})")
                    .arg(expiry.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")))
                    .toUtf8();
    slow.delayMs = 1500;
    slow.times = 1;
    ASSERT_TRUE(m_server.addRoute(slow)) << m_server.errorString().toStdString();

    // The task writes its result through the pointer when it ends, so each string has to outlive
    // its task; the test waits for both.
    const auto startCheck = [this](QString *result) {
        auto *task = new SVSCheckPermissionTask(m_manager.get());
        task->setAutoDelete(true);
        task->connectFinished(m_manager.get(), [result](const QString &text) { *result = text; });
        task->handle();
    };
    QString first = QStringLiteral("unset");
    startCheck(&first);
    // The request must have gone out with A's login before the accounts change, or the token would
    // simply be asked for under B.
    ASSERT_TRUE(qovtest::waitUntil([&] { return requestsFor(kTokenPath).size() == 1; }, 15000));
    // Asked under A; A signs out and B signs in before the answer.
    LoginPlugin::instance()->logout();
    const QByteArray loginB = signIn(8, 3600);
    ASSERT_TRUE(qovtest::waitUntil([&] { return first != QLatin1String("unset"); }, 15000));
    // The first check has ended by now, so the late answer has been dealt with. Checked any
    // earlier, the token would be empty in any case.
    EXPECT_TRUE(m_manager->aiPermission().token.isEmpty()) << "A's token was kept";

    QString second = QStringLiteral("unset");
    startCheck(&second);
    ASSERT_TRUE(qovtest::waitUntil([&] { return second != QLatin1String("unset"); }, 15000));
    EXPECT_EQ(second, QString());
    const QList<StandinRequest> tokenRequests = requestsFor(kTokenPath);
    ASSERT_EQ(tokenRequests.size(), 2);
    EXPECT_EQ(tokenRequests.at(1).header("token"), loginB);
    EXPECT_TRUE(m_manager->aiPermission().isValid());
    EXPECT_NE(m_manager->aiPermission().token, QStringLiteral("tok-of-a"));
}

// Without a sign-out between: a renewal of the login or a new copy of the profile is still
// the same account and keeps the token; another account's sign-in drops it.
TEST_F(SVSManagerTest, OnlyAnotherAccountsSignInDropsTheToken)
{
    makeScene({});
    m_manager = std::make_unique<SVSManager>();
    // Sets the login and then a new profile object with the same uid. The manager has to compare
    // accounts, not objects, to see that a new copy changes nothing.
    const auto signInUser = [this](int uid) {
        signIn(uid, 3600);
        auto *user = new UserDataModel;
        user->setUid(uid);
        UserPlugin::instance()->setUserDataModel(user);
    };
    signInUser(7);
    // The order matters: the last row leaves account 8 signed in, after which a sign-in as 7 would
    // itself be a change of account.
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool kept;
    } cases[] = {
        {"a renewal", [this] { signIn(7, 3600); }, true},
        {"the profile fetched again", [&] { signInUser(7); }, true},
        {"another account", [&] { signInUser(8); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh token for each row, so a row does not depend on whether the one before kept its
        // own.
        AIPermission permission;
        permission.token = QStringLiteral("ai-token");
        permission.expire = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        m_manager->updateAIPermission(permission);
        c.change();
        EXPECT_EQ(m_manager->aiPermission().isValid(), c.kept);
    }
    // The profile is shared by the process and would otherwise reach the next test.
    UserPlugin::instance()->setUserDataModel(nullptr);
}

TEST_F(SVSManagerTest, SafeFileNames)
{
    // Slashes, backslashes and control characters each become one underscore, so the length stays
    // the same. A name made up of dots alone would mean a folder and is replaced as a whole, ".."
    // giving "__", while "../up" keeps its dots once the slash is gone. Other letters pass
    // unchanged.
    const struct
    {
        const char *name;
        const char *safe;
    } cases[] = {
        {"Verse", "Verse"},
        {"a/b\\c", "a_b_c"},
        {"../up", ".._up"},
        {".", "_"},
        {"..", "__"},
        {"tab\there\nnl", "tab_here_nl"},
        {"歌/词", "歌_词"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SVSManager::safeFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.safe))
            << c.name;
}

// Names become one file below the project's export folder; an existing file is never
// replaced: the new one gets "-2".
TEST_F(SVSManagerTest, ExportsStayInTheExportFolderAndReplaceNothing)
{
    makeScene({});
    m_manager = std::make_unique<SVSManager>();
    RIRProjectIO::instance()->setProjectPathForTesting(QStringLiteral("/projects/Demo.qov"));
    // The folder is named after the project file without its extension, so Demo.qov gives Demo.
    const QString folder = QDir(FileManager::getDefaultExportFolderPath()).filePath("Demo");
    QDir().mkpath(folder);

    // The same stamp for this second and the next, in case the write crosses into it.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Both stamps the export can get are taken in advance, so it meets an existing file even if
    // the second turns over between here and the write.
    for (const QDateTime &at : {now, now.addSecs(1)}) {
        const QString stem = QStringLiteral("a_b") + at.toString("[yyyy-MM-dd][hh-mm-ss]");
        QFile existing(QDir(folder).filePath(stem + ".qovs"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
        existing.close();
        taken.append(stem);
    }

    EXPECT_TRUE(m_manager->writeAndShow("{}", QStringLiteral("a/b"), QStringLiteral(".qovs")));

    for (const QString &stem : taken) {
        QFile existing(QDir(folder).filePath(stem + ".qovs"));
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("keep"));
    }
    // Exactly one of the two stems may have a "-2" file, the one for the second in which the
    // export ran.
    QStringList written;
    for (const QString &stem : taken) {
        if (QFileInfo::exists(QDir(folder).filePath(stem + "-2.qovs")))
            written.append(stem);
    }
    ASSERT_EQ(written.size(), 1);
    QFile file(QDir(folder).filePath(written.first() + "-2.qovs"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{}"));
    // Neither the group nor others may read an exported file, whatever the defaults of the system
    // are.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Demo must be the only entry: the slash in "a/b" has made no folder and put no file beside
    // it.
    EXPECT_EQ(QDir(FileManager::getDefaultExportFolderPath())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList {"Demo"});
}

TEST_F(SVSManagerTest, ExportsWithoutAProjectFileGoToTheUnnamedFolder)
{
    makeScene(notesEvery(3.0, 2));
    SVSGroup *group = makeManagerWithGroup();
    ASSERT_EQ(group->pieces().size(), 2);
    m_scene->pattern()->setName(QStringLiteral("Verse"));
    // Without a project file there is no name to take, so a fixed folder name stands in.
    const QDir folder(QDir(FileManager::getDefaultExportFolderPath()).filePath("未命名工程"));

    // Between the pieces there is nothing to write.
    EXPECT_FALSE(m_manager->exportQOVS(m_scene->pattern(), 2.5));
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());

    // A QOVS export writes the one piece at the given time, here the first, which lies around 1.0
    // s. A QOVL export takes no time and writes all pieces of the pattern into one list.
    EXPECT_TRUE(m_manager->exportQOVS(m_scene->pattern(), 1.0));
    EXPECT_TRUE(m_manager->exportQOVL(m_scene->pattern()));
    // "Verse[yyyy-MM-dd][hh-mm-ss]" and the extension.
    const QRegularExpression stamped(
        QStringLiteral(R"(^Verse\[\d{4}-\d{2}-\d{2}\]\[\d{2}-\d{2}-\d{2}\]\.qov[sl]$)"));
    const QStringList files = folder.entryList(QDir::Files);
    // The two files may carry the same stamp and still need no "-2", since their extensions
    // differ.
    EXPECT_EQ(files.filter(stamped).size(), 2) << files.join(' ').toStdString();
    const QStringList qovs = files.filter(QStringLiteral(".qovs"));
    const QStringList qovl = files.filter(QStringLiteral(".qovl"));
    ASSERT_EQ(qovs.size(), 1);
    ASSERT_EQ(qovl.size(), 1);
    QFile list(folder.filePath(qovl.first()));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QJsonDocument documents = QJsonDocument::fromJson(list.readAll());
    ASSERT_TRUE(documents.isArray());
    // One document for each piece of the pattern, two in all.
    EXPECT_EQ(documents.array().size(), 2);
}

} // namespace
