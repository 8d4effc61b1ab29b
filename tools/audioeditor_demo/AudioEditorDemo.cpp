/*
 * Builds a live audio editor over a generated click-track project, then computes in window pixels
 * where its parts should appear, so a grab of the window can be checked against numbers. The
 * constructor sets up engine, state, editor and window before the project content; show() loads
 * the audio and puts selection, zoom and caret in place; layout() reads the result back, and
 * toJson() and describe() turn that into output. Project, timeline and audio model are
 * process-wide singletons, so the destructor takes the pieces down in a fixed order and puts the
 * previous project back. The first audio failure is kept in m_audioProblem, and the window still
 * comes up without sound data.
 */
#include "AudioEditorDemo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsView>
#include <QJsonArray>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/BeatAnalyseData.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoDetectData.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineUtils.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/RIRAudioPatternEditModel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/DemoMain.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

const QColor kWindowColour(0x1A, 0x1B, 0x1F);
const QString kTrackColour = QStringLiteral("#F4A070");
// Nothing here paints with this colour; it is the backdrop assumed when layout() works out the
// slider fill, so it has to match what the panel really draws.
const QColor kPanelBackground(0x20, 0x22, 0x26);
const QColor kWaveTint(0, 0, 0, 221);
const QString kScaleName = QStringLiteral("C major");
// 24 bars of 1920 ticks make 46080 ticks, or 48 s at 960 ticks a second. The pattern ends at tick
// 1920 + 7680 = 9600, well inside.
constexpr int kProjectTicks = 24 * 1920;
// Stands in for the slider's length in layout() when the live widget reports no width.
constexpr int kSliderWidth = 152;

// The widget of the class among the descendants of root; null when there is none.
QWidget *findByClass(const QWidget *root, const char *className)
{
    // The search covers all depths but not root itself. The name must match exactly, so a subclass
    // with its own meta-object is not found under its base's name.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

} // namespace

AudioEditorDemo::AudioEditorDemo()
{
    // Must come before makeDemoProject(), as the destructor hands this copy back to
    // Project::changeProject().
    m_savedProject = Project::instance()->getProjectInfo();
    qovtest::makeDemoProject(kProjectTicks);

    // The engine's context first, as a project load makes it; nothing is announced yet.
    m_engine = std::make_unique<LoadedEngineProject>();
    // An engine failure recorded here takes precedence: buildProject() and show() write their own
    // message only while this string is empty.
    m_audioProblem = m_engine->waitUntilBuilt(20000);

    // The audio model follows the alive arrangement state, and the editor's state connects to
    // it, once the studio is announced.
    m_trackState = std::make_unique<TrackViewState>();
    m_module = std::make_unique<RIRAudioPatternEditModel>();
    qovtest::announceStudioWindow();

    m_window = qovtest::makeDemoWindow(QStringLiteral("QOV Studio audio editor"),
        QSize(kWindowWidth, kWindowHeight), kWindowColour);
    // The studio's edit area hosts the panel under this style sheet; the left bar's forms
    // take their look from it as they do there.
    m_window->setStyleSheet(QStringLiteral(".QFrame, .QWidget { border: none; }"));
    // The view comes from the module but lives in the window from here on, which is why the
    // destructor drops the window before the module.
    qovtest::fillDemoWindow(m_window.get(), m_module->view());

    buildProject();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    emit global->tempoChanged();
    emit global->beatsPerBarChanged();
    // Without an arrangement view the state announces the pattern; the audio starts loading.
    m_trackState->announceProjectContent();
}

// Undoes the constructor and show() in dependency order: selection first, while the editor can
// still react, then window, module, state and engine. The pattern and track references go after
// the objects that use them, and the saved project returns last.
AudioEditorDemo::~AudioEditorDemo()
{
    if (AudioPatternEditState *s = state())
        s->setSelectedPatterns({});
    // show() fixes the blink value on a process-wide object; without this reset the fixed caret
    // would outlive the demo.
    TimelineGlobalState::instance()->resetCaretBlinkingEntity();
    m_window.reset(); // the view and its scene go with it, before their state
    m_module.reset();
    m_trackState.reset();
    m_engine.reset();
    m_pattern.reset();
    m_track.reset();
    Project::changeProject(m_savedProject);
}

// Null once the module is gone. show() and layout() use the result unchecked, relying on the
// constructor having made the module.
TimelineView *AudioEditorDemo::view() const
{
    return m_module ? m_module->view() : nullptr;
}

AudioPatternEditState *AudioEditorDemo::state() const
{
    return m_module ? m_module->audioState() : nullptr;
}

// Runs sox synchronously and reports failure as text rather than by exception, so the caller can
// store the message directly. An empty string means success.
QString AudioEditorDemo::writeClickTrack(const QString &path)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        return QStringLiteral("sox is not installed");
    // One burst and the silence after it make half a second; the silence before the first
    // burst puts it at kFirstClick. Channel 1 and 2 get their own tone.
    const double after = kClickInterval - kClickSeconds - kFirstClick;
    QProcess process;
    // The effects run in the order given. Padding turns the burst into 0.25 + 0.04 + 0.21 = 0.5 s,
    // 15 repeats after the first play give 16 bursts in 8 s, and the trim holds the length to
    // kAudioSeconds. Arguments go to sox without a shell, so a path with spaces needs no quoting.
    process.start(sox,
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
            QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path,
            QStringLiteral("synth"), QString::number(kClickSeconds), QStringLiteral("sine"),
            QStringLiteral("1500"), QStringLiteral("sine"), QStringLiteral("1000"),
            QStringLiteral("gain"), QStringLiteral("-1"), QStringLiteral("pad"),
            QString::number(kFirstClick), QString::number(after), QStringLiteral("repeat"),
            QString::number(kClickCount - 1), QStringLiteral("trim"), QStringLiteral("0"),
            QString::number(kAudioSeconds)});
    // waitForFinished() is also false when sox could not start or ran past 30 s; in the latter
    // case the QProcess destructor kills it on return.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        return QStringLiteral("sox failed: %1")
            .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    // QFileInfo gives size 0 for a missing file too, so this catches both no file and an empty
    // one.
    return QFileInfo(path).size() > 0 ? QString() : QStringLiteral("sox wrote nothing");
}

// The track and pattern are made even when the click file could not be written, so show() and
// layout() can dereference m_pattern in either case.
void AudioEditorDemo::buildProject()
{
    Project *project = Project::instance();
    m_track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>(kTrackColour));
    m_track->setName(QStringLiteral("Clicks"));

    const QString path = m_dir.isValid() ? m_dir.filePath(QStringLiteral("clicks.wav")) : QString();
    const QString problem
        = path.isEmpty() ? QStringLiteral("no temporary folder") : writeClickTrack(path);
    if (!problem.isEmpty() && m_audioProblem.isEmpty())
        m_audioProblem = problem;

    // 8 s at 960 ticks a second is 7680 ticks. Measuring from the project's start gives the
    // pattern's length because the tempo is constant. With the clip 1920 ticks in, 5760 remain for
    // clipDur.
    const int ticks = int(std::lround(project->time2Pos(kAudioSeconds)));
    auto info = std::make_shared<AudioPatternInfo>(path, kPatternPos, ticks, kGainDb);
    info->name = QStringLiteral("Clicks");
    info->clipPos = kClipPos;
    info->clipDur = ticks - kClipPos;
    m_pattern = std::make_shared<AudioPattern>(info);

    BeatAnalyseData beats;
    // Beats fall at 0.25, 0.75 and so on to 7.75 s, from the same constants that shape the sound,
    // so marks and bursts stay aligned if a constant changes.
    for (int i = 0; i < kClickCount; ++i)
        beats.beatTimes.append(kFirstClick + i * kClickInterval);
    // layout() adds this offset to beat and scale times, so a value other than zero would move
    // both.
    beats.offset = 0.0;
    beats.length = kAudioSeconds;
    beats.scales.append(BeatAnalyseData::ScaleRange(kScaleBegin, kScaleEnd, kScaleName));
    TempoDetectData data(beats);
    data.update();
    m_pattern->setTempoDetectData(data);

    m_track->appendPattern(m_pattern);
    project->addTrack(m_track);
}

void AudioEditorDemo::show()
{
    m_window->show();
    QCoreApplication::processEvents();
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    // Both conditions matter: the pattern can report success before the audio model has its
    // waveform. A known problem skips the wait, which could otherwise last the full 20 s.
    if (m_audioProblem.isEmpty()
        && !qovtest::waitUntil(
            [this, model] {
                return m_pattern->loadSuccess()
                    && model->getAudioPatternWaveform(m_pattern) != nullptr;
            },
            20000)) {
        m_audioProblem = QStringLiteral("the audio pattern did not load");
    }

    AudioPatternEditState *s = state();
    s->setEditActive(true);
    s->setSelectedPatterns({AudioTrackPatternPair(m_track, m_pattern)});
    QCoreApplication::processEvents();

    // The editor frames the clip when the pattern is selected; the demo shows the pattern from
    // its start, the part before the clip included.
    TimelineView *v = view();
    // Zoom comes before alignment, since a tick's pixel position depends on the scale. At 0.15 px
    // a tick the clip starts 1920 * 0.15 = 288 px right of the pattern's start.
    v->setScaleX(kScaleFactorX);
    v->alignTickToX(0, 0);
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->minimum());

    // The caret takes a global tick, the selection below takes ticks from the pattern's start:
    // 1920 + 3840 = 5760 here is the same place as 3840 there.
    TimelineGlobalState::instance()->setCaret(
        Project::instance()->getTrackIndex(m_track), kPatternPos + kSelectionBegin);
    s->setHorizontalSelectionRange({double(kSelectionBegin), double(kSelectionEnd)}, 0);
    // The caret's blink at its dark end, so that it shows on the white selection: without a
    // studio window nothing animates it.
    TimelineGlobalState::instance()->setCaretBlinkingEntity(0.0);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // update() merely schedules a paint, so one more pass over the event queue has to follow
    // before the window is grabbed.
    v->viewport()->update();
    QCoreApplication::processEvents();
}

AudioEditorDemo::Layout AudioEditorDemo::layout() const
{
    Layout out;
    const QWidget *window = m_window.get();
    const TimelineView *v = view();
    const TimelineGraphicsScene *scene = v->scene();
    const AudioPatternEditState *s = state();
    Project *project = Project::instance();

    const QWidget *viewport = v->viewport();
    out.viewport = windowRect(viewport, window);
    out.editorShown = viewport->isVisible();
    out.trackColour = QColor(kTrackColour);
    out.waveColour = MathUtils::MixColor(out.trackColour, kWaveTint);
    out.sliderFill = TimelineUtils::blendAlphaRgb(
        QColor(out.trackColour.red(), out.trackColour.green(), out.trackColour.blue(), 77),
        kPanelBackground);
    out.audioLoaded = m_pattern->loadSuccess()
        && RIRAudioGraphModel::instance()->getAudioPatternWaveform(m_pattern) != nullptr;

    if (const QWidget *leftBar = findByClass(v, "AudioPatternEditLeftbar"))
        out.leftBar = windowRect(leftBar, window);
    if (const QWidget *slider = findByClass(v, "AudioEditGainSlider")) {
        out.slider = windowRect(slider, window);
        // A slider that has not been laid out has width 0, which would be no usable length for the
        // gain-to-position call.
        const double length = out.slider.width() > 0 ? out.slider.width() : kSliderWidth;
        out.sliderZeroX = out.slider.left()
            + TimelineUtils::MixerUtils::getPaintPosForLevelAudioGain(0.0, length, false);
        out.sliderGainX = out.slider.left()
            + TimelineUtils::MixerUtils::getPaintPosForLevelAudioGain(
                m_pattern->gain(), length, false);
    }
    if (const QWidget *actions = findByClass(v, "AudioPatternEditActionWidget"))
        out.actionWidgetVisible = actions->isVisible();

    // Scene to window: the view's transform, then the viewport's place in the window.
    const QTransform transform = v->viewportTransform();
    const auto toWindow = [&](const QRectF &sceneRect) {
        return transform.mapRect(sceneRect).translated(out.viewport.topLeft());
    };
    const QRectF sceneRect = scene->sceneRect();
    out.scene = toWindow(sceneRect) & out.viewport;
    // A zero-sized rectangle serves as a point; its y does not matter as long as the view scales
    // and scrolls without rotation.
    const auto xOfTick = [&](double tick) {
        return toWindow(QRectF(scene->getPaintXForTick(tick), sceneRect.top(), 0, 0)).left();
    };

    // Lanes and beat marks span the viewport's height.
    const int channels = 2;
    // The two lanes match the two channels sox writes. In a viewport 400 px high they are 200 px
    // each, centred 100 and 300 px from its top.
    out.laneHeight = out.viewport.height() / channels;
    for (int k = 0; k < channels; ++k)
        out.laneCentreYs.append(out.viewport.top() + k * out.laneHeight + out.laneHeight * 0.5);
    out.sceneCentreY = out.scene.top() + out.scene.height() * 0.5;

    const double patternStart = project->pos2Time(kPatternPos);
    // Goes through absolute project time, so the project's own tempo does the conversion. A beat
    // at 0.25 s lies at 2 + 0.25 s, global tick 2160, which is scene tick 240.
    const auto sceneTickOfTime
        = [&](double seconds) { return project->time2Pos(patternStart + seconds) - kPatternPos; };
    const std::pair<double, double> range = s->horizontalSelectionRange();
    const TempoDetectData data = m_pattern->tempoAnalyseData();
    const BeatAnalyseData raw = data.rawData();
    for (double t : raw.beatTimes) {
        Beat beat;
        beat.seconds = t + raw.offset;
        beat.tick = int(std::lround(sceneTickOfTime(beat.seconds)));
        beat.x = xOfTick(beat.tick);
        // Half-open like the selection: beats sit at 240 + 480 * i, so [3840, 4800) holds 4080 and
        // 4560, while 5040 is outside.
        beat.selected = beat.tick >= range.first && beat.tick < range.second;
        if (beat.x >= out.viewport.left() && beat.x < out.viewport.right())
            out.beats.append(beat);
    }
    // Intersecting with the viewport yields a null rectangle when the selection is out of sight or
    // its two ends coincide.
    out.selection = QRectF(QPointF(xOfTick(range.first), out.scene.top()),
                        QPointF(xOfTick(range.second), out.scene.bottom()))
        & out.viewport;

    constexpr double kBand = 32.0;
    if (!raw.beatTimes.isEmpty()) {
        // The band runs from first beat to last, ticks 240 to 7440, or 1080 px before clipping. A
        // single beat would give a null band but still set the text.
        const double first = xOfTick(sceneTickOfTime(raw.beatTimes.first() + raw.offset));
        const double last = xOfTick(sceneTickOfTime(raw.beatTimes.last() + raw.offset));
        out.tempoBand
            = QRectF(QPointF(first, out.scene.bottom() - kBand), QPointF(last, out.scene.bottom()))
            & out.viewport;
        out.tempoText = QStringLiteral("%1 BPM").arg(data.calculatedSingleTempo(), 0, 'f', 1);
    }
    if (!raw.scales.isEmpty()) {
        const BeatAnalyseData::ScaleRange &r = raw.scales.first();
        // The range from 2.5 to 5 s covers scene ticks 2400 to 4800. This band hangs from the
        // scene's top edge, the tempo band stands on its bottom edge.
        out.scaleBand
            = QRectF(QPointF(xOfTick(sceneTickOfTime(r.begin + raw.offset)), out.scene.top()),
                  QPointF(xOfTick(sceneTickOfTime(r.end + raw.offset)), out.scene.top() + kBand))
            & out.viewport;
        out.scaleText = r.scale;
    }
    // The caret is stored as a global tick and has to be brought to scene ticks before xOfTick().
    // Unlike the bands, caretX and clipBeginX are not clipped and may lie outside the viewport.
    out.caretX = xOfTick(scene->globalTickToScene(TimelineGlobalState::instance()->caretTick()));
    out.clipBeginX = xOfTick(m_pattern->clipPos());
    out.veil
        = QRectF(QPointF(xOfTick(0), out.scene.top()), QPointF(out.clipBeginX, out.scene.bottom()))
        & out.viewport;
    return out;
}

QJsonObject AudioEditorDemo::toJson(const Layout &l)
{
    QJsonArray beats;
    for (const Beat &b : l.beats)
        beats.append(QJsonObject {
            {"seconds", b.seconds}, {"tick", b.tick}, {"x", b.x}, {"selected", b.selected}});
    QJsonArray lanes;
    for (double y : l.laneCentreYs)
        lanes.append(y);
    // Colours are written by QColor::name() as "#rrggbb", so alpha is not recorded; the track
    // colour reads "#f4a070".
    return {{"viewport", rectJson(l.viewport)}, {"scene", rectJson(l.scene)},
        {"leftBar", rectJson(l.leftBar)}, {"slider", rectJson(l.slider)},
        {"sliderZeroX", l.sliderZeroX}, {"sliderGainX", l.sliderGainX},
        {"actionWidgetVisible", l.actionWidgetVisible}, {"editorShown", l.editorShown},
        {"trackColour", l.trackColour.name()}, {"waveColour", l.waveColour.name()},
        {"sliderFill", l.sliderFill.name()}, {"laneCentreYs", lanes}, {"laneHeight", l.laneHeight},
        {"sceneCentreY", l.sceneCentreY}, {"beats", beats}, {"selection", rectJson(l.selection)},
        {"tempoBand", rectJson(l.tempoBand)}, {"tempoText", l.tempoText},
        {"scaleBand", rectJson(l.scaleBand)}, {"scaleText", l.scaleText},
        {"veil", rectJson(l.veil)}, {"clipBeginX", l.clipBeginX}, {"caretX", l.caretX},
        {"audioLoaded", l.audioLoaded}};
}

// Takes a fresh layout on each call. The audio part comes from m_audioProblem, not from
// audioLoaded, so it is settled once show() has done its waiting.
QString AudioEditorDemo::describe() const
{
    const Layout l = layout();
    return qovtest::describeWindow(m_window.get(), l.viewport)
        + QStringLiteral("; %1 beats in sight; %2; scale \"%3\"; clip from x %4; audio %5")
              .arg(l.beats.size())
              .arg(l.tempoText)
              .arg(l.scaleText)
              .arg(l.clipBeginX)
              .arg(m_audioProblem.isEmpty() ? QStringLiteral("loaded") : m_audioProblem);
}
