#pragma once

// The arrangement fixture shown in its view without a grid at a fixed zoom, for the tests that
// drive the view with the mouse and keys. GUI thread only.

#include <gtest/gtest.h>

#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {

class ViewInputFixture : public ArrangementFixture
{
protected:
    // beatsPerBar 0 leaves the project's as it is.
    explicit ViewInputFixture(int ticksPerPixel, int beatsPerBar = 0)
        : m_ticksPerPixel(ticksPerPixel)
        , m_beatsPerBar(beatsPerBar)
    { }

    void SetUp() override
    {
        ArrangementFixture::SetUp();
        // The header column takes the left of the view: the rows keep the width they had.
        view->resize(view->width() + view->thWidget()->width() - 1, view->height());
        Project *project = Project::instance();
        m_savedCells = project->trackCells();
        m_savedBeats = project->beatsPerBar();
        if (m_beatsPerBar > 0)
            project->setBeatsPerBar(m_beatsPerBar);
        project->setTrackCells(RIRTimelineScaleXAxisCalculator::kNoQuantizeCells);
        scene->scaleCalcX()->setScaleFactor(
            960.0 / scene->scaleCalcX()->scaleBase() / m_ticksPerPixel);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_DOUBLE_EQ(widthOf(100 * m_ticksPerPixel), 100.0);
    }

    void TearDown() override
    {
        Project *project = Project::instance();
        project->setTrackCells(m_savedCells);
        if (m_beatsPerBar > 0)
            project->setBeatsPerBar(m_savedBeats);
        ArrangementFixture::TearDown();
    }

    // Scene y of the middle of a track's pattern headers, and of a place in its bodies.
    static double headerY(int track)
    {
        return track * 88.0 + 4.0
            + (PatternBaseGraphicsObject::nameFontMetrics().height() + 12) / 2.0;
    }
    static double bodyY(int track) { return track * 88.0 + 60.0; }

    QWidget *viewport() const { return view->viewport(); }

    // As the window system delivers one: press, release, press, double click, release.
    void doubleClick(QPoint p)
    {
        QWindow *window = view->window()->windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier,
            window->mapFromGlobal(viewport()->mapToGlobal(p)));
        flushDeletes();
    }
    // The viewport point of a tick at a scene y.
    QPoint at(double tick, double sceneY) const
    {
        return view->mapFromScene(QPointF(scene->getPaintXForTick(tick), sceneY));
    }

    void select(double begin, double end, std::pair<int, int> tracks)
    {
        state->setHorizontalSelectionRange(begin, end, 0);
        state->setVerticalSelection(tracks);
        scene->syncPatternSelectedStateWithSelectionRange();
    }

    // A sing pattern on track "t" with its item, showing clipDur ticks.
    std::shared_ptr<SingPattern> addToT(const QString &name, int pos, int clipDur)
    {
        std::shared_ptr<SingPattern> pattern = singPattern(name, pos, 62);
        pattern->setClipDur(clipDur);
        t->appendPattern(pattern);
        addItem(t, pattern);
        return pattern;
    }

private:
    int m_ticksPerPixel;
    int m_beatsPerBar;
    int m_savedCells = 0;
    int m_savedBeats = 0;
};

} // namespace arrangement_test
