/*
 * Writes a fixed project into the process-wide project and timeline state, shows a time editor
 * over it, and reads back where the ruler, its cells, the tempo markers, loop, selection, caret
 * and playhead are drawn. The constructor fills the project before it builds the editor, then sets
 * the selection, caret and playhead. show() fixes the zoom and scroll position, so layout() gives
 * settled numbers only after it. describe() takes a fresh layout() and puts it into one line of
 * text.
 */
#include "TimelineDemo.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerLoopRangeWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerTempoWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "support/DemoMain.h"
#include "support/TimelineLeastEditor.h"

namespace {

using qovtest::windowRect;

constexpr double kMaxFactor = 64;
constexpr double kSceneHeight = 2000; // taller than the window: the grid fills the viewport
const QColor kWindowColour(0x1A, 0x1B, 0x1F);

// One tempo marker for the project. ramp is handed to TempoInfo and comes back in layout() through
// isLerp().
struct MarkerSpec
{
    int tick;
    double bpm;
    bool ramp;
};
// A 4/4 bar is 4 * 480 = 1920 ticks, so 3840 starts bar 3 and 7680 starts bar 5. The order counts:
// kSelectedMarker is an index into this list, and 1 picks the 100 bpm marker.
constexpr MarkerSpec kMarkers[] = {{0, 120, true}, {3840, 100, false}, {7680, 90, false}};

} // namespace

TimelineDemo::TimelineDemo()
{
    qovtest::announceStudioWindow();

    Project *project = Project::instance();
    QList<std::shared_ptr<TempoInfo>> tempos;
    for (const MarkerSpec &m : kMarkers)
        tempos.append(std::make_shared<TempoInfo>(m.tick, m.bpm, m.ramp));
    project->setTempoInfo(tempos);
    project->setBeatsPerBar(kBeatsPerBar);
    project->setDuration(kDurationTicks);
    project->setLoop(true);
    project->setLoopStart(kLoopStart);
    project->setLoopEnd(kLoopEnd);
    TimelineGlobalState *global = TimelineGlobalState::instance();
    // Raised by hand once all the project values are in, so that a listener reads the finished
    // project.
    Q_EMIT global->tempoChanged();
    Q_EMIT global->beatsPerBarChanged();
    Q_EMIT global->loopChanged();

    m_window = qovtest::makeDemoWindow(
        QStringLiteral("QOV Studio timeline"), QSize(kWindowWidth, kWindowHeight), kWindowColour);

    // The state comes first because the view and the scene both keep to it by raw pointer. The
    // scene also takes the view's horizontal scale calculator, so it can only follow the view.
    m_state = std::make_unique<LeastTimelineState>();
    m_view = new LeastTimelineView(m_state.get(), kGridSetting, kMaxFactor);
    m_scene
        = std::make_unique<LeastTimelineScene>(m_view->scaleCalcX(), m_state.get(), kSceneHeight);
    m_scene->setTickDur(kDurationTicks);
    m_view->setScene(m_scene.get());
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout makes the window the view's parent, so the window deletes the view and m_view
    // must not be deleted by hand.
    layout->addWidget(m_view);

    // A tempo label keeps its selection only while the tempo labels hold the action focus.
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::TempoLabel);
    if (auto *rulerState = TimelineRulerPrivate::TimelineRulerGlobalState::instance())
        rulerState->setTempoMgrTgt(project);
    // The index refers to the project's tempo list, so setTempoInfo() has to come before this.
    m_state->setSelectedTempoIndex({kSelectedMarker}, project);
    m_state->setHorizontalSelectionRange(kSelectionStart, kSelectionEnd);
    global->setCaret(0, kCaretTick);
    // The playhead travels as a time, not as ticks. pos2Time() needs the project's tempos to be
    // set already; playback itself is not started.
    Q_EMIT RIRAudioEngine::instance()->playbackPositionChanged(project->pos2Time(kPlayheadTick));
}

TimelineDemo::~TimelineDemo()
{
    // Members would otherwise be destroyed in reverse order of declaration, the scene before the
    // window. Detaching the scene and resetting by hand lets the view go first, and this must
    // happen while m_view is still alive.
    if (m_view)
        m_view->setScene(nullptr);
    m_window.reset(); // the view goes with it, before its state and scene
    m_scene.reset();
    m_state.reset();
}

void TimelineDemo::show()
{
    m_window->show();
    QCoreApplication::processEvents();
    // Zoom and scroll wait until the window has had its first round of events, because scroll
    // ranges depend on the size the viewport was given.
    m_view->setScaleX(kScaleFactor);
    m_view->alignTickToX(0, 0);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
    // More than one round, since handling a layout request can post further events, such as a
    // repaint.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TimelineDemo::Layout TimelineDemo::layout() const
{
    Layout out;
    const QWidget *window = m_window.get();
    TimelineRulerWidget *ruler = m_view->tlWidget();
    out.ruler = windowRect(ruler, window);
    out.loopLane = windowRect(ruler->loopRangeWidget(), window);
    out.tempoLane = windowRect(ruler->tempoWidget(), window);
    out.viewport = windowRect(m_view->viewport(), window);

    // Viewport x and ruler x are the same axis (the ruler spans the viewport).
    const double rulerX = out.ruler.left();
    // Asked for the ruler's full width, from its left edge; the x of each entry is relative to the
    // ruler until rulerX is added.
    const RulerCellViewEntitys entities = m_state->calcRulerCellViewEntitys(0, ruler->width());
    const auto addCells = [&](const QList<RulerCellViewEntity> &list, CellKind kind) {
        for (const RulerCellViewEntity &e : list)
            out.cells.append({kind, e.globalTick, rulerX + e.x});
    };
    addCells(entities.bars, CellKind::Bar);
    addCells(entities.beats, CellKind::Beat);
    addCells(entities.cells, CellKind::Cell);

    // Global ticks become scene ticks before the view can place them. At 0.1 px a tick, the loop's
    // ends at 1920 and 5760 come out 384 px apart.
    const auto xOfGlobal = [&](double tick) {
        return rulerX + m_view->getPaintXForTick(m_scene->globalTickToScene(tick));
    };
    const Project *project = Project::instance();
    out.loopStartX = xOfGlobal(project->loopStart());
    out.loopEndX = xOfGlobal(project->loopEnd());
    // Read from the project and not from kMarkers, so the layout shows what the project really
    // holds.
    for (int i = 0; i < project->tempoCount(); ++i) {
        const int tick = project->getTempoPos(i);
        out.markers.append({tick, project->getBpm(i), project->isLerp(i),
            m_state->isTempoSelected(i, Project::instance()), xOfGlobal(tick)});
    }
    // The selection is already in scene ticks, so it skips the conversion in xOfGlobal.
    const auto [begin, end] = m_state->viewHorizontalSelectionRange();
    out.selectionStartX = rulerX + m_view->getPaintXForTick(begin);
    out.selectionEndX = rulerX + m_view->getPaintXForTick(end);
    out.caretX = xOfGlobal(m_state->globalCaretTick());
    out.playheadX = rulerX
        + m_view->getPaintXForTime(m_scene->globalTimeToScene(m_state->currPlaybackPosition()));
    return out;
}

QString TimelineDemo::describe() const
{
    const Layout l = layout();
    int bars = 0;
    int beats = 0;
    int cells = 0;
    // The nested condition yields a reference to one of the three counters, and += 1 raises that
    // one.
    for (const Cell &c : l.cells)
        (c.kind == CellKind::Bar ? bars : c.kind == CellKind::Beat ? beats : cells) += 1;
    QString markers;
    // A ramp adds a tilde after the tempo and a selected marker ends in an asterisk: a plain 90
    // bpm marker at x 768 reads 90@768.
    for (const Marker &m : l.markers)
        markers += QStringLiteral(" %1%2@%3%4")
                       .arg(m.bpm)
                       .arg(m.ramp ? "~" : "")
                       .arg(m.x)
                       .arg(m.selected ? "*" : "");
    // Each arg() fills the lowest-numbered place still open, so the calls must stay in the order
    // of the numbers.
    return QStringLiteral("window %1x%2 ratio %3; ruler at (%4, %5) %6 wide; %7 bars, %8 beats, "
                          "%9 cells in sight; loop x %10..%11; markers%12; selection x %13..%14; "
                          "caret x %15; playhead x %16")
        .arg(m_window->width())
        .arg(m_window->height())
        .arg(m_window->devicePixelRatioF())
        .arg(l.ruler.left())
        .arg(l.ruler.top())
        .arg(l.ruler.width())
        .arg(bars)
        .arg(beats)
        .arg(cells)
        .arg(l.loopStartX)
        .arg(l.loopEndX)
        .arg(markers)
        .arg(l.selectionStartX)
        .arg(l.selectionEndX)
        .arg(l.caretX)
        .arg(l.playheadX);
}
