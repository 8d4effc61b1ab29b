#pragma once

// Small concrete time editor for tests: a state that records caret-click handler calls, a
// scene whose selection, caret and height are plain rectangles, and a view with a no-op
// vertical scaler; plus a fixture that puts the live project in a known state and restores
// it afterwards.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QList>
#include <QPainter>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoMapText.h"

namespace timeline_test {

using TempoInfos = QList<std::shared_ptr<TempoInfo>>;

// Stands in for the studio window: the global state wires itself to the engine front and the
// synthesis manager one turn of the event loop after the window exists.
inline void wireGlobalStateAsInStudio()
{
    TimelineGlobalState::instance();
    emit CreateManager::instance()->mainStudioWidgetConstructed();
    QCoreApplication::processEvents();
}

class TestState : public TimelineState
{
public:
    using TimelineState::TimelineState;

    void caretSetSelectionHandler(int trackIdx, int tick) override
    {
        handlerCalls.append({trackIdx, tick});
    }

    // (track, global tick) of every handler call.
    QList<std::pair<int, int>> handlerCalls;
};

class TestScene : public TimelineGraphicsScene
{
public:
    static constexpr double kHeight = 200.0;

    using TimelineGraphicsScene::TimelineGraphicsScene;
    using TimelineGraphicsScene::drawBackground;
    using TimelineGraphicsScene::drawForeground;
    using TimelineGraphicsScene::getCaretRect;

    double sceneRectHeightProvider() const override { return kHeight; }

    QRectF selectionRangeRectToDraw() const override
    {
        const auto [begin, end] = state()->viewHorizontalSelectionRange();
        const double x1 = getPaintXForTick(begin);
        return QRectF(x1, 0, getPaintXForTick(end) - x1, kHeight);
    }

    QRectF getCaretRect(int track, int tick) const override
    {
        Q_UNUSED(track)
        return QRectF(getPaintXForTick(tick), 0, 2, kHeight);
    }

    QList<QLineF> invertedPlayheadProvider(
        double position, const QLineF &playheadLine) const override
    {
        playheadRequests.append({position, playheadLine});
        return invertedSegments;
    }

    // Every playhead drawn: (position, line).
    mutable QList<std::pair<double, QLineF>> playheadRequests;
    QList<QLineF> invertedSegments;
};

class TestView : public TimelineView
{
public:
    TestView(const std::function<int()> &gridProvider, TimelineState *state,
        QWidget *parent = nullptr)
        : TimelineView(gridProvider, [] { return -1.0; }, state, parent)
    {
    }

    YScaler *scalerY() override { return &m_scalerY; }

private:
    class NullScalerY : public YScaler
    {
    public:
        void set(double) override {}
    };
    NullScalerY m_scalerY;
};

// One editor: state, view (800 x 300, the state's view) and scene (on the view's X axis).
struct Editor
{
    explicit Editor(int *grid)
    {
        state = std::make_unique<TestState>();
        view = std::make_unique<TestView>([grid] { return *grid; }, state.get());
        scene = new TestScene(view->scaleCalcX(), state.get(), view.get());
        view->setScene(scene);
        scene->syncSceneRect();
        view->resize(800, 300);
    }
    ~Editor()
    {
        view.reset();
        state.reset();
    }

    RIRTimelineScaleXAxisCalculator *calc() const { return view->scaleCalcX(); }

    std::unique_ptr<TestState> state;
    std::unique_ptr<TestView> view;
    TestScene *scene = nullptr;
};

// The live project at 120 bpm, 4/4, 100 bars long, loop off at [0, 0]; caret at (0, 0),
// no undo history; the engine front stopped. Restores the project afterwards.
class TimelineFixture : public ::testing::Test
{
protected:
    static constexpr int kDuration = 100 * 1920;

    static void SetUpTestSuite()
    {
        wireGlobalStateAsInStudio();
    }

    void SetUp() override
    {
        Project *project = Project::instance();
        m_savedTempos = project->tempoInfo();
        m_savedDuration = project->duration();
        m_savedBeatsPerBar = project->beatsPerBar();
        m_savedLoop = {project->loop(), project->loopStart(), project->loopEnd()};
        project->setTempoInfo(tempoInfos({{0, 120.0, false}}));
        project->setBeatsPerBar(4);
        project->setDuration(kDuration);
        project->setLoop(false);
        project->setLoopStart(0);
        project->setLoopEnd(0);
        RIRUndoStack::instance()->clear();
        RIRUndoStack::instance()->setExtraDirty(false);
        global()->setCaret(0, 0);
        emit global()->tempoChanged();
        // Published at the caret: no playhead shows until a test moves the position.
        emit RIRAudioEngine::instance()->playbackPositionChanged(1000.0);
        emit RIRAudioEngine::instance()->playbackPositionChanged(0.0);
    }

    void TearDown() override
    {
        RIRAudioEngine::instance()->setPlayingForTests(false);
        RIRUndoStack::instance()->clear();
        RIRUndoStack::instance()->setExtraDirty(false);
        global()->setCaret(0, 0);
        Project *project = Project::instance();
        project->setTempoInfo(m_savedTempos);
        project->setDuration(m_savedDuration);
        project->setBeatsPerBar(m_savedBeatsPerBar);
        project->setLoop(std::get<0>(m_savedLoop));
        project->setLoopStart(std::get<1>(m_savedLoop));
        project->setLoopEnd(std::get<2>(m_savedLoop));
        emit global()->tempoChanged();
    }

    static TimelineGlobalState *global() { return TimelineGlobalState::instance(); }

    // The grid setting the editors' X axes read.
    int m_grid = RIRTimelineScaleXAxisCalculator::kAutoStandardCells;

private:
    TempoInfos m_savedTempos;
    int m_savedDuration = 0;
    int m_savedBeatsPerBar = 0;
    std::tuple<bool, int, int> m_savedLoop;
};

} // namespace timeline_test
