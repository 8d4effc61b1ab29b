#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "../PianoRollFixture.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"

// The piano-roll view over a live project, shown at 1000 x 600 on the manual animation clock.
// The pattern (at 1920, 9600 ticks long) holds the notes the test asks for; by default two
// notes of pitch 60 and 72. The state is edit-active, so the vision loads on every switch.
class PianoViewFixture : public PianoRollTestFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec a = SVSTestSupport::span(480, 480);
        a.pitch = 60;
        SVSTestSupport::NoteSpec b = SVSTestSupport::span(1920, 480);
        b.pitch = 72;
        return {a, b};
    }

    bool shown() const override { return true; }
    bool editActive() const override { return true; }
    bool manualClock() const override { return true; }
    bool restoresProjectValues() const override { return true; }
    int projectDuration() const override { return 192000; }

    RIRPianoScaleYAxisCalculator *calcY() const { return m_view->scaleCalcY(); }
    QWidget *viewport() const { return m_view->viewport(); }
    int viewportHeight() const { return m_view->viewport()->height(); }
    double factorY() const { return calcY()->scaleFactor(); }
    double factorX() const { return m_view->scaleCalcX()->scaleFactor(); }
    // Pixels of one row: what a rounding of the scroll position may cost in pitch.
    double rowTolerance() const { return 1.0 / calcY()->semitoneHeight(); }

    // A vertical wheel step over the viewport, as the user's wheel.
    void wheel(int delta, Qt::KeyboardModifiers mods, QPointF pos)
    {
        QWheelEvent event(pos, viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
            Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }
};
