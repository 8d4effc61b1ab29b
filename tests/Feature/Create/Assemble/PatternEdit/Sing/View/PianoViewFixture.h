#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/LogCapture.h"

// The piano-roll view over a live project, shown at 1000 x 600 on the manual animation clock.
// The pattern (at 1920, 9600 ticks long) holds the notes the test asks for; by default two
// notes of pitch 60 and 72. The state is edit-active, so the vision loads on every switch.
class PianoViewFixture : public SVSTestSupport::SVSSceneTest
{
protected:
    virtual QList<SVSTestSupport::NoteSpec> notes() const
    {
        SVSTestSupport::NoteSpec a = SVSTestSupport::span(480, 480);
        a.pitch = 60;
        SVSTestSupport::NoteSpec b = SVSTestSupport::span(1920, 480);
        b.pitch = 72;
        return {a, b};
    }

    virtual int patternDur() const { return 9600; }

    void SetUp() override
    {
        SVSTestSupport::SceneOptions options;
        options.patternPos = 1920;
        options.patternDur = patternDur();
        options.notes = notes();
        makeScene(options);
        m_savedPianoCells = Project::instance()->pianoCells();
        m_savedDuration = Project::instance()->duration();
        // The scenes size themselves by the project's length.
        Project::instance()->setDuration(192000);
        RIRUndoStack::instance()->clear();
        AnimationManager::setTimeSource([this] { return m_now; });
        m_trackState = std::make_unique<TrackViewState>();
        m_state = std::make_unique<SingPatternEditState>();
        m_state->setEditActive(true);
        m_view = std::make_unique<SingPatternEditView>(m_state.get());
        m_view->resize(1000, 600);
        m_view->show();
        QCoreApplication::processEvents();
        m_state->setCurrPattern(track(), pattern());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        m_view.reset();
        m_state.reset();
        m_trackState.reset();
        AnimationManager::setTimeSource({});
        Project::instance()->setPianoCells(m_savedPianoCells);
        Project::instance()->setDuration(m_savedDuration);
        for (const QString &line : m_log.messages()) {
            EXPECT_FALSE(line.contains(QStringLiteral("!!A_ASSERT failed")) && !m_allowAssertions)
                << line.toStdString();
        }
    }

    std::shared_ptr<SingTrack> track() { return scene().track(); }
    std::shared_ptr<SingPattern> pattern() { return scene().pattern(); }
    SingPatternEditGraphicsScene *pianoScene() const { return m_view->scene(); }
    RIRPianoScaleYAxisCalculator *calcY() const { return m_view->scaleCalcY(); }
    QWidget *viewport() const { return m_view->viewport(); }
    int viewportHeight() const { return m_view->viewport()->height(); }
    double factorY() const { return calcY()->scaleFactor(); }
    double factorX() const { return m_view->scaleCalcX()->scaleFactor(); }
    // Pixels of one row: what a rounding of the scroll position may cost in pitch.
    double rowTolerance() const { return 1.0 / calcY()->semitoneHeight(); }

    void advance(double seconds)
    {
        m_now += seconds;
        AnimationManager::Tick();
    }

    // A vertical wheel step over the viewport, as the user's wheel.
    void wheel(int delta, Qt::KeyboardModifiers mods, QPointF pos)
    {
        QWheelEvent event(pos, viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
            Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    double m_now = 100;
    int m_savedPianoCells = 4;
    int m_savedDuration = 0;
    bool m_allowAssertions = false;
    LogCapture m_log;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<SingPatternEditView> m_view;
};
