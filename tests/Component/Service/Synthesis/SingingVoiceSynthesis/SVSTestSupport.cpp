/*
 * Sets up a live singing project for tests and stands in for the audio graph's segment backend.
 * Both work on process-wide state: SVSScene saves the current project, seeds and routers, installs
 * its own and puts the saved ones back when destroyed, and FakeSingSegmentBackend does the same
 * with the backend of RIRAudioGraphModel. SVSSceneTest therefore holds at most one scene at a
 * time. Calls from the audio graph model reach the fake through lambdas, are recorded, and
 * setSegment is answered by a future whose outcome the test picked beforehand.
 */
#include "SVSTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <stdexcept>

#include "../../../Project/ProjectTestLanguages.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "support/QtWaiters.h"

namespace SVSTestSupport {

using RIRAudioGraphModelUtils::SegmentIdentifier;

NoteSpec span(int posTick, int durTick)
{
    NoteSpec spec;
    spec.pos = posTick;
    spec.dur = durTick;
    return spec;
}

// The synthesizing flag stays on until setAudioFinished has arrived, so the last check sees the
// piece in its settled state. A failed ASSERT leaves just this function: the calling test runs on,
// with the flag still on if it was the wait that failed.
void handOverAudio(SVSPiece *piece)
{
    piece->setSynthesizing(true);
    QSignalSpy finished(piece, &SVSPiece::setAudioFinished);
    piece->setAudio(QStringLiteral("/nowhere/piece.wav"));
    ASSERT_TRUE(qovtest::waitForSignals(finished));
    piece->setSynthesizing(false);
    ASSERT_EQ(piece->dirtyType(), SVSDirty::Clean);
}

QJsonObject flatCurve(double fromSec, double toSec, double value)
{
    QJsonArray values;
    // Adding 0.01 again and again gathers rounding error, so the limit gets a tiny slack; without
    // it the value at toSec could be lost. Both ends count: 0 to 0.03 gives four values.
    for (double t = fromSec; t <= toSec + 1e-9; t += 0.01)
        values.append(value);
    return {{"hop_time", 0.01}, {"start_time", fromSec}, {"values", values}};
}

namespace {

std::shared_ptr<SingNoteInfo> noteInfoOf(const NoteSpec &spec)
{
    return std::make_shared<SingNoteInfo>(spec.pos, spec.dur, spec.pitch, spec.lyric, Syllable(),
        spec.language, spec.headConsonants, spec.tailConsonants, nullptr, spec.brLen);
}

std::shared_ptr<SingPattern> makePattern(int posTick, int durTick)
{
    return std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>(QStringLiteral("p"), posTick, durTick, 0, durTick, true,
            QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
}

} // namespace

void routeRouterTo(qint64 routerId, const QString &url)
{
    // Changes a copy and puts it back under the same id, so the router keeps its name, seed codes
    // and languages.
    Router router = SingerSeed::routers.value(routerId);
    router.route = url;
    SingerSeed::routers.remove(routerId);
    SingerSeed::routers.insert(routerId, router);
}

// The initializers copy the global state before the body touches it. The body then registers the
// router and seeds, replaces the project, and only then builds the singer that names them by id,
// the track, the pattern and its notes.
SVSScene::SVSScene(const SceneOptions &options)
    : m_savedProject(Project::instance()->getProjectInfo())
    , m_savedSeeds(SingerSeed::singerSeeds)
    , m_savedRouters(SingerSeed::routers)
{
    installTestLanguagePlans();

    Router router;
    router.id = options.routerId;
    router.name = QStringLiteral("test router");
    router.route = options.routeUrl;
    router.shown = true;
    router.seedCodes = options.seedCodes;
    router.supportedLanguages
        = {LanguageNS::Language::CHN, LanguageNS::Language::JPN, LanguageNS::Language::ENG};
    SingerSeed::routers.remove(router.id);
    SingerSeed::routers.insert(router.id, router);
    for (const qint64 code : options.seedCodes) {
        SingerSeed::singerSeeds.remove(code);
        SingerSeed::regist({{"id", code}, {"name", QStringLiteral("seed %1").arg(code)},
            {"is_mix", true}, {"is_show", true}});
    }

    // Starts from a copy, so what is not set here stays as it was and m_savedProject keeps its
    // tracks for the destructor.
    ProjectInfo info = m_savedProject;
    info.tracks.clear();
    info.tempos = {std::make_shared<TempoInfo>(0, options.bpm, false)};
    Project::changeProject(info);

    m_singer.group = QStringLiteral("mix");
    m_singer.id = 1;
    m_singer.name = QStringLiteral("Test singer");
    m_singer.router = options.routerId;
    for (const qint64 code : options.seedCodes)
        m_singer.composition.append(SingerCompositionInfo(code, 1.0, 1.0, false));
    m_track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        QStringLiteral("#3fa9f5"), m_singer, LanguageNS::Language::ENG));
    Project::instance()->addTrack(m_track);

    m_pattern = makePattern(options.patternPos, options.patternDur);
    m_track->appendPattern(m_pattern);
    for (const NoteSpec &spec : options.notes)
        addNote(spec);
}

SVSScene::~SVSScene()
{
    // The project goes back while the scene's seeds and router are still registered; the
    // registries follow.
    Project::changeProject(m_savedProject);
    SingerSeed::singerSeeds = m_savedSeeds;
    SingerSeed::routers = m_savedRouters;
}

std::shared_ptr<SingNote> SVSScene::addNote(const NoteSpec &spec)
{
    return addNote(m_pattern, spec);
}

std::shared_ptr<SingNote> SVSScene::addNote(
    const std::shared_ptr<SingPattern> &pattern, const NoteSpec &spec)
{
    auto note = std::make_shared<SingNote>(noteInfoOf(spec));
    pattern->addNote(note);
    return note;
}

std::shared_ptr<SingPattern> SVSScene::addPattern(
    int posTick, int durTick, const QList<NoteSpec> &notes)
{
    auto pattern = makePattern(posTick, durTick);
    m_track->appendPattern(pattern);
    for (const NoteSpec &spec : notes)
        addNote(pattern, spec);
    return pattern;
}

std::shared_ptr<SingTrack> SVSScene::addSingTrack()
{
    auto track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        QStringLiteral("#f5a93f"), m_singer, LanguageNS::Language::ENG));
    Project::instance()->addTrack(track);
    return track;
}

double SVSScene::timeOf(int patternTick) const
{
    // Counts from the scene's first pattern, not from one made by addPattern. With that pattern at
    // tick 960 and 120 bpm, patternTick 480 is project tick 1440, which is 1.5 seconds.
    return Project::instance()->pos2Time(double(m_pattern->pos()) + patternTick);
}

SVSScene &SVSSceneTest::makeScene(const SceneOptions &options)
{
    // The old scene must be gone before the new one is built. With the assignment alone, the new
    // scene would save the old scene's project as the state to restore, and the old destructor
    // would then overwrite the project just set up.
    m_scene.reset();
    m_scene = std::make_unique<SVSScene>(options);
    return *m_scene;
}

SVSScene &SVSSceneTest::scene()
{
    if (!m_scene)
        m_scene = std::make_unique<SVSScene>();
    return *m_scene;
}

FakeSingSegmentBackend::FakeSingSegmentBackend()
{
    RIRAudioGraphModel::SingSegmentBackend backend;
    // The lambdas hold this, so the fake must stay alive while it is installed; its destructor
    // puts the previous backend back.
    backend.setSegment = [this](const std::shared_ptr<SingPattern> &pattern, const QString &path,
                             double startSec, std::optional<double> endSec) {
        SetCall call {pattern, path, startSec, endSec};
        m_setCalls.append(call);
        return answer(call);
    };
    backend.removeSegment = [this](const SegmentIdentifier &identifier) {
        m_removed.append(identifier);
        return m_removeResult;
    };
    backend.registerAutomation
        = [this](const SegmentIdentifier &identifier,
              const RIRAudioGraphModelUtils::SegmentAutomationPointMap &points) {
              m_automations.append({identifier, points});
          };
    m_previous = RIRAudioGraphModel::instance()->setSingSegmentBackend(std::move(backend));
}

FakeSingSegmentBackend::~FakeSingSegmentBackend()
{
    // A future left running would keep its continuation waiting for ever.
    while (!m_pending.empty())
        cancelDelayed();
    RIRAudioGraphModel::instance()->setSingSegmentBackend(m_previous);
}

SegmentIdentifier FakeSingSegmentBackend::nextIdentifier()
{
    const SegmentIdentifier identifier(m_nextId++);
    m_issued.append(identifier);
    return identifier;
}

QFuture<SegmentIdentifier> FakeSingSegmentBackend::answer(const SetCall &)
{
    // Shared, because a Delayed promise has to outlive this call. The other answers end the
    // promise here, and the returned future keeps their outcome.
    auto promise = std::make_shared<QPromise<SegmentIdentifier>>();
    QFuture<SegmentIdentifier> future = promise->future();
    promise->start();
    switch (m_answer) {
    case Answer::Ready:
        promise->addResult(nextIdentifier());
        promise->finish();
        break;
    case Answer::Null:
        promise->addResult(SegmentIdentifier());
        promise->finish();
        break;
    case Answer::Cancelled:
        // Cancelling does not finish a future, so finish() must follow or waiters would still see
        // it running.
        future.cancel();
        promise->finish();
        break;
    case Answer::Failed:
        promise->setException(std::make_exception_ptr(std::runtime_error("segment failed")));
        promise->finish();
        break;
    case Answer::Delayed:
        // Destroying an unfinished QPromise cancels its future, so the queue has to keep it. A
        // later setAnswer does not touch promises already queued.
        m_pending.push_back(promise);
        break;
    }
    return future;
}

SegmentIdentifier FakeSingSegmentBackend::finishDelayed(bool null)
{
    // An empty queue also gives a null identifier, as finishDelayed(true) does; pendingCount()
    // tells the two apart.
    if (m_pending.empty())
        return {};
    auto promise = m_pending.front();
    // Taken off the queue before it ends, so a continuation run by finish() that calls back into
    // the fake no longer finds it there.
    m_pending.erase(m_pending.begin());
    // A null answer uses up no number: null, then normal, on a new fake gives null and 1001.
    const SegmentIdentifier identifier = null ? SegmentIdentifier() : nextIdentifier();
    promise->addResult(identifier);
    promise->finish();
    return identifier;
}

void FakeSingSegmentBackend::cancelDelayed()
{
    if (m_pending.empty())
        return;
    auto promise = m_pending.front();
    m_pending.erase(m_pending.begin());
    promise->future().cancel();
    promise->finish();
}

} // namespace SVSTestSupport
