#pragma once

// A piano roll over a live project, shown by the editor's own view and scene and rendered
// into a QImage through the viewport's paint path: one sing pattern at tick 1920 whose notes
// build() gives, 480 ticks = 64 px, scrolled to the pattern's start with row 72 at the top.

#include <QCoreApplication>
#include <QGraphicsView>
#include <QImage>
#include <QScrollBar>

#include <memory>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

class PianoRollRenderFixture : public SVSTestSupport::SVSSceneTest
{
protected:
    static constexpr int kViewWidth = 1000;
    static constexpr int kViewHeight = 600;
    static constexpr double kScaleX = 4; // 480 ticks = 64 px
    static constexpr int kTopRow = 72;

    static SVSTestSupport::NoteSpec note(int pos, int dur, int pitch,
        const QString &lyric = QStringLiteral("la"), const QList<int> &head = {})
    {
        SVSTestSupport::NoteSpec spec = SVSTestSupport::span(pos, dur);
        spec.pitch = pitch;
        spec.lyric = lyric;
        spec.headConsonants = head;
        return spec;
    }

    void build(const QList<SVSTestSupport::NoteSpec> &notes, int patternDur = 9600)
    {
        SVSTestSupport::SceneOptions options;
        options.patternPos = 1920;
        options.patternDur = patternDur;
        options.notes = notes;
        makeScene(options);
        // The scene spans the project's length; an empty project has none.
        Project::instance()->setDuration(options.patternPos + options.patternDur);
        RIRUndoStack::instance()->clear();
        m_trackState = std::make_unique<TrackViewState>();
        m_state = std::make_unique<SingPatternEditState>();
        m_view = std::make_unique<SingPatternEditView>(m_state.get());
        m_scene = qobject_cast<SingPatternEditGraphicsScene *>(m_view->QGraphicsView::scene());
        ASSERT_NE(m_scene, nullptr);
        m_view->resize(kViewWidth, kViewHeight);
        m_view->show();
        m_state->setCurrPattern(scene().track(), scene().pattern());
        // The view settles its saved vision once shown; the test's zoom and scroll come after.
        QCoreApplication::processEvents();
        m_view->setScaleX(kScaleX);
        scrollToStart();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        RIRUndoStack::instance()->clear();
        m_view.reset();
        m_state.reset();
        m_trackState.reset();
    }

    void scrollToStart()
    {
        m_view->alignTickToX(0, 0);
        m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
        const double top = calcY()->getPaintYForSemitone(kTopRow + 1);
        m_view->verticalScrollBar()->setValue(int(top - m_scene->sceneRect().top()));
    }

    RIRPianoScaleYAxisCalculator *calcY() const { return m_state->scaleCalcY(); }
    std::shared_ptr<SingNote> noteAt(int i) { return scene().pattern()->getNoteAt(i); }
    SingNoteGraphicsObject *itemAt(int i) { return m_scene->getNoteItemFor(noteAt(i)); }

    QImage render()
    {
        QCoreApplication::processEvents();
        m_view->resetCachedContent();
        QImage image(m_view->viewport()->size(), QImage::Format_RGB32);
        m_view->viewport()->render(&image);
        return image;
    }

    // Viewport pixel of a scene point.
    QPoint at(double tick, double y) const
    {
        return m_view->mapFromScene(QPointF(m_scene->getPaintXForTick(tick), y));
    }
    // The centre of a row at a tick, in viewport pixels.
    QPoint rowCentre(double row, double tick) const
    {
        return at(tick, calcY()->getPaintYForSemitone(row) - calcY()->semitoneHeight() / 2);
    }

    SVSTestSupport::FakeSingSegmentBackend m_backend;
    std::unique_ptr<TrackViewState> m_trackState;
    std::unique_ptr<SingPatternEditState> m_state;
    std::unique_ptr<SingPatternEditView> m_view;
    SingPatternEditGraphicsScene *m_scene = nullptr;
};
