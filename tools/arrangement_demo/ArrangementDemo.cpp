/*
 * Fills the process-wide project with four tracks, shows them in a real track view at a fixed
 * zoom, scroll and selection, and works out where rows, patterns and selection lie in window
 * pixels. The constructor goes in a strict order: project, engine, view state, window, tracks,
 * then the announcements that make the scene build its items. show() waits for the audio and
 * applies the selection, so layout() and describe() are meant to be called after it. The project
 * that was current before is kept and put back by the destructor.
 */
#include "ArrangementDemo.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/DemoMain.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

const QColor kWindowColour(0x1A, 0x1B, 0x1F);
// layout() reports this colour and the selection colour as they stand here; they are not measured
// from the view.
const QColor kTimelineBackground(0x29, 0x2C, 0x32);
const QColor kSelectionColour(0x64, 0x68, 0x76);
const QString kLeadColour = QStringLiteral("#91BCDC");
const QString kGuitarColour = QStringLiteral("#F4A070");
const QString kHarmonyColour = QStringLiteral("#99F07B");
const QString kEmptyColour = QStringLiteral("#B17EF3");
// 40 bars of 1920 ticks, 76800 in all.
constexpr int kProjectTicks = 40 * 1920;
constexpr int kAudioPos = 1920;
// Used both to generate the samples and to write the WAV file. Two different values would change
// the pitch and length of the sound.
constexpr int kAudioRate = 48000;

struct NoteSpec
{
    // Counted from the start of the pattern, not of the project: melody() starts at 0 even for the
    // chorus, which sits at tick 9600.
    int pos;
    int dur;
    int pitch;
    const char *lyric;
};

// Builds from the inside out: note infos, then the pattern info that holds them, then the pattern.
// Positions and lengths are in ticks.
std::shared_ptr<SingPattern> singPattern(
    const QString &name, int pos, int dur, const QList<NoteSpec> &notes)
{
    QList<std::shared_ptr<SingNoteInfo>> infos;
    for (const NoteSpec &n : notes)
        infos.append(
            std::make_shared<SingNoteInfo>(n.pos, n.dur, n.pitch, QString::fromUtf8(n.lyric),
                Syllable(), LanguageNS::Language::ENG, QList<int>(), QList<int>(), nullptr, 0));
    return std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>(name, pos, dur, 0, dur, true, infos, ParametersInfo()));
}

std::shared_ptr<SingTrack> singTrack(const QString &name, const QString &colour)
{
    auto track = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        colour, EmptySinger::defaultInfo(), LanguageNS::Language::ENG));
    track->setName(name);
    return track;
}

// A melody over the pattern: a phrase of eighths and quarters rising and falling.
QList<NoteSpec> melody(int dur, int lowest)
{
    // Offsets added to the lowest pitch, so a melody from 62 reaches at most 62 + 9 = 71.
    static const int steps[] = {0, 2, 4, 5, 7, 5, 4, 2, 4, 7, 9, 7, 5, 4, 2, 0};
    // In ticks, 480 being a quarter of a 1920-tick bar. One round of eight adds up to 3120; with
    // 16 steps against 8 lengths and a rest every fifth time, the phrase does not simply repeat.
    static const int lengths[] = {240, 240, 480, 240, 720, 240, 480, 480};
    QList<NoteSpec> notes;
    int pos = 0;
    for (int i = 0; pos < dur; ++i) {
        // Cuts the last note at the pattern's end. For 7680 ticks, two rounds end at 6240 and four
        // more lengths at 7440, so the next length of 720 is cut to 240.
        const int length = std::min(lengths[i % 8], dur - pos);
        if (i % 5 != 4) // a rest now and then
            notes.append({pos, length, lowest + steps[i % 16], "la"});
        // Outside the condition above, so a rest takes up time like a note. It also ends the loop,
        // since the position grows on each pass.
        pos += length;
    }
    return notes;
}

// Strummed chords: a decaying mix of three tones every half bar.
std::vector<float> strumSamples(double seconds)
{
    const int count = int(seconds * kAudioRate);
    std::vector<float> samples(std::size_t(count), 0.0f);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kAudioRate;
        // Time since the last strum, starting again at each full second. The tones below use t
        // itself, so their phase runs on across strums.
        const double sinceStrum = std::fmod(t, 1.0);
        // Falls from 0.85 to about 0.04 within a second. The last 20 ms are forced to silence, so
        // the file does not end in the middle of a wave.
        const double envelope = 0.85 * std::exp(-3.0 * sinceStrum) * (t < seconds - 0.02 ? 1 : 0);
        const double tone = std::sin(2 * pi * 196.0 * t) + 0.6 * std::sin(2 * pi * 247.0 * t)
            + 0.4 * std::sin(2 * pi * 294.0 * t);
        // The three tones add up to at most 1 + 0.6 + 0.4 = 2, so halving keeps the mix within 1
        // and the envelope keeps each sample within 0.85.
        samples[std::size_t(i)] = float(envelope * tone / 2.0);
    }
    return samples;
}

} // namespace

ArrangementDemo::ArrangementDemo()
{
    // Must be read before the next line replaces the current project.
    m_savedProject = Project::instance()->getProjectInfo();
    qovtest::makeDemoProject(kProjectTicks);

    // The engine's context first, as a project load makes it; nothing is announced yet.
    m_engine = std::make_unique<LoadedEngineProject>();
    // An empty text means no problem. Any text kept here makes show() skip its wait for the audio.
    m_audioProblem = m_engine->waitUntilBuilt(20000);

    // The audio model follows the alive arrangement state once the studio is announced.
    m_state = std::make_unique<TrackViewState>();
    qovtest::announceStudioWindow();

    m_window = qovtest::makeDemoWindow(QStringLiteral("QOV Studio arrangement"),
        QSize(kWindowWidth, kWindowHeight), kWindowColour);
    // The window takes the view over below, so m_view is a plain pointer. The view works on
    // m_state, which therefore has to outlive the window.
    m_view = new TrackView(m_state.get());
    qovtest::fillDemoWindow(m_window.get(), m_view);

    buildProject();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // Emitted by hand, as nothing here goes through a setter that would tell listeners about the
    // tempo and bar length of the new project.
    emit global->tempoChanged();
    emit global->beatsPerBarChanged();
    // The scene makes the items and announces the patterns; the audio starts loading.
    m_state->announceProjectContent();
}

ArrangementDemo::~ArrangementDemo()
{
    m_window.reset(); // the view and its scene go with it, before their state
    m_state.reset();
    m_engine.reset();
    m_audioPattern.reset();
    m_audioTrack.reset();
    // Last, so that the view, the state and the engine are all taken down while the demo's project
    // is still the current one.
    Project::changeProject(m_savedProject);
}

TrackGraphicsScene *ArrangementDemo::scene() const
{
    return m_view ? m_view->trackScene() : nullptr;
}

// show() selects tracks by index, so changing the order of the addTrack() calls would move the
// selection to other tracks.
void ArrangementDemo::buildProject()
{
    Project *project = Project::instance();

    auto lead = singTrack(QStringLiteral("Lead vocal"), kLeadColour);
    // The verse covers ticks 0 to 7680 and the chorus 9600 to 15360, which leaves one empty bar
    // between them.
    lead->appendPattern(singPattern(QStringLiteral("Verse"), 0, 7680, melody(7680, 62)));
    lead->appendPattern(singPattern(QStringLiteral("Chorus"), 9600, 5760, melody(5760, 67)));
    project->addTrack(lead);

    m_audioTrack = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(kGuitarColour));
    m_audioTrack->setName(QStringLiteral("Guitar"));
    const QString path = m_dir.isValid() ? m_dir.filePath(QStringLiteral("strum.wav")) : QString();
    // An invalid temporary folder gives an empty path and counts as a failed write. The pattern is
    // added all the same, so the arrangement keeps its shape without the sound.
    if (path.isEmpty() || !writeWav(path, {strumSamples(kAudioSeconds)}, kAudioRate)) {
        m_audioProblem = QStringLiteral("cannot write the demo's WAV file");
    }
    // Converted with the project's tempo, so the project must be set up by now. The fraction of a
    // tick is dropped.
    const int audioTicks = int(project->time2Pos(kAudioSeconds));
    auto audioInfo = std::make_shared<AudioPatternInfo>(path, kAudioPos, audioTicks, 0.0f);
    audioInfo->name = QStringLiteral("Strum");
    // Kept as a member because show() and layout() ask the audio model for the waveform of exactly
    // this object.
    m_audioPattern = std::make_shared<AudioPattern>(audioInfo);
    m_audioTrack->appendPattern(m_audioPattern);
    project->addTrack(m_audioTrack);

    auto harmony = singTrack(QStringLiteral("Harmony"), kHarmonyColour);
    auto muted = singPattern(QStringLiteral("Muted take"), 3840, 5760, melody(5760, 55));
    // Gives the picture a disabled pattern, from tick 3840 to 9600, next to the enabled ones.
    muted->setEnabled(false);
    harmony->appendPattern(muted);
    project->addTrack(harmony);

    // A track without patterns: it gets a row in the layout but no item.
    project->addTrack(std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>(kEmptyColour)));
}

void ArrangementDemo::show()
{
    m_window->show();
    QCoreApplication::processEvents();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    // Skipped when a problem is already known, since the wait would then most likely just use up
    // its 20 s. A waveform that is not null is the sign that the audio has loaded.
    if (m_audioProblem.isEmpty()
        && !qovtest::waitUntil(
            [this, model] { return model->getAudioPatternWaveform(m_audioPattern) != nullptr; },
            20000)) {
        m_audioProblem = QStringLiteral("the audio pattern did not load");
    }

    // The view settles its saved vision once shown; the demo's zoom and scroll come after.
    m_view->setScaleX(kScaleFactorX);
    // After the zoom, because a new scale changes which tick lies at the left edge.
    m_view->alignTickToX(0, 0);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());

    TimelineGlobalState::instance()->setCaret(kFirstSelectedTrack, kSelectionBegin);
    m_state->setHorizontalSelectionRange({double(kSelectionBegin), double(kSelectionEnd)}, 0);
    m_state->setVerticalSelection({kFirstSelectedTrack, kLastSelectedTrack});
    m_state->setSelectedTrackIDs({kFirstSelectedTrack, kLastSelectedTrack});
    // Has to follow the setters above: the patterns take their selected state from the range and
    // tracks set there.
    scene()->syncPatternSelectedStateWithSelectionRange();
    // Several rounds, because handling one event can post others.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Asks for a repaint and lets it run, so the view is drawn with the final selection before
    // anyone grabs it.
    m_view->viewport()->update();
    QCoreApplication::processEvents();
}

ArrangementDemo::Layout ArrangementDemo::layout() const
{
    Layout out;
    const QWidget *window = m_window.get();
    const QWidget *viewport = m_view->viewport();
    const TrackGraphicsScene *s = scene();
    const RIRTrackScaleYAxisCalculator *calcY = m_view->trackScaleCalcY();
    out.viewport = windowRect(viewport, window);
    out.trackHeight = calcY->trackHeight();
    // Measured across a whole bar and divided, which evens out any rounding of single positions:
    // 96 px a bar gives 0.05 px a tick.
    out.tickWidth = (s->getPaintXForTick(1920) - s->getPaintXForTick(0)) / 1920.0;
    out.background = kTimelineBackground;
    out.selectionColour = kSelectionColour;
    out.selectedTracks = m_state->selectedTrackIDs();

    // Scene to window: the viewport's transform, then the viewport's place in the window.
    const QTransform transform = m_view->viewportTransform();
    const QRectF sight = out.viewport;
    // With the viewport at (0, 40) in the window, a scene point that the view maps to (100, 30)
    // ends up at (100, 70).
    const auto toWindow = [&](const QRectF &sceneRect) {
        return transform.mapRect(sceneRect).translated(out.viewport.topLeft());
    };
    const int count = Project::instance()->trackCount();
    // Goes one past the last track on purpose: four tracks give five rows, the last being the
    // space below them, and four separators, one under each track.
    for (int i = 0; i <= count; ++i) {
        const double top = calcY->getPaintYForTrackIndex(i);
        const QRectF row = toWindow(QRectF(0, top, s->sceneRect().width(), out.trackHeight));
        // A row out of sight becomes an empty rectangle but stays in the list, so the index in
        // rows still matches the track index.
        out.rows.append(row & sight);
        if (i > 0)
            out.separatorYs.append(toWindow(QRectF(0, top, 1, 1)).top());
    }
    out.selection = toWindow(s->selectionRangeRectToDraw()) & sight;
    out.audioLoaded
        = RIRAudioGraphModel::instance()->getAudioPatternWaveform(m_audioPattern) != nullptr;

    for (const PatternBaseGraphicsObject *item : s->patternItems()) {
        Item it;
        it.name = item->pattern()->name();
        it.trackIndex = item->viewTrackIndex(true);
        it.audio = std::dynamic_pointer_cast<AudioPattern>(item->pattern()) != nullptr;
        it.enabled = item->isPatternEnabled();
        it.begin = item->viewPos(true);
        it.end = item->viewEnd(true);
        it.trackColour = item->baseColor();
        // Worked out from the two colours, not sampled from the painted item, so it has to follow
        // any change in how the body is drawn.
        it.bodyColour = MathUtils::LineLerp(kTimelineBackground, it.trackColour, 0.8f);
        // Two steps: from the item's own coordinates to the scene, then from the scene to the
        // window.
        const auto itemToWindow
            = [&](const QRectF &r) { return toWindow(item->mapRectToScene(r)); };
        it.header = itemToWindow(item->headerRect());
        it.body = itemToWindow(item->bodyRect());
        it.nameRect = itemToWindow(item->viewNameRect());
        // Cut to the body, so a pattern the selection does not touch gets an empty rectangle;
        // describe() relies on that for its star. The other item rectangles are not cut to the
        // viewport.
        it.selection = itemToWindow(item->selectionRect()) & it.body;
        out.items.append(it);
    }
    // By track, then by start tick, so the output does not depend on the order in which the scene
    // hands out its items.
    std::sort(out.items.begin(), out.items.end(), [](const Item &a, const Item &b) {
        return std::make_pair(a.trackIndex, a.begin) < std::make_pair(b.trackIndex, b.begin);
    });
    return out;
}

// Depends on the given layout alone. Colours are written by name as #rrggbb, which leaves out any
// alpha.
QJsonObject ArrangementDemo::toJson(const Layout &l)
{
    QJsonArray items;
    for (const Item &it : l.items)
        items.append(QJsonObject {{"name", it.name}, {"track", it.trackIndex}, {"audio", it.audio},
            {"enabled", it.enabled}, {"begin", it.begin}, {"end", it.end},
            {"trackColour", it.trackColour.name()}, {"bodyColour", it.bodyColour.name()},
            {"header", rectJson(it.header)}, {"body", rectJson(it.body)},
            {"nameRect", rectJson(it.nameRect)}, {"selection", rectJson(it.selection)}});
    QJsonArray rows;
    for (const QRectF &r : l.rows)
        rows.append(rectJson(r));
    QJsonArray separators;
    for (double y : l.separatorYs)
        separators.append(y);
    QJsonArray selected;
    for (int index : l.selectedTracks)
        selected.append(index);
    return {{"viewport", rectJson(l.viewport)}, {"trackHeight", l.trackHeight},
        {"tickWidth", l.tickWidth}, {"rows", rows}, {"separatorYs", separators},
        {"selection", rectJson(l.selection)}, {"selectedTracks", selected},
        {"background", l.background.name()}, {"selectionColour", l.selectionColour.name()},
        {"audioLoaded", l.audioLoaded}, {"items", items}};
}

QString ArrangementDemo::describe() const
{
    // Takes a fresh layout on each call, so the text describes the view as it is now.
    const Layout l = layout();
    QString items;
    for (const Item &it : l.items)
        items += QStringLiteral(" \"%1\"@%2[%3,%4)%5%6")
                     .arg(it.name)
                     .arg(it.trackIndex)
                     .arg(it.begin)
                     .arg(it.end)
                     .arg(it.enabled ? "" : " disabled")
                     .arg(it.selection.isEmpty() ? "" : "*");
    return qovtest::describeWindow(m_window.get(), l.viewport)
        + QStringLiteral("; rows %1 px; %2 px a bar;%3; audio %4")
              .arg(l.trackHeight)
              .arg(l.tickWidth * 1920)
              .arg(items)
              .arg(m_audioProblem.isEmpty() ? QStringLiteral("loaded") : m_audioProblem);
}
