// An edit goes all the way against the stand-in: token, voice-mix info, one synthesis
// request, verified downloads, parameters into the pattern, audio to the audio model.
#include <QFuture>
#include <QPointer>
#include <QSignalSpy>

#include <QOVAudioSDK/AudioTool.h>

#include <memory>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/QOVNetworkEngine/RestFixture.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "SVSTestSupport.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using namespace SVSTestSupport;
using RIRAudioGraphModelUtils::SegmentIdentifier;

constexpr qint64 kSegmentId = 4242;

// What the replaced backend was given. startSec begins at -1, so the check for at least 0 fails if
// the hand-over never happens.
struct HandOver
{
    QString path;
    double startSec = -1;
    double fileDurationSec = 0; // measured when handed over
    int calls = 0;
};

// Puts a fake segment backend into the audio model singleton, so a run ends in m_handOver instead
// of real audio. Singletons outlive the test, hence TearDown restores what SetUp changed.
class SVSEndToEndTest : public RestFixture
{
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        if (HasFatalFailure())
            return;
        signIn(7, 3600);
        RIRAudioGraphModel::SingSegmentBackend backend;
        // The lambda captures the fixture, so this backend must be out of the model before the
        // fixture goes away.
        backend.setSegment = [this](const std::shared_ptr<SingPattern> &, const QString &path,
                                 double startSec, std::optional<double>) {
            ++m_handOver.calls;
            m_handOver.path = path;
            m_handOver.startSec = startSec;
            // Measured during the call, so the file only has to exist at the moment of the
            // hand-over, not until the checks at the end.
            m_handOver.fileDurationSec = qov::AudioTool::getAudioFileDuration(path.toStdString());
            return QtFuture::makeReadyFuture(SegmentIdentifier(kSegmentId));
        };
        backend.removeSegment = [](const SegmentIdentifier &) { return true; };
        backend.registerAutomation
            = [](const SegmentIdentifier &,
                  const RIRAudioGraphModelUtils::SegmentAutomationPointMap &) {};
        // The setter hands back the backend it replaces, which TearDown needs.
        m_previousBackend = RIRAudioGraphModel::instance()->setSingSegmentBackend(backend);
    }

    void TearDown() override
    {
        RIRAudioEngine::instance()->setPlayingForTests(false);
        RIRAudioEngine::instance()->setPlaybackPositionForTests(0);
        // Null when SetUp or the test stopped early. The manager is cleared while the fake backend
        // is still in place, so a segment removal this may cause does not reach the real one.
        if (m_manager) {
            m_manager->clear();
            m_manager.reset();
        }
        RIRAudioGraphModel::instance()->setSingSegmentBackend(m_previousBackend);
        // Goes after the manager, whose group was made from this scene's track and pattern.
        m_scene.reset();
        RestFixture::TearDown();
    }

    TempHome m_home;
    std::unique_ptr<SVSScene> m_scene;
    std::unique_ptr<SVSManager> m_manager;
    RIRAudioGraphModel::SingSegmentBackend m_previousBackend;
    HandOver m_handOver;
};

// Default curves of the pattern over the piece, sampled.
QList<float> defaultCurves(const SingPattern &pattern, double fromSec, double toSec)
{
    // Samples every 0.05 s from fromSec up to but not including toSec. Joining the four curves
    // lets one comparison notice a change in any of them; a span of 1 s gives about 20 times and
    // so about 80 values.
    QList<float> times;
    for (double t = fromSec; t < toSec; t += 0.05)
        times.append(float(t));
    return pattern.getDefaultEnergy(times) + pattern.getDefaultTension(times)
        + pattern.getDefaultBreathiness(times) + pattern.getDefaultFalsetto(times);
}

TEST_F(SVSEndToEndTest, AnEditedPieceIsSungWithOneRequest)
{
    // The notes run from 0.5 to 1.0 s and from 1.0 to 1.5 s. With no gap between them they form a
    // single piece, which is why one synthesis request is expected.
    NoteSpec first {
        ticksOf(0.5), ticksOf(0.5), 60, QStringLiteral("la"), LanguageNS::Language::CHN, 0, {}, {}};
    NoteSpec second {
        ticksOf(1.0), ticksOf(0.5), 62, QStringLiteral("ma"), LanguageNS::Language::CHN, 0, {}, {}};
    SceneOptions options;
    options.routeUrl = m_server.httpsUrl(QStringLiteral("/ai/svs/synthesize")).toString();
    m_scene = std::make_unique<SVSScene>(options);
    const std::shared_ptr<SingNote> edited = m_scene->addNote(first);
    m_scene->addNote(second);
    m_manager = std::make_unique<SVSManager>();
    SVSGroup *group = m_manager->addGroup(m_scene->track(), m_scene->pattern());
    group->resetNotes();
    ASSERT_EQ(group->pieces().size(), 1);
    // The event loop runs during the synthesis, and a piece deleted meanwhile would leave a plain
    // pointer dangling. The QPointer turns null instead and is checked again after the wait.
    const QPointer<SVSPiece> piece = group->pieces().first();
    // The starting point for the later check: a consonant found after the run must have come from
    // the server's answer.
    ASSERT_TRUE(edited->headConsonants().isEmpty());
    const QList<float> curvesBefore
        = defaultCurves(*m_scene->pattern(), piece->startTime(), piece->endTime());

    // The edit marks its piece; playback starts the run and waits inside the piece.
    group->beginMergeDirty();
    // The test expects the whole piece to become dirty, not just the edited note, once the merge
    // has ended.
    group->setDirty(edited);
    group->endMergeDirty();
    EXPECT_EQ(piece->dirtyType(), SVSDirty::All);
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // The position is set before playback starts, so that playing begins inside the dirty piece
    // and has to wait for it.
    engine->setPlaybackPositionForTests(piece->startTime());
    QSignalSpy status(m_manager.get(), &SVSManager::synthesisStatusChanged);
    engine->setPlayingForTests(true);
    // Checked without letting the event loop run, so starting playback must start the synthesis
    // within the same call.
    ASSERT_TRUE(m_manager->isSynthesising());
    EXPECT_TRUE(engine->isInterrupting());

    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_manager->isSynthesising(); }, 30000));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean) << piece->error().toStdString();
    EXPECT_FALSE(piece->hasError());
    EXPECT_EQ(status.count(), 2) << "the run started and ended once";
    EXPECT_FALSE(engine->isInterrupting()) << "playback goes on once the piece is sung";
    EXPECT_TRUE(engine->isPlaying());

    // One request each: token, voice-mix info, synthesis; both results downloaded.
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/ai/token/vx")).size(), 1);
    EXPECT_EQ(requestsFor(QStringLiteral("/api/vx/voice/mix/str/v2")).size(), 1);
    EXPECT_EQ(requestsFor(QStringLiteral("/ai/svs/synthesize")).size(), 1);
    int downloads = 0;
    for (const StandinRequest &request : m_server.requests())
        downloads += request.path.startsWith(QLatin1String("/ai/files/")) ? 1 : 0;
    // One download is the parameter file and the other the audio; a retry would raise the count.
    EXPECT_EQ(downloads, 2);
    EXPECT_FALSE(m_scene->track()->singer().mixinfo().isEmpty());

    // Parameters in the pattern: the consonant the server timed, the AI default curves.
    EXPECT_EQ(edited->headConsonants().size(), 1);
    // value(0) falls back to 0 when there is no entry, which would fail this check as well.
    EXPECT_GT(edited->headConsonants().value(0), 0);
    EXPECT_NE(
        defaultCurves(*m_scene->pattern(), piece->startTime(), piece->endTime()), curvesBefore);

    // The audio went to the audio model as a readable file, and the piece keeps its segment.
    EXPECT_EQ(m_handOver.calls, 1);
    EXPECT_GT(m_handOver.fileDurationSec, 0.0) << m_handOver.path.toStdString();
    EXPECT_GE(m_handOver.startSec, 0.0);
    // The number returned by the fake backend has to come back from the piece, which shows that it
    // kept the result of the future.
    EXPECT_EQ(piece->segmentIdentifier(), SegmentIdentifier(kSegmentId));
}

} // namespace
