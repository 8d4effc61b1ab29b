/*
 * Draws mouse strokes over a pattern that already holds curves and checks the ticks they leave,
 * the undo stack and the marks left on synthesis pieces. The expected curve is built here by a
 * small model: points become seconds and values, and pieces between them are written tick by tick
 * into a copy of the curve read before the stroke. That read has to come first, since it takes the
 * live pattern. Most tests go through the fixture's panel, while a few hand events straight to an
 * operation of their own to look at a stroke halfway through.
 */
#include "../FacePFixture.h"

#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePOperation.h"

namespace {

using namespace FaceP;

// One layer of a curve: its values and, for direct values, the mask.
struct Layer
{
    QList<float> values;
    // Stays empty for envelopes, and expectLayer takes an empty mask to mean that every tick's
    // value counts.
    QList<bool> mask;
};

// One mouse position in curve terms. The tick may lie before the pattern or past its end, and r
// may exceed 1: the table's 1.04 lies above the row that stands for 1.
struct Step
{
    double tick;
    double r;
};

// The ways the model writes a layer. Tool, button and mode together choose one, in kindOf.
enum class Kind { Pen, Line, EraseEnvelope, EraseDirect, Brush };

struct Row
{
    const char *name;
    Category category;
    FacePEditMode mode;
    FacePEditTool tool;
    Qt::MouseButton button;
    // The first step is the press, each later one a move, and the release repeats the last
    // position.
    QList<Step> path;
    // Moves from this index on carry the modifiers.
    int modifiersFrom = 1;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace

// Strokes drawn on the shown panel over curves that already hold the user's values: an air
// envelope ramp, a formant offset ramp, an energy envelope ramp and direct air and energy
// values on part of the pattern.
class FacePStrokes : public FacePFixture
{
protected:
    // The base set-up has to run first, because pattern() is used right after it. The direct
    // values cover only ticks 800 to 1200 for air and 1200 to 1400 for energy, so strokes can
    // cross from unset ticks into set ones and back.
    void SetUp() override
    {
        FacePFixture::SetUp();
        const auto p = pattern();
        p->setBreathiness({QPointF(timeOf(0), 0.5), QPointF(timeOf(3000), 2.0)});
        p->setGender({QPointF(timeOf(0), 0.5), QPointF(timeOf(3000), -0.5)});
        p->setEnergy({QPointF(timeOf(0), 0.8), QPointF(timeOf(3000), 1.5)});
        p->setRealBreathiness({QPointF(timeOf(800), 0.7), QPointF(timeOf(1200), 0.7)});
        p->setRealEnergy({QPointF(timeOf(1200), 0.3), QPointF(timeOf(1400), 0.3)});
    }

    // Index of a curve in the snapshot's lines: five envelopes first, then the direct curves in
    // the same category order. Air is 0 as an envelope and 5 as direct values. Formant is placed
    // by hand at 4, while the others rely on their enum distance from PA_Air.
    static int snapshotLine(Category c, FacePEditMode mode)
    {
        const int envelope = c == PA_Formant ? 4 : int(c) - int(PA_Air);
        return mode == PM_Direct ? 5 + envelope : envelope;
    }

    // Reads the whole curve from tick 0 to the last one inclusive, so a list index is also a
    // pattern tick. The default branch means energy for direct values and formant for envelopes.
    Layer read(Category c, FacePEditMode mode)
    {
        const auto p = pattern();
        const int last = p->paramLength() - 1;
        Layer layer;
        if (mode == PM_Direct) {
            MetaRealParamInfo r;
            switch (c) {
            case PA_Air: r = p->getRealBreathiness(0, last); break;
            case PA_Falsetto: r = p->getRealFalsetto(0, last); break;
            case PA_Tension: r = p->getRealTension(0, last); break;
            default: r = p->getRealEnergy(0, last); break;
            }
            layer.values = r.data();
            layer.mask = r.mask();
        } else {
            MetaParamInfo e;
            switch (c) {
            case PA_Air: e = p->getBreathiness(0, last); break;
            case PA_Falsetto: e = p->getFalsetto(0, last); break;
            case PA_Tension: e = p->getTension(0, last); break;
            case PA_Energy: e = p->getEnergy(0, last); break;
            default: e = p->getGender(0, last); break;
            }
            layer.values = e.data();
        }
        return layer;
    }

    // The envelope factor a direct value is divided by when written.
    float divisor(Category c, int tick)
    {
        // The envelope comes from the live pattern, not from the layer being built. That holds for
        // direct strokes because they leave the envelope alone. A tick outside the curve counts as
        // factor 1.
        const float e = read(c, PM_Envelop).values.value(tick, 1.0f);
        switch (c) {
        case PA_Air: return SingPattern::clampBreathiness(e);
        case PA_Falsetto: return SingPattern::clampFalsetto(e);
        case PA_Tension: return SingPattern::clampTension(e);
        default: return SingPattern::clampEnergy(e);
        }
    }

    // The tempo map's time of a pattern tick and the (fractional) pattern tick of a time.
    static float secondsOf(int tick)
    {
        // Narrowed to float, so the interpolation in drawPiece runs on float times, as the points
        // from computeTimeX do.
        return float(Project::instance()->pos2Time(double(kPatternPos) + tick));
    }
    static double tickOf(double seconds)
    {
        return Project::instance()->time2Pos(seconds) - kPatternPos;
    }
    // The ticks a time range covers.
    std::pair<int, int> ticksIn(double from, double to)
    {
        // Both ends are inclusive and only whole ticks inside the range count: 600.2 to 1000.7
        // gives 601 to 1000. A range that ends at tick -30 gives first 0 and last -30, so loops
        // over it do nothing.
        return {std::max(0, int(std::ceil(tickOf(from)))),
            std::min(int(std::trunc(tickOf(to))), pattern()->paramLength() - 1)};
    }

    // (seconds, value) of a panel point: the panel's time and the height's value, which is
    // r = 1 on the top margin's row (y 5) and 0 on the bottom one (y height - 5).
    QPointF pointOf(QPoint pos, Category c, FacePEditMode mode)
    {
        const float r = (float(kViewHeight - 5) - float(pos.y())) / float(kViewHeight - 10);
        // The height is turned into a value at the points themselves, so drawPiece interpolates
        // between values, not between heights. r is not clamped, which the stroke above the panel
        // depends on.
        const float v = mode == PM_Direct ? r : paramR2envelopeFuncFactory(c)(r);
        return QPointF(double(m_state->computeTimeX(float(pos.x()))), double(v));
    }

    // Writes the straight line from a to b into the layer. a must not be later than b, or the tick
    // range comes out empty, so callers swap the ends of leftward pieces.
    void drawPiece(Layer &layer, Category c, FacePEditMode mode, QPointF a, QPointF b)
    {
        const auto [first, last] = ticksIn(a.x(), b.x());
        for (int i = first; i <= last; ++i) {
            const double value = MathUtils::LineValue(a, b, secondsOf(i));
            if (mode == PM_Direct) {
                // A direct value is stored divided by its envelope: a drawn 0.5 over an envelope
                // of 1.25 becomes 0.4. A zero envelope stores 0 instead of dividing by it.
                const float d = divisor(c, i);
                layer.values[i] = d == 0.0f ? 0.0f : float(value / double(d));
                layer.mask[i] = true;
            } else {
                layer.values[i] = float(value);
            }
        }
    }

    // The button is tested before the drawing tools, so a right-button stroke erases whichever
    // tool is selected.
    static Kind kindOf(const Row &row)
    {
        if (row.button == Qt::RightButton || row.tool == PT_Eraser)
            return row.mode == PM_Direct ? Kind::EraseDirect : Kind::EraseEnvelope;
        if (row.tool == PT_Line)
            return Kind::Line;
        if (row.tool == PT_Carbon)
            return Kind::Brush;
        return Kind::Pen;
    }

    // What the row's stroke leaves in its layer, from the layer before it.
    Layer expected(const Row &row, const QList<QPoint> &points, const QList<bool> &keep)
    {
        // This copy must be taken before the stroke is drawn. Ticks the stroke does not reach keep
        // these values and are compared as well.
        Layer layer = read(row.category, row.mode);
        const Kind kind = kindOf(row);
        QList<QPointF> p;
        for (const QPoint &pt : points)
            p.append(pointOf(pt, row.category, row.mode));
        // Each move draws a piece from the previous point, and later pieces overwrite earlier
        // ones. After 600 to 1000 and back to 700, ticks 700 to 1000 hold the second piece.
        if (kind == Kind::Pen) {
            QPointF last = p.first();
            for (qsizetype k = 1; k < p.size(); ++k) {
                QPointF next = p.at(k);
                // A held move takes over the previous point's value, and since that point becomes
                // the new start, the level carries on through a run of held moves. In the Shift
                // row it stays at the value of tick 700 up to tick 1100.
                if (keep.at(k))
                    next.setY(last.y());
                // A move within the same column is dropped without becoming the new start. With
                // 800 at 0.9 followed by 800 at 0.1, the piece towards tick 1000 still begins at
                // 0.9.
                if (next.x() == last.x())
                    continue;
                if (next.x() > last.x())
                    drawPiece(layer, row.category, row.mode, last, next);
                else
                    drawPiece(layer, row.category, row.mode, next, last);
                last = next;
            }
        } else if (kind == Kind::Line) {
            // Only the last line that left the anchor's time stays.
            const QPointF anchor = p.first();
            // Searching from the end finds the line that was showing last. Going 1000, 1600, 1000
            // skips the final point, which is back at the anchor, and draws 1000 to 1600. Going
            // 1000, 2000, 1200 writes only up to 1200, and the ticks beyond keep their old values.
            for (qsizetype k = p.size() - 1; k > 0; --k) {
                if (p.at(k).x() == anchor.x())
                    continue;
                const QPointF end = p.at(k);
                if (end.x() > anchor.x())
                    drawPiece(layer, row.category, row.mode, anchor, end);
                else
                    drawPiece(layer, row.category, row.mode, end, anchor);
                break;
            }
        } else {
            // Erasers and the brush depend on neither height nor order, only on the earliest and
            // latest time reached. A path of 500, 1500, 900 therefore covers 500 to 1500 in full.
            double lo = p.first().x();
            double hi = lo;
            for (const QPointF &q : p) {
                lo = std::min(lo, q.x());
                hi = std::max(hi, q.x());
            }
            const auto [first, last] = ticksIn(lo, hi);
            for (int i = first; i <= last; ++i) {
                if (kind == Kind::EraseEnvelope) {
                    layer.values[i] = defaultEnvelope(row.category);
                } else if (kind == Kind::EraseDirect) {
                    // Only the mask is cleared. The number underneath is left as it was, as
                    // expectLayer ignores values whose mask is off.
                    layer.mask[i] = false;
                } else if (!layer.mask[i]) {
                    // The brush fills unset ticks and leaves the user's own values alone: over 400
                    // to 1500 the air values at 800 to 1200 stay. Unlike a drawn value, the filled
                    // one is not divided by the envelope.
                    layer.values[i] = row.category == PA_Air ? 0.4f : 0.6f;
                    layer.mask[i] = true;
                }
            }
        }
        return layer;
    }

    // Compares tick by tick and stops after five failures, so one shifted stroke does not flood
    // the log. A failed size check returns from this helper only; the calling test goes on.
    static void expectLayer(const Layer &actual, const Layer &want)
    {
        ASSERT_EQ(actual.values.size(), want.values.size());
        ASSERT_EQ(actual.mask.size(), want.mask.size());
        int wrong = 0;
        for (qsizetype i = 0; i < want.values.size() && wrong < 5; ++i) {
            const bool masked = !want.mask.isEmpty();
            // A tick whose mask differs is reported once and its value is not compared. Where both
            // masks are off the value is skipped too, since it has no meaning there.
            if (masked && actual.mask.at(i) != want.mask.at(i)) {
                ADD_FAILURE() << "mask at tick " << i;
                ++wrong;
            } else if ((!masked || want.mask.at(i))
                && std::abs(actual.values.at(i) - want.values.at(i)) > 1e-6) {
                ADD_FAILURE() << "tick " << i << ": " << actual.values.at(i) << " want "
                              << want.values.at(i);
                ++wrong;
            }
        }
    }

    // The same pixel points feed both the model and the mouse events. Rounding to pixels therefore
    // affects both sides alike and cannot show up as a difference.
    QList<QPoint> pointsOf(const Row &row)
    {
        QList<QPoint> points;
        for (const Step &s : row.path)
            points.append(at(s.tick, s.r));
        return points;
    }

    // Press and release carry no modifiers; only moves from modifiersFrom on do, so a key can go
    // down in the middle of a stroke.
    void drawRow(const Row &row, const QList<QPoint> &points)
    {
        use(row.category, row.mode, row.tool);
        press(points.first(), row.button);
        for (qsizetype k = 1; k < points.size(); ++k)
            moveTo(points.at(k), k >= row.modifiersFrom ? row.modifiers : Qt::NoModifier);
        release(points.last(), row.button);
    }

    // A pen stroke of air over ticks 600..1000; returns its ticks.
    std::pair<int, int> airStroke()
    {
        // The covered ticks are worked out from the rounded pixels, not taken as exactly 600 and
        // 1000. The returned last tick is inclusive, which is why callers use last + 1 for the end
        // of a time range.
        use(PA_Air, PM_Envelop, PT_Pen);
        const QPointF a = pointOf(at(600, 0.7), PA_Air, PM_Envelop);
        const QPointF b = pointOf(at(1000, 0.9), PA_Air, PM_Envelop);
        stroke({at(600, 0.7), at(1000, 0.9)});
        return ticksIn(a.x(), b.x());
    }
};

// Each row takes its start snapshot and step count afresh, so it does not rely on the state the
// rows before it left behind.
TEST_F(FacePStrokes, StrokeTable)
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers shiftControl = Qt::ShiftModifier | Qt::ControlModifier;
    const Row rows[] = {
        {"air pen forward, top and bottom margins", PA_Air, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {800, 1.0}, {1000, 0.0}}},
        {"air pen backward", PA_Air, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{1000, 0.3}, {800, 0.9}, {600, 0.7}}},
        {"air pen back and forth", PA_Air, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {1000, 0.9}, {700, 0.2}, {900, 0.6}, {1100, 0.8}}},
        {"same column: the first value stays", PA_Tension, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {800, 0.9}, {800, 0.1}, {1000, 0.5}}},
        {"above the panel: no clamping", PA_Falsetto, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {800, 1.04}}},
        {"formant pen", PA_Formant, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{2000, 0.1}, {2400, 0.9}}},
        {"energy direct pen", PA_Energy, PM_Direct, PT_Pen, Qt::LeftButton,
            {{1000, 0.2}, {1300, 0.8}, {1600, 0.5}}},
        {"Shift alone holds the value", PA_Air, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {700, 0.8}, {900, 0.2}, {1100, 0.1}}, 2, shift},
        {"Shift with Control follows the mouse", PA_Air, PM_Envelop, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {700, 0.8}, {900, 0.2}, {1100, 0.1}}, 2, shiftControl},
        {"direct Shift alone", PA_Tension, PM_Direct, PT_Pen, Qt::LeftButton,
            {{600, 0.7}, {700, 0.8}, {900, 0.2}}, 2, shift},
        {"envelope line long then short", PA_Tension, PM_Envelop, PT_Line, Qt::LeftButton,
            {{1000, 0.8}, {2000, 0.2}, {1200, 0.4}}},
        {"direct line long then short, leftwards", PA_Falsetto, PM_Direct, PT_Line,
            Qt::LeftButton, {{2000, 0.8}, {800, 0.2}, {1700, 0.4}}},
        {"line back at the anchor keeps the last line", PA_Air, PM_Envelop, PT_Line,
            Qt::LeftButton, {{1000, 0.8}, {1600, 0.2}, {1000, 0.5}}},
        {"line ignores Shift", PA_Energy, PM_Envelop, PT_Line, Qt::LeftButton,
            {{1000, 0.8}, {1600, 0.2}}, 1, shift},
        {"air eraser back to 1", PA_Air, PM_Envelop, PT_Eraser, Qt::LeftButton,
            {{500, 0.5}, {1500, 0.1}, {900, 0.9}}},
        {"formant eraser back to 0", PA_Formant, PM_Envelop, PT_Eraser, Qt::LeftButton,
            {{1500, 0.5}, {500, 0.5}}},
        {"air direct eraser", PA_Air, PM_Direct, PT_Eraser, Qt::LeftButton,
            {{700, 0.5}, {1000, 0.5}}},
        {"carbon only where the mask is off", PA_Air, PM_Direct, PT_Carbon, Qt::LeftButton,
            {{400, 0.5}, {1500, 0.5}}},
        {"energy pen right button erases", PA_Energy, PM_Envelop, PT_Pen, Qt::RightButton,
            {{600, 0.9}, {1800, 0.9}}},
        {"line right button erases", PA_Formant, PM_Envelop, PT_Line, Qt::RightButton,
            {{600, 0.9}, {1800, 0.9}}},
        {"carbon right button removes direct values", PA_Energy, PM_Direct, PT_Carbon,
            Qt::RightButton, {{1100, 0.9}, {1500, 0.9}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<QPoint> points = pointsOf(row);
        QList<bool> keep;
        // The comparison is for Shift exactly, so Shift with Control does not hold the value. The
        // line row with Shift gets true here as well, but the model's line branch never looks at
        // it.
        for (qsizetype k = 0; k < points.size(); ++k)
            keep.append(k >= row.modifiersFrom && row.modifiers == Qt::ShiftModifier);
        const Layer want = expected(row, points, keep);
        const FacePSnapshot start = snapshot();
        const int steps = undo()->count();

        drawRow(row, points);

        expectLayer(read(row.category, row.mode), want);
        // With the row's own line taken out of both snapshots, the rest must be equal. This
        // catches a stroke that spills into another category or into the other mode of the same
        // one.
        FacePSnapshot others = snapshot();
        FacePSnapshot othersBefore = start;
        const int line = snapshotLine(row.category, row.mode);
        others.lines.removeAt(line);
        othersBefore.lines.removeAt(line);
        EXPECT_EQ(others, othersBefore);
        // Guards against a row that passes only because its stroke changed nothing.
        EXPECT_NE(snapshot(), start);
        expectOneStep(start, steps);
    }
}

// The curves end with the pattern; a stroke running past the end writes up to it, and its
// step leaves every curve as long as it was.
TEST_F(FacePStrokes, StrokePastTheCurvesEndKeepsTheirLength)
{
    const int length = pattern()->paramLength();
    // Zoomed out so the pattern's end lies in the panel.
    m_view->setScaleX(2);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
    QCoreApplication::processEvents();
    // Both ends of the stroke depend on the zoom. If the end of the curve were outside the panel,
    // the checks below would say nothing about crossing it, so the test stops here.
    ASSERT_LT(xAt(length + 200), kViewWidth);
    ASSERT_GT(xAt(length - 400), 0);
    const FacePEditMode modes[] = {PM_Envelop, PM_Direct};
    for (FacePEditMode mode : modes) {
        SCOPED_TRACE(int(mode));
        const FacePSnapshot start = snapshot();
        const int steps = undo()->count();
        use(PA_Air, mode, PT_Pen);
        stroke({at(length - 400, 0.7), at(length + 200, 0.9)});
        EXPECT_EQ(pattern()->paramLength(), length);
        EXPECT_NE(snapshot(), start);
        expectOneStep(start, steps);
        EXPECT_EQ(pattern()->paramLength(), length);
    }
}

// Before the pattern there is no curve: a stroke there leaves no step, one reaching into
// the pattern records only the pattern's own ticks.
TEST_F(FacePStrokes, StrokeBeforeThePatternStart)
{
    // The drag runs on left of the panel, where the times lie before the pattern.
    ASSERT_LT(xAt(-30), 0);
    // One case for each tool, spread over envelopes and direct values, as each kind of stroke has
    // to drop ticks before the pattern by itself.
    const struct
    {
        Category category;
        FacePEditMode mode;
        FacePEditTool tool;
    } cases[] = {{PA_Air, PM_Envelop, PT_Pen}, {PA_Energy, PM_Direct, PT_Line},
        {PA_Formant, PM_Envelop, PT_Eraser}, {PA_Air, PM_Direct, PT_Carbon}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.tool));
        use(c.category, c.mode, c.tool);
        const FacePSnapshot start = snapshot();
        stroke({at(-180, 0.2), at(-30, 0.8)});
        EXPECT_EQ(undo()->count(), 0);
        EXPECT_EQ(snapshot(), start);
    }

    // Cleaned only now, right before the stroke, so that the marks checked at the end come from
    // that stroke.
    SVSGroup *group = cleanSynthesisGroup(pattern());
    use(PA_Air, PM_Envelop, PT_Pen);
    stroke({at(-150, 0.2), at(600, 0.8)});
    ASSERT_EQ(undo()->count(), 1);
    // The cast doubles as a check that an envelope stroke is recorded as envelope data, and gives
    // access to the ranges it stores.
    const auto *step = dynamic_cast<const FacePDrawCommand<MetaParamInfo> *>(undo()->command(0));
    ASSERT_TRUE(step);
    ASSERT_FALSE(step->after().isEmpty());
    // The drag began at tick -150, yet both the old and the new data must begin at tick 0.
    EXPECT_EQ(step->before().first().start(), 0);
    EXPECT_EQ(step->after().first().start(), 0);
    // The marked range ends at the time of the tick after the last one written. Only the second
    // half of ticksIn is used, so the 0 given as its start has no effect.
    const double to = secondsOf(ticksIn(0, pointOf(at(600, 0.8), PA_Air, PM_Envelop).x()).second + 1);
    expectMarkedAt(group, secondsOf(0), to, 5);
}

// A stroke that covers no time must not leave a step, whichever tool or button is used. Otherwise
// a plain click would cost the user an undo that changes nothing.
TEST_F(FacePStrokes, NoMotionPushesNothing)
{
    const FacePEditTool tools[] = {PT_Pen, PT_Line, PT_Eraser, PT_Carbon};
    for (FacePEditTool tool : tools) {
        SCOPED_TRACE(int(tool));
        use(PA_Air, PM_Direct, tool);
        const FacePSnapshot start = snapshot();
        // A vertical move stays in one column.
        stroke({at(900, 0.2), at(900, 0.8)});
        stroke({at(1000, 0.2)}, Qt::RightButton);
        EXPECT_EQ(undo()->count(), 0);
        EXPECT_EQ(snapshot(), start);
    }
}

TEST_F(FacePStrokes, SecondButtonEndsTheDrag)
{
    const Row row {"", PA_Air, PM_Envelop, PT_Pen, Qt::LeftButton, {{600, 0.7}, {1000, 0.9}}};
    const QList<QPoint> points = pointsOf(row);
    // No move is held, and the model knows only the two points before the second press. Anything
    // drawn by the later move to tick 1400 shows up as a difference.
    const Layer want = expected(row, points, {false, false});
    const FacePSnapshot start = snapshot();

    use(PA_Air, PM_Envelop, PT_Pen);
    press(points.at(0));
    moveTo(points.at(1));
    // The second button goes down while the left one is still held, and this press must finish the
    // stroke. The moves and releases after it must neither add ticks nor push a further step.
    press(points.at(1), Qt::RightButton);
    release(points.at(1), Qt::RightButton);
    moveTo(at(1400, 0.1));
    release(at(1400, 0.1));

    expectLayer(read(PA_Air, PM_Envelop), want);
    expectOneStep(start, 0);
}

// A refused stroke must leave both the curves and the undo stack as they were, so not even an
// empty step may be pushed.
TEST_F(FacePStrokes, StrokeWithoutSuchCurveIsRefused)
{
    // The formant curve has no direct values; without a pattern nothing has any.
    const FacePSnapshot start = snapshot();
    use(PA_Formant, PM_Direct, PT_Pen);
    stroke({at(600, 0.2), at(1000, 0.8)});
    use(PA_Formant, PM_Direct, PT_Carbon);
    stroke({at(600, 0.2), at(1000, 0.8)});
    // The fixed brush has nothing to copy into an envelope.
    use(PA_Air, PM_Envelop, PT_Carbon);
    stroke({at(600, 0.2), at(1000, 0.8)});
    EXPECT_EQ(undo()->count(), 0);
    EXPECT_EQ(snapshot(), start);
}

TEST(FacePOperationAlone, WithoutPatternNothingStarts)
{
    // Declared before the operation that is given its address, so it is destroyed after it.
    SingPatternEditState state;
    FacePOperation op(&state, {});
    state.setParamsFront(PA_Air);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    const FacePEditTool tools[] = {PT_Pen, PT_Line, PT_Eraser};
    for (FacePEditTool tool : tools) {
        state.setParamsEditTool(tool);
        op.onMouseDown(&press);
        // Kind 0 means that no stroke is in progress.
        EXPECT_EQ(op.strokeKind(), 0) << int(tool);
    }
    // Without a panel no height maps to a value.
    EXPECT_TRUE(std::isnan(op.mouse2ParamR(10)));
    // The answer has one entry for each time asked for, even when there is no line to show; the
    // entries are then NaN.
    EXPECT_EQ(op.getTempValue({1.0f, 2.0f}).size(), 2);
    EXPECT_TRUE(std::isnan(op.getTempValue({1.0f}).first()));
}

TEST_F(FacePStrokes, HeightMapAndLineValues)
{
    // A separate operation on the fixture's state. Events go to it directly, so it can be queried
    // between press, move and release.
    FacePOperation op(m_state.get(), {});
    EXPECT_FLOAT_EQ(op.mouse2ParamR(5), 1.0f);
    EXPECT_FLOAT_EQ(op.mouse2ParamR(kViewHeight - 5), 0.0f);
    // This row lies 57 pixels above the one for 1, half the height between the margins, so the
    // result is 1.5. Heights outside the panel keep counting and are not cut off at 1.
    EXPECT_FLOAT_EQ(op.mouse2ParamR(-52), 1.5f);

    // While a line is dragged the panel can show it; NaN outside it and outside a line.
    use(PA_Air, PM_Direct, PT_Line);
    const QPoint a = at(1000, 0.2);
    const QPoint b = at(2000, 0.6);
    const float ta = m_state->computeTimeX(float(a.x()));
    const float tb = m_state->computeTimeX(float(b.x()));
    // Just before the line, its start, its middle, its end and just after it. Both ends belong to
    // the line.
    const QList<float> times {ta - 0.1f, ta, (ta + tb) / 2, tb, tb + 0.1f};
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(a), QPointF(a), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), QPointF(b), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(b), QPointF(b), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    op.onMouseDown(&down);
    // A press alone has no line yet, so even the anchor's own time gives NaN.
    for (float v : op.getTempValue(times))
        EXPECT_TRUE(std::isnan(v)) << "before the first move";
    op.onMouseMove(&move);
    const QList<float> values = op.getTempValue(times);
    ASSERT_EQ(values.size(), 5);
    // Taken from the rounded pixel, as the row drawn may differ slightly from 0.2. The preview
    // returns the plain height, not the value divided by the envelope that is stored for direct
    // values.
    const float ra = (float(kViewHeight - 5) - a.y()) / float(kViewHeight - 10);
    const float rb = (float(kViewHeight - 5) - b.y()) / float(kViewHeight - 10);
    EXPECT_TRUE(std::isnan(values.at(0)));
    EXPECT_FLOAT_EQ(values.at(1), ra);
    EXPECT_NEAR(values.at(2), (ra + rb) / 2, 1e-5);
    EXPECT_FLOAT_EQ(values.at(3), rb);
    EXPECT_TRUE(std::isnan(values.at(4)));
    op.onMouseUp(&up);
    // The release turns the preview into a single undo step, after which there is no line left to
    // show.
    EXPECT_EQ(undo()->count(), 1);
    EXPECT_TRUE(std::isnan(op.getTempValue({ta}).first()));
}

// A stroke keeps the level of the curve it was pressed on; idle, the level is the front's.
TEST_F(FacePStrokes, LevelOfTheStrokeInProgress)
{
    FacePOperation op(m_state.get(), {});
    use(PA_Air, PM_Envelop, PT_Pen);
    const QPoint a = at(600, 0.5);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(a), QPointF(a), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(a), QPointF(a), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    op.onMouseDown(&down);
    // Changing the front curve during the stroke must not change its level: it stays at 5 for air
    // and drops to formant's 1 only once the button is up.
    m_state->setParamsFront(PA_Formant);
    EXPECT_EQ(op.dirtyType(), 5);
    op.onMouseUp(&up);
    EXPECT_EQ(op.dirtyType(), 1);
}

TEST_F(FacePStrokes, LevelsOfEachCategory)
{
    // The level belongs to the category and must be the same for the stroke, its undo and its
    // redo.
    const struct
    {
        Category category;
        FacePEditMode mode;
        int level;
    } cases[] = {{PA_Air, PM_Envelop, 5}, {PA_Energy, PM_Direct, 2}, {PA_Formant, PM_Envelop, 1},
        {PA_Tension, PM_Envelop, 3}};
    SVSGroup *group = cleanSynthesisGroup(pattern());
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.category));
        // Resets the marks before each action. Without it, the mark left by the stroke would still
        // be there and the checks after undo and redo could pass without either marking anything.
        const auto clean = [&] {
            for (SVSPiece *piece : group->pieces())
                SVSTestSupport::handOverAudio(piece);
        };
        clean();
        use(c.category, c.mode, PT_Pen);
        const QPointF a = pointOf(at(600, 0.7), c.category, c.mode);
        const QPointF b = pointOf(at(1000, 0.9), c.category, c.mode);
        const auto [first, last] = ticksIn(a.x(), b.x());
        stroke({at(600, 0.7), at(1000, 0.9)});
        expectMarkedAt(group, secondsOf(first), secondsOf(last + 1), c.level);
        clean();
        undo()->undo();
        expectMarkedAt(group, secondsOf(first), secondsOf(last + 1), c.level);
        clean();
        undo()->redo();
        expectMarkedAt(group, secondsOf(first), secondsOf(last + 1), c.level);
    }
}

// The tempo changes between the stroke and its undo. The undo must mark the time its ticks have
// now, so seconds remembered from the stroke would point at the wrong place.
TEST_F(FacePStrokes, UndoMarksWithTheTempoInForce)
{
    SVSGroup *group = cleanSynthesisGroup(pattern());
    const auto [first, last] = airStroke();
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false)});
    group->resetNotes();
    for (SVSPiece *piece : group->pieces())
        SVSTestSupport::handOverAudio(piece);
    const double from = Project::instance()->pos2Time(kPatternPos + first);
    const double to = Project::instance()->pos2Time(kPatternPos + last + 1);
    // At 60 beats a minute and 480 ticks a beat, 480 ticks last one second. This confirms that the
    // new tempo is in force before the undo is tried.
    ASSERT_NEAR(from, (kPatternPos + first) / 480.0, 1e-9);

    undo()->undo();

    expectMarkedAt(group, from, to, 5);
}

// The undo has to act on the pattern the stroke was drawn on, not on the one shown when it runs.
TEST_F(FacePStrokes, UndoAfterSwitchingPatternTouchesOnlyItsOwn)
{
    const FacePSnapshot start = snapshot();
    const auto own = pattern();
    SVSGroup *ownGroup = cleanSynthesisGroup(own);
    const auto [first, last] = airStroke();
    const auto other = scene().addPattern(kPatternPos + kPatternDur + 960, 4800);
    SVSGroup *otherGroup = cleanSynthesisGroup(other);
    // The stroke has marked these pieces, so they are cleaned again; the mark found at the end can
    // then only come from the undo.
    for (SVSPiece *piece : ownGroup->pieces())
        SVSTestSupport::handOverAudio(piece);
    m_state->setCurrPattern(track(), other);
    QCoreApplication::processEvents();
    // The shown pattern gets its own air curve, outside the undo stack.
    const float t0 = float(Project::instance()->pos2Time(other->pos() + 100));
    const float t1 = float(Project::instance()->pos2Time(other->pos() + 900));
    other->setBreathiness({QPointF(t0, 1.7), QPointF(t1, 1.7)});
    // Read after the new curve is set and before the undo, so an undo applied to the wrong pattern
    // would show up as a difference.
    const QList<float> otherAir = other->getBreathiness(0, other->paramLength() - 1).data();

    undo()->undo();

    EXPECT_EQ(snapshot(), start);
    EXPECT_EQ(other->getBreathiness(0, other->paramLength() - 1).data(), otherAir);
    expectMarkedAt(ownGroup, secondsOf(first), secondsOf(last + 1), 5);
    for (const SVSPiece *piece : otherGroup->pieces())
        EXPECT_EQ(piece->dirtyType(), SVSDirty::Clean);
}

TEST_F(FacePStrokes, SavedAndReopenedTicksEqual)
{
    airStroke();
    use(PA_Energy, PM_Direct, PT_Pen);
    stroke({at(1500, 0.3), at(1900, 0.6)});
    // Ticks 0 to 2000 take in both strokes as well as the values put there by SetUp.
    const MetaParamInfo air = pattern()->getBreathiness(0, 2000);
    const MetaRealParamInfo energy = pattern()->getRealEnergy(0, 2000);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strokes.qovp"));
    ProjectFileIO::Error error {};
    // The test project has no library and no length, which the reader refuses.
    ProjectInfo live = Project::instance()->getProjectInfo();
    live.singerLibraryId = QStringLiteral("user1");
    live.duration = kPatternPos + kPatternDur;
    ASSERT_TRUE(ProjectFileIO::saveProject(live, path, &error)) << int(error);
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    ASSERT_EQ(error, ProjectFileIO::NoError);
    std::shared_ptr<SingPatternInfo> saved;
    for (const auto &t : info.tracks) {
        // Tracks of other kinds give a null pointer and are skipped. The pattern is then
        // recognised by its position.
        if (const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(t)) {
            for (const auto &p : sing->patterns) {
                if (p->pos == kPatternPos)
                    saved = p;
            }
        }
    }
    ASSERT_TRUE(saved);
    const auto reopened = std::make_shared<SingPattern>(saved);
    const MetaParamInfo airBack = reopened->getBreathiness(0, 2000);
    const MetaRealParamInfo energyBack = reopened->getRealEnergy(0, 2000);
    // Has to hold before the loop, which indexes both lists by the same tick.
    ASSERT_EQ(airBack.data().size(), air.data().size());
    // The file keeps three decimals: within half a thousandth, and the float rounding of it.
    for (qsizetype i = 0; i < air.data().size(); ++i)
        ASSERT_NEAR(airBack.data().at(i), air.data().at(i), 5.01e-4) << i;
    // The mask must come back exactly, with no tolerance. Values are compared only where it is
    // set, since the numbers under unset ticks carry no meaning.
    EXPECT_EQ(energyBack.mask(), energy.mask());
    for (qsizetype i = 0; i < energy.data().size(); ++i) {
        if (energy.mask().at(i)) {
            ASSERT_NEAR(energyBack.data().at(i), energy.data().at(i), 5.01e-4) << i;
        }
    }
}
