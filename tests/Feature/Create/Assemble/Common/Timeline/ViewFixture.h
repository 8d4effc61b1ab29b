/*
 * Puts a TimelineView on screen over a project with fixed tempo and length, and lets a test run
 * its animations by hand. SetUp saves the project's values, installs the clock and builds state,
 * view and scene in that order; TearDown takes them down and restores the project. Tests feed
 * input with wheel() and let time pass with advance() instead of waiting.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QWheelEvent>

#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"

// The least concrete editor for the view's own behaviour: no selection, no caret shape.
class ViewTestState : public TimelineState
{
public:
    void caretSetSelectionHandler(int, int) override { }
};

class ViewTestScene : public TimelineGraphicsScene
{
public:
    using TimelineGraphicsScene::TimelineGraphicsScene;
    double sceneRectHeightProvider() const override { return 600; }
    QRectF selectionRangeRectToDraw() const override { return {}; }
    QRectF getCaretRect(int, int) const override { return {}; }
};

class ViewTestView : public TimelineView
{
public:
    static constexpr double kMaxFactor = 8;

    explicit ViewTestView(TimelineState *state)
        : TimelineView([] { return 4; }, [] { return kMaxFactor; }, state)
    { }

    // Keeps the last factor asked for and applies nothing, so a test can read what reached it.
    struct RecordingYScaler : YScaler
    {
        void set(double factor) override { last = factor; }
        double last = 0;
    };

    YScaler *scalerY() override { return &yScaler; }
    void sendWheel(QWheelEvent *event) { wheelEvent(event); }
    void middleDrag(int dx, int dy) { middleDraggingHappend(dx, dy); }
    QMargins margins() const { return viewportMargins(); }
    QFrame *cornerFrame() const { return findChild<QFrame *>(QString(), Qt::FindDirectChildrenOnly); }

    RecordingYScaler yScaler;
};

// A 4/4 project at 120 bpm (960 ticks and 32 px a second at factor 1), 100 bars long, shown
// by an 801 px wide viewport (the right margin is -1) on the manual animation clock.
class ViewFixture : public ::testing::Test
{
protected:
    static constexpr double kSceneTicks = 192000;
    // Holds only at 120 bpm and factor 1; a test that changes either must convert through the
    // view.
    static constexpr double kPxPerSecond = 32;

    void SetUp() override
    {
        Project *project = Project::instance();
        m_savedTempos = project->tempoInfo();
        m_savedBeatsPerBar = project->beatsPerBar();
        m_savedDuration = project->duration();
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        project->setBeatsPerBar(4);
        project->setDuration(int(kSceneTicks));
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();

        // The lambda reads a member of this fixture, so TearDown must clear the source before the
        // object is gone.
        AnimationManager::setTimeSource([this] { return m_now; });
        m_state = std::make_unique<ViewTestState>();
        m_view = makeView(m_state.get());
        // Takes the view's scale calculator, so the view has to be made first.
        m_scene = new ViewTestScene(m_view->scaleCalcX(), m_state.get());
        m_scene->setTickDur(kSceneTicks);
        m_view->setScene(m_scene);
        m_view->resize(800, 400);
        m_view->show();
        // Delivers the pending show and resize events, so the viewport has its real width before a
        // test measures it.
        QCoreApplication::processEvents();
    }

    // Fixtures that record the view's callbacks put their own subclass here.
    virtual std::unique_ptr<ViewTestView> makeView(TimelineState *state)
    {
        return std::make_unique<ViewTestView>(state);
    }

    // Goes against the order of SetUp: the scene is detached and deleted while the view and its
    // calculator still exist, and the state goes after the view that was built on it.
    void TearDown() override
    {
        m_view->setScene(nullptr);
        delete m_scene;
        m_view.reset();
        m_state.reset();
        AnimationManager::setTimeSource({});
        Project *project = Project::instance();
        project->setTempoInfo(m_savedTempos);
        project->setBeatsPerBar(m_savedBeatsPerBar);
        project->setDuration(m_savedDuration);
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    }

    // One call is one animation tick, however long the step. To look at states in between, a test
    // must advance in small steps.
    void advance(double seconds)
    {
        m_now += seconds;
        AnimationManager::Tick();
    }

    double factor() const { return m_view->scaleCalcX()->scaleFactor(); }
    int width() const { return m_view->viewport()->width(); }

    void wheel(QPoint angle, Qt::KeyboardModifiers mods, QPointF pos = {300, 100})
    {
        QWheelEvent event(pos, m_view->viewport()->mapToGlobal(pos), QPoint(), angle,
            Qt::NoButton, mods, Qt::NoScrollPhase, false);
        m_view->sendWheel(&event);
    }

    double m_now = 100;
    std::unique_ptr<ViewTestState> m_state;
    std::unique_ptr<ViewTestView> m_view;
    ViewTestScene *m_scene = nullptr;
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    int m_savedBeatsPerBar = 4;
    int m_savedDuration = 0;
};
