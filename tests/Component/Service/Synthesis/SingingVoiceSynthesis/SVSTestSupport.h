#pragma once

#include <gtest/gtest.h>

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QPromise>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/AudioModel/RIRAudioGraphModelUtils.h"
#include "Component/Project/Language.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Singer/Router.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/SingTrack.h"
#include "support/TempHome.h"

class SVSPiece;

namespace SVSTestSupport {

// One note of a test pattern; ticks relative to the pattern's start.
struct NoteSpec
{
    int pos = 0;
    int dur = 480;
    int pitch = 60;
    QString lyric = QStringLiteral("la");
    LanguageNS::Language language = LanguageNS::Language::ENG;
    int brLen = 0;
    QList<int> headConsonants;
    QList<int> tailConsonants;
};

// A plain note of the pattern, ticks.
NoteSpec span(int posTick, int durTick);

// An AI curve object flat at value over [fromSec, toSec], one value per 10 ms.
QJsonObject flatCurve(double fromSec, double toSec, double value);

// Points a registered router's synthesis route at url; a live SVSScene puts the routers back
// when it goes.
void routeRouterTo(qint64 routerId, const QString &url);

// Hands audio over to the piece as a finished synthesis would; the fake audio model takes it,
// leaving the piece clean. Fails the test when it does not.
void handOverAudio(SVSPiece *piece);

// Ticks of seconds at a constant tempo (960 ticks per second at 120 bpm).
inline int ticksOf(double seconds, double bpm = 120.0)
{
    return int(seconds * bpm * 8.0 + (seconds >= 0 ? 0.5 : -0.5));
}

struct SceneOptions
{
    // The singer's router route: the AI synthesis server's address.
    QString routeUrl = QStringLiteral("http://127.0.0.1:9/");
    double bpm = 120.0;
    int patternPos = 0; // ticks on the project timeline
    int patternDur = 960 * 120; // ticks; two minutes at 120 bpm
    QList<NoteSpec> notes;
    // Voice seeds of the singer; none makes SVSGroup::enabled false.
    QList<qint64> seedCodes {101};
    qint64 routerId = 77;
};

// The live project for one test: a constant tempo, one sing track whose singer has a
// registered router (route = options.routeUrl) and the given seeds, and one sing pattern
// holding the notes. The project, the tempo map and the seed registry are put back on
// destruction. Loads the test language plans (consonants k t s n r l m sh d; spellings la ma
// ni shang in Chinese, ka ra sa ta kat in Japanese). GUI thread only.
class SVSScene
{
public:
    explicit SVSScene(const SceneOptions &options = {});
    ~SVSScene();
    SVSScene(const SVSScene &) = delete;
    SVSScene &operator=(const SVSScene &) = delete;

    std::shared_ptr<SingTrack> track() const { return m_track; }
    std::shared_ptr<SingPattern> pattern() const { return m_pattern; }

    // Adds a note (kept in time order) to the pattern, or to another pattern of the scene.
    std::shared_ptr<SingNote> addNote(const NoteSpec &spec);
    std::shared_ptr<SingNote> addNote(
        const std::shared_ptr<SingPattern> &pattern, const NoteSpec &spec);
    // A further pattern on the scene's track (enabled, clip = whole pattern).
    std::shared_ptr<SingPattern> addPattern(
        int posTick, int durTick, const QList<NoteSpec> &notes = {});
    // A second sing track (same singer) holding nothing, e.g. to solo it.
    std::shared_ptr<SingTrack> addSingTrack();

    // Seconds on the project timeline of a tick relative to the scene's pattern.
    double timeOf(int patternTick) const;

private:
    ProjectInfo m_savedProject;
    IndexHash<long long, std::shared_ptr<SingerSeed>> m_savedSeeds;
    IndexHash<long long, Router> m_savedRouters;
    SingerMixInfo m_singer;
    std::shared_ptr<SingTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
};

// Fixture: a fresh home per test and a scene made on demand (the default scene unless the
// test calls makeScene first).
class SVSSceneTest : public TempHomeTest
{
protected:
    SVSScene &makeScene(const SceneOptions &options = {});
    SVSScene &scene();

private:
    std::unique_ptr<SVSScene> m_scene;
};

// A sing-segment backend for RIRAudioGraphModel that records every call and answers as the
// test chooses. Installed on construction, the previous backend is restored on destruction.
// GUI thread only.
class FakeSingSegmentBackend
{
public:
    enum class Answer {
        Ready, // a finished future with the next identifier (1001, 1002, ...)
        Null, // a finished future with a null identifier
        Cancelled, // a cancelled future without a result
        Failed, // a future finished with an exception
        Delayed, // a running future; finishDelayed/cancelDelayed end it
    };

    struct SetCall
    {
        std::shared_ptr<SingPattern> pattern;
        QString path;
        double startSec = 0;
        std::optional<double> endSec;
    };

    FakeSingSegmentBackend();
    ~FakeSingSegmentBackend();
    FakeSingSegmentBackend(const FakeSingSegmentBackend &) = delete;
    FakeSingSegmentBackend &operator=(const FakeSingSegmentBackend &) = delete;

    void setAnswer(Answer answer) { m_answer = answer; }
    // What removeSegment answers.
    void setRemoveResult(bool result) { m_removeResult = result; }

    const QList<SetCall> &setCalls() const { return m_setCalls; }
    const QList<RIRAudioGraphModelUtils::SegmentIdentifier> &removedSegments() const
    {
        return m_removed;
    }
    const QList<std::pair<RIRAudioGraphModelUtils::SegmentIdentifier,
        RIRAudioGraphModelUtils::SegmentAutomationPointMap>> &
    automations() const
    {
        return m_automations;
    }
    // The identifiers handed out by Ready answers and finishDelayed, in order.
    const QList<RIRAudioGraphModelUtils::SegmentIdentifier> &issued() const { return m_issued; }

    int pendingCount() const { return int(m_pending.size()); }
    // Ends the oldest delayed future: with the next identifier, or a null one.
    RIRAudioGraphModelUtils::SegmentIdentifier finishDelayed(bool null = false);
    void cancelDelayed();

private:
    QFuture<RIRAudioGraphModelUtils::SegmentIdentifier> answer(const SetCall &call);
    RIRAudioGraphModelUtils::SegmentIdentifier nextIdentifier();

    RIRAudioGraphModel::SingSegmentBackend m_previous;
    Answer m_answer = Answer::Ready;
    bool m_removeResult = true;
    qint64 m_nextId = 1001;
    QList<SetCall> m_setCalls;
    QList<RIRAudioGraphModelUtils::SegmentIdentifier> m_removed;
    QList<std::pair<RIRAudioGraphModelUtils::SegmentIdentifier,
        RIRAudioGraphModelUtils::SegmentAutomationPointMap>>
        m_automations;
    QList<RIRAudioGraphModelUtils::SegmentIdentifier> m_issued;
    std::vector<std::shared_ptr<QPromise<RIRAudioGraphModelUtils::SegmentIdentifier>>> m_pending;
};

} // namespace SVSTestSupport
