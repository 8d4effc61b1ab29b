/*
 * Draws the piano-key column and turns mouse and wheel input on it into signals; the receivers do
 * the zooming, scrolling and selecting. Geometry goes through rowHeight, rowY and rowAtY, which
 * ask the axis calculator or, when it is null, compute evenly spaced rows. A press starts a strip
 * drag, a middle drag or a key sweep, and the flags it sets decide where later moves go until a
 * release clears them. Input and painting meet in m_hoverPitch and m_pressedPitch: handlers store
 * a pitch and ask for a repaint. The row count is cached in m_toneCount, so setMusicalScale must
 * run whenever the calculator's count changes.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kBlackKey(0x1A, 0x1B, 0x1F);
const QColor kBlackKeyHighlightOutline(0x1A, 0x1E, 0x27);
const QColor kLabelRule(0x64, 0x68, 0x76);
// Tonic rows and scale stripes when no track gives its colour.
const QColor kAccent(0x90, 0x87, 0xF6);

// Strip and key block together take 28 + 54 = 82 px of the 83-px width, so in the scale views the
// last pixel column keeps the background colour.
constexpr int kKeyBlockWidth = 54;
constexpr int kStripeWidth = 4;
constexpr int kLabelCentreX = 14;
// Pitches outside this range are dimmed: the notes' own pitch limits.
constexpr int kBrightLow = 40;
constexpr int kBrightHigh = 90;
// The white key that holds pitch 91, the first one above the bright range.
constexpr int kFirstDimWhiteKey = 53;
constexpr int kWhiteKeyCount = 76;
// Horizontal travel, in pixels, that multiplies the scale by e: 60 px to the right gives about
// 2.72 times the starting scale, 60 px to the left about 0.37 times.
constexpr double kZoomPixelsPerE = 60.0;
// The two tangents split drag directions into near vertical (within 30 degrees), near horizontal
// (within 30 degrees) and a middle zone that decides nothing.
constexpr double kTan30 = 0.5773502691896256;
constexpr double kTan60 = 1.7320508075688767;
constexpr int kWhiteKeySteps[7] = {0, 2, 4, 5, 7, 9, 11};

// Returns an invalid QColor when there is no state or no current track. Painters test isValid() to
// fall back to the accent colour or to leave out the highlight.
QColor currTrackColour(const SingPatternEditState *state)
{
    if (!state || !state->currTrack())
        return QColor();
    return state->currTrack()->color();
}
} // namespace

PianoRollWidget::PianoRollWidget(
    RIRPianoScaleYAxisCalculator *calc, SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_scaleCalc(calc)
    , m_state(state)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hovering needs move events while no button is held, which Qt delivers only with tracking on.
    setMouseTracking(true);
    // Qt no longer clears the widget before a paint, so each paint routine has to cover the whole
    // rectangle itself; they do so with their first fillRect.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_scaleCalc) {
        m_toneCount = m_scaleCalc->toneCount();
        // This handler follows a change of row height only. It does not read the row count again;
        // that is the job of setMusicalScale.
        connect(m_scaleCalc, &RIRScaleAxisCalculator::scaleChanged, this, [this]() {
            updateGeometry();
            // No layout places the column: its height must follow the rows itself.
            resize(sizeHint());
            update();
        });
    }
    if (m_state) {
        connect(m_state, &SingPatternEditState::currTrackColorChanged, this,
            qOverload<>(&QWidget::update));
    }
    resize(sizeHint());
}

// ---- geometry ----------------------------------------------------------------------------

QSize PianoRollWidget::sizeHint() const
{
    return QSize(kWidth, static_cast<int>(m_toneCount * rowHeight()));
}

QSize PianoRollWidget::minimumSizeHint() const
{
    // Uses the smallest row height the calculator allows, while sizeHint uses the current one.
    const double minRow =
        m_scaleCalc ? m_scaleCalc->minSemitoneHeight() : RIRPianoScaleYAxisCalculator::kScaleBase;
    return QSize(kWidth, static_cast<int>(m_toneCount * minRow));
}

double PianoRollWidget::rowHeight() const
{
    return m_scaleCalc ? m_scaleCalc->semitoneHeight() : RIRPianoScaleYAxisCalculator::kScaleBase;
}

double PianoRollWidget::rowY(double row) const
{
    if (m_scaleCalc)
        return m_scaleCalc->getPaintYForSemitone(row);
    // Rows count upwards while y grows downwards, so row 0 ends at the column's bottom. With 128
    // rows of 20 px, row 0 has its bottom edge at 2560 and row 127 at 20.
    return (m_toneCount - row) * rowHeight();
}

double PianoRollWidget::rowAtY(double y) const
{
    if (m_scaleCalc)
        return m_scaleCalc->getSemitoneForPaintY(y);
    return m_toneCount - y / rowHeight();
}

bool PianoRollWidget::isFolded() const
{
    // The fold counts only while the musical scale itself is on, matching the choice made in
    // paintEvent.
    return m_scaleCalc && m_scaleCalc->isMusicalScaleOn() && m_scaleCalc->isMusicalScaleFoldOn();
}

void PianoRollWidget::rowAndPitchAt(double y, int *row, int *pitch) const
{
    // The y is rounded to a whole pixel before the row is worked out. With 128 rows of 20 px and
    // no calculator, y 89.7 becomes 90, 128 - 4.5 gives 123.5, and the cast drops the fraction to
    // row 123. The clamp guards the cast to int, not the column's limits, so a pointer dragged
    // past either end can yield a row that does not exist.
    const double snapped = std::round(y);
    const double r = rowAtY(snapped);
    // A pointer far outside the column still gives a number, never undefined behaviour.
    const double clamped = std::isfinite(r) ? std::clamp(r, -1e6, 1e6) : 0.0;
    *row = static_cast<int>(clamped);
    *pitch = isFolded() ? m_scaleCalc->getNormalToneForMSFoldOnTone(*row) : *row;
}

double PianoRollWidget::anchorPitchAt(double y) const
{
    // Unlike rowAndPitchAt, this keeps the fraction and does not round y, because a pan or zoom
    // anchored to a whole row would jump by up to a row when it starts.
    const double row = rowAtY(y);
    // The view aligns pitches; while folded it maps them back to their rows, so the grabbed
    // row stays under the pointer.
    if (isFolded())
        return m_scaleCalc->getNormalToneForMSFoldOnToneF(row);
    return row;
}

int PianoRollWidget::whiteKeyToSemitone(int whiteKey)
{
    // Whole octaves add 12 and the remainder picks the step within the octave: white key 53 is 7
    // octaves and remainder 4, so 84 + 7 = pitch 91.
    return (whiteKey / 7) * 12 + kWhiteKeySteps[((whiteKey % 7) + 7) % 7];
}

double PianoRollWidget::whiteKeyHeight() const
{
    // Seven equal white keys share the height of twelve rows, so their edges meet the row edges
    // only at octave boundaries. Rows of 14 px give white keys of 24 px.
    return rowHeight() * 12.0 / 7.0;
}

double PianoRollWidget::getPaintYForWhiteKey(double whiteKey) const
{
    // Gives the bottom edge of a white key. The base is truncated to int exactly as in
    // paintRollScaleOff, so that this edge falls on the painted key's edge; getWhiteKeyForPaintY
    // must keep the same base to remain the inverse.
    return static_cast<int>(rowHeight() * 128) - whiteKey * whiteKeyHeight();
}

double PianoRollWidget::getWhiteKeyForPaintY(double y) const
{
    return (static_cast<int>(rowHeight() * 128) - y) / whiteKeyHeight();
}

void PianoRollWidget::setHoverPitch(int pitch)
{
    if (pitch == m_hoverPitch)
        return;
    m_hoverPitch = pitch;
    update();
}

void PianoRollWidget::setMusicalScale()
{
    // The count has to be refreshed before the resize, since sizeHint multiplies it by the row
    // height.
    m_toneCount = m_scaleCalc ? m_scaleCalc->toneCount() : 128;
    updateGeometry();
    resize(sizeHint());
    update();
}

// ---- input -------------------------------------------------------------------------------

void PianoRollWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A second button during a strip drag changes nothing: that drag owns the pointer.
    if (m_stripPressed)
        return;
    const QPointF pos = event->position();
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    // A press in the strip while a key interaction runs belongs to that interaction: the
    // strip would take its release and leave it running.
    if (pos.x() < kStripWidth && !m_pressSelecting && !m_middlePressed) {
        // Set for whichever button was pressed. With a right press the drag state stays 0, so
        // moves do nothing but reset the cursor, yet the strip still owns the pointer until the
        // release.
        m_stripPressed = true;
        if (buttons & (Qt::LeftButton | Qt::MiddleButton)) {
            m_stripDragState = 1;
            // At this stage the anchor only measures the distance to the drag threshold. stripMove
            // replaces it, and fills in the scale and pitch, once the drag begins.
            m_anchorGlobalPos = event->globalPosition();
            m_stripPanOnly = buttons.testFlag(Qt::MiddleButton);
            if (m_stripPanOnly)
                setCursor(Qt::ClosedHandCursor);
        }
        return;
    }
    if (m_middlePressed)
        return;
    // A middle press is allowed during a key sweep and leaves m_pressSelecting set. While the
    // middle drag moves, the sweep gets no moves, and the next release ends both.
    if (buttons & Qt::MiddleButton) {
        m_middlePressed = true;
        m_middlePressGlobalPos = event->globalPosition();
        emit middleDragTendToBegin();
        update();
        return;
    }
    // Another button while a sweep runs keeps that sweep and its first row.
    if (m_pressSelecting)
        return;
    int row = 0;
    int pitch = 0;
    rowAndPitchAt(pos.y(), &row, &pitch);
    m_pressSelecting = true;
    if (m_state)
        m_state->hintPitch(pitch, false);
    m_pressedPitch = pitch;
    // Remembering the row before any move means the sweep stays silent until the pointer reaches a
    // different row. Row and pitch are stored separately because they differ while folded.
    m_lastSelectRow = row;
    emit pressSelectBegin(row);
    update();
}

void PianoRollWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_stripPressed) {
        stripMove(event);
        return;
    }
    if (m_middlePressed) {
        const QPointF global = event->globalPosition();
        // Until the pointer has passed the drag distance, the event falls through to keysMove, so
        // hover and sweep go on working during a middle click that wobbles slightly.
        if (!m_middleDragging
            && (global - m_middlePressGlobalPos).manhattanLength()
                > QApplication::startDragDistance()) {
            m_middleDragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_middleDragging) {
            // Carries the total offset since the press, not the step since the last move: pressed
            // at y 300 and now at 340 sends 40, and moving back to 310 sends 10. Global
            // coordinates are used because the column itself may move while the view scrolls.
            emit middleDragMove(static_cast<int>(global.y() - m_middlePressGlobalPos.y()));
            update();
            return;
        }
    }
    keysMove(event);
}

void PianoRollWidget::keysMove(QMouseEvent *event)
{
    int row = 0;
    int pitch = 0;
    rowAndPitchAt(event->position().y(), &row, &pitch);
    // Hover is tracked with or without a button held; the sweep part below runs only after a press
    // on the keys.
    if (pitch != m_hoverPitch) {
        m_hoverPitch = pitch;
        update();
    }
    if (!m_pressSelecting)
        return;
    m_pressedPitch = pitch;
    // The scene records every selection update as an undo step: only a new row is one.
    if (row != m_lastSelectRow) {
        m_lastSelectRow = row;
        emit pressSelectMove(row);
    }
    if (m_state)
        m_state->hintPitch(pitch, false);
    update();
}

void PianoRollWidget::reanchorStrip(const QPointF &globalPos, double localY)
{
    // Position, scale and pitch are taken together. Each later zoom or pan step is computed from
    // this trio, so rounding does not pile up from move to move.
    m_anchorGlobalPos = globalPos;
    m_anchorScale = m_scaleCalc ? m_scaleCalc->scaleFactor() : 1.0;
    m_anchorPitch = anchorPitchAt(localY);
}

// Drag states: 0 is no drag, 1 is pressed but still within the drag distance, 2 is dragging. State
// 2 decides between zoom and pan on each move and re-anchors whenever that choice flips.
void PianoRollWidget::stripMove(QMouseEvent *event)
{
    const QPointF global = event->globalPosition();
    const double localY = event->position().y();
    if (m_stripDragState == 0) {
        setCursor(Qt::ArrowCursor);
        m_zoomCursorShown = false;
    } else if (m_stripDragState == 1
        && (global - m_anchorGlobalPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_stripDragState = 2;
        // Resetting the last position makes the first step zero, so this event picks no new
        // direction and the view does not jump by the threshold distance.
        m_lastGlobalPos = global;
        reanchorStrip(global, localY);
    }
    if (m_stripDragState == 2) {
        // Starts from the mode used last, which the release does not reset, so a new drag keeps
        // that mode until a step is clearly vertical or horizontal.
        bool zoom = m_stripZooming;
        if (m_stripPanOnly) {
            setCursor(Qt::ClosedHandCursor);
            m_zoomCursorShown = false;
            zoom = false;
        } else {
            const double dx = global.x() - m_lastGlobalPos.x();
            const double dy = global.y() - m_lastGlobalPos.y();
            if (dx != 0 || dy != 0) {
                // Judges the latest step only, not the whole drag. A step of 3 across and 10 down
                // gives 0.3 and pans, 10 across and 2 down gives 5 and zooms, and 10 by 10 gives 1
                // and keeps the mode, which stops diagonal movement from flickering between the
                // two. A step with no vertical part counts as infinite, hence zoom.
                const double q = dy == 0 ? INFINITY : std::abs(dx / dy);
                if (q < kTan30)
                    zoom = false;
                else if (q > kTan60)
                    zoom = true;
            }
            if (!m_zoomCursorShown) {
                setCursor(
                    CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Zoom, this));
                m_zoomCursorShown = true;
            }
        }
        if (zoom) {
            // Coming from a pan, the old anchor would turn the horizontal travel made during that
            // pan into a sudden zoom.
            if (!m_stripZooming)
                reanchorStrip(global, localY);
            emit scaleChangeAsked(
                std::exp((global.x() - m_anchorGlobalPos.x()) / kZoomPixelsPerE) * m_anchorScale);
            // The scale is asked for first and the alignment second, so the grabbed pitch is put
            // back at the height where the zoom began. The anchor is kept in global coordinates
            // and mapped anew each time, because the column can move within its parent during the
            // drag.
            const QPointF anchorInParent = mapToParent(mapFromGlobal(m_anchorGlobalPos));
            emit alignPitchToYAsked(m_anchorPitch, anchorInParent.y());
            m_stripZooming = true;
        } else {
            if (m_stripZooming)
                reanchorStrip(global, localY);
            // While panning, the grabbed pitch is sent to the pointer's current height, so it
            // follows the hand.
            emit alignPitchToYAsked(m_anchorPitch, mapToParent(event->position()).y());
            m_stripZooming = false;
        }
    }
    m_lastGlobalPos = global;
}

void PianoRollWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A strip press is accepted only when no key interaction is running, so there is no sweep or
    // middle drag to finish here.
    if (m_stripPressed) {
        m_stripPressed = false;
        m_stripDragState = 0;
        m_stripPanOnly = false;
        m_zoomCursorShown = false;
        setCursor(Qt::ArrowCursor);
        return;
    }
    // The flags are copied and cleared before the signals go out, so a slot that queries this
    // widget already sees the interaction as over. Which button was released is not checked: the
    // first release ends sweep and middle drag alike.
    const bool middleDragged = m_middleDragging;
    const bool selecting = m_pressSelecting;
    m_middlePressed = false;
    m_middleDragging = false;
    m_middlePressGlobalPos = QPointF();
    m_pressSelecting = false;
    m_pressedPitch = -1;
    m_lastSelectRow = -1;
    setCursor(Qt::ArrowCursor);
    // Sent only if the drag distance was passed. A plain middle click therefore emits
    // middleDragTendToBegin with no matching end.
    if (middleDragged)
        emit middleDragEnd();
    if (selecting)
        emit pressSelectEnd();
    if (m_state)
        m_state->resetLastHintedPitch();
    update();
}

void PianoRollWidget::wheelEvent(QWheelEvent *event)
{
    if (m_middlePressed) {
        // Ignoring the event lets Qt offer it to the parent widget instead.
        event->ignore();
        return;
    }
    if (event->position().x() > kStripWidth) {
        emit wheelEventHappened(event);
        return;
    }
    // The strip turns the wheel into the view's time zoom.
    QWheelEvent copy(event->position(), event->globalPosition(), event->pixelDelta(),
        event->angleDelta(), event->buttons(), Qt::ShiftModifier | Qt::ControlModifier,
        event->phase(), event->inverted(), event->source(), event->pointingDevice());
    // The copy lives on the stack, so receivers must be done with it when the emit returns; a
    // queued connection would hold a dangling pointer. Accepting or ignoring the copy does not
    // affect the original event.
    emit wheelEventHappened(&copy);
}

void PianoRollWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hoverPitch != -1) {
        m_hoverPitch = -1;
        update();
    }
    update();
}

// ---- painting ----------------------------------------------------------------------------

void PianoRollWidget::paintEvent(QPaintEvent *)
{
    // The two scale painters use m_scaleCalc without a null check and rely on this test.
    if (m_scaleCalc && m_scaleCalc->isMusicalScaleOn()) {
        if (m_scaleCalc->isMusicalScaleFoldOn())
            paintRollFoldOn();
        else
            paintRollScaleOn();
        return;
    }
    paintRollScaleOff();
}

void PianoRollWidget::paintLabel(QPainter &painter, int pitch, double line) const
{
    const QString text = SingPatternEditUtils::getKeySign(pitch);
    QRect rect = painter.fontMetrics().boundingRect(text);
    // The text sits just above its row's bottom edge and is centred on x 14, the middle of the
    // strip: a label 20 px wide starts at x 4.
    rect.moveBottom(static_cast<int>(line - 1));
    rect.moveLeft(kLabelCentreX - rect.width() / 2);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.setPen(QPen(kLabelRule, 1));
    painter.drawLine(QPointF(0, static_cast<int>(line)), QPointF(kStripWidth, static_cast<int>(line)));
}

// Darkens from the top down to upperEnd and from lowerStart to the bottom. An upperEnd of 0 or a
// lowerStart equal to the height leaves that band out.
void PianoRollWidget::paintDimming(QPainter &painter, double upperEnd, double lowerStart) const
{
    painter.save();
    painter.setOpacity(0.3);
    if (upperEnd > 0)
        painter.fillRect(QRectF(0, 0, width(), upperEnd), Qt::black);
    const double lowerHeight = (height() - 1) + 0.5 - lowerStart;
    if (lowerHeight > 0)
        painter.fillRect(QRectF(0, lowerStart, width(), lowerHeight), Qt::black);
    painter.restore();
}

void PianoRollWidget::paintScaleRow(QPainter &painter, int pitch, double bottom,
    const QColor &track, const QColor &mark) const
{
    const double sh = rowHeight();
    const QRectF rect(kStripWidth, bottom - sh, kKeyBlockWidth, sh);
    const bool hovered = pitch == m_hoverPitch;
    const bool pressed = pitch == m_pressedPitch;
    const bool tonic = SingPatternEditUtils::isPrimaryKey(pitch, m_scaleCalc->currPrimaryTone());

    QColor fill = SingPatternEditUtils::isBlackKey(pitch) ? kBlackKey : QColor(Qt::white);
    // A hovered tonic shows its key under the half-transparent highlight.
    if (tonic && !(hovered && !pressed))
        fill = mark;
    painter.fillRect(rect, fill);
    if (track.isValid() && (hovered || pressed)) {
        QColor highlight = track;
        if (!pressed)
            highlight.setAlphaF(0.5);
        painter.fillRect(rect, highlight);
    }
    // Rows that the fold keeps only because a note uses them are not scale tones, so they get no
    // stripe; the tonic is already filled as a whole.
    if (m_scaleCalc->isMusicalScaleTone(pitch) && !tonic) {
        painter.fillRect(
            QRectF(rect.right() - kStripeWidth, rect.top(), kStripeWidth, rect.height()), mark);
    }
}

void PianoRollWidget::paintRollScaleOff()
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const double sh = rowHeight();
    const double wk = whiteKeyHeight();
    const int base = static_cast<int>(128 * sh);
    const bool hasTrack = m_state && m_state->currTrack();
    const QColor track = currTrackColour(m_state);
    // Reports whether a key needs a highlight and sets its colour: opaque while pressed, half
    // transparent on hover. Without a current track there is no highlight.
    const auto highlightOf = [&](int pitch, QColor *colour) {
        const bool pressed = m_pressSelecting && pitch == m_pressedPitch;
        if (!hasTrack || !(pitch == m_hoverPitch || pressed))
            return false;
        *colour = track;
        if (!pressed)
            colour->setAlphaF(0.5);
        return true;
    };

    const QPen outline(kBlackKey, 2);
    painter.setPen(outline);
    // White keys are drawn first and at full width, because the black keys are painted over their
    // left part afterwards.
    for (int w = 0; w < kWhiteKeyCount; ++w) {
        const QRectF key(27, base - (w + 1) * wk, 56, wk);
        painter.setBrush(Qt::white);
        painter.drawRect(key);
        QColor highlight;
        if (highlightOf(whiteKeyToSemitone(w), &highlight)) {
            painter.setBrush(highlight);
            painter.drawRect(key);
        }
    }

    painter.setOpacity(1);
    for (int s = 0; s < 128; ++s) {
        if (!SingPatternEditUtils::isBlackKey(s))
            continue;
        const QRectF key(kStripWidth, rowY(s + 1), 28, sh);
        painter.setPen(outline);
        painter.setBrush(kBlackKey);
        painter.drawRect(key);
        QColor highlight;
        if (highlightOf(s, &highlight)) {
            painter.setPen(QPen(kBlackKeyHighlightOutline, 1));
            painter.setBrush(highlight);
            painter.drawRect(key.adjusted(-1, -1, 0, 0));
        }
    }
    painter.setBrush(Qt::NoBrush);

    for (int s = 0; s < 128; ++s) {
        if (s == m_hoverPitch || s == m_pressedPitch || SingPatternEditUtils::isPrimaryKey(s, 0))
            paintLabel(painter, s, rowY(s));
    }
    // The upper band ends at a white key's edge rather than a row's, so it does not cut through a
    // key: key 53 starts 53 * 12 / 7 = 90.86 rows up, slightly below the edge of row 91.
    paintDimming(painter, getPaintYForWhiteKey(kFirstDimWhiteKey), rowY(kBrightLow));
}

void PianoRollWidget::paintRollScaleOn()
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const QColor track = currTrackColour(m_state);
    const QColor mark = track.isValid() ? track : kAccent;
    const int tonic = m_scaleCalc->currPrimaryTone();
    const QPen separator(kBlackKey, 1);
    for (int s = 0; s < 128; ++s) {
        const double bottom = rowY(s);
        paintScaleRow(painter, s, bottom, track, mark);
        painter.setPen(separator);
        // The half-pixel offset keeps the line inside this row's own bottom pixel, where the next
        // row, painted above it, does not cover it.
        painter.drawLine(QPointF(kStripWidth, bottom - 0.5),
            QPointF(kStripWidth + kKeyBlockWidth, bottom - 0.5));
    }
    for (int s = 0; s < 128; ++s) {
        if (s == m_hoverPitch || s == m_pressedPitch || SingPatternEditUtils::isPrimaryKey(s, tonic))
            paintLabel(painter, s, rowY(s));
    }
    // The bottom edge of row 91 is the top edge of row 90, so the bands leave exactly pitches 40
    // to 90 bright.
    paintDimming(painter, rowY(kBrightHigh + 1), rowY(kBrightLow));
}

void PianoRollWidget::paintRollFoldOn()
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const QColor track = currTrackColour(m_state);
    const QColor mark = track.isValid() ? track : kAccent;
    const int tonic = m_scaleCalc->currPrimaryTone();
    const QPen separator(kBlackKey, 1);
    double upperEnd = 0; // 0: no band
    bool upperFound = false;
    double lowerStart = height(); // no band
    int row = 0;
    for (int p = 0; p < 128; ++p) {
        // Keeps scale tones plus pitches in use by notes, and row counts only those. If 0, 2 and 4
        // are scale tones and a note sits on 1, pitch 2 lands on row 2; without that note it lands
        // on row 1. This numbering has to agree with getNormalToneForMSFoldOnTone, which the
        // labels and the pointer lookup use.
        if (!m_scaleCalc->isMusicalScaleTone(p) && !m_scaleCalc->isCurrNotePitch(p))
            continue;
        const double bottom = rowY(row);
        paintScaleRow(painter, p, bottom, track, mark);
        // The lowest row only gets its line when it is pitch 0.
        if (row > 0 || p == 0) {
            painter.setPen(separator);
            painter.drawLine(QPointF(kStripWidth, bottom - 0.5),
                QPointF(kStripWidth + kKeyBlockWidth, bottom - 0.5));
        }
        // Overwritten on each kept pitch below 40, so it ends as the top edge of the highest one:
        // with 36, 38 and 41 kept, the band starts at the top of 38.
        if (p <= kBrightLow - 1)
            lowerStart = bottom - rowHeight();
        // Only the first kept pitch from 91 upwards sets this edge, as the band must begin at the
        // lowest dimmed row.
        if (p >= kBrightHigh + 1 && !upperFound) {
            upperEnd = bottom;
            upperFound = true;
        }
        ++row;
    }
    // The cached count can lag behind the calculator until setMusicalScale runs; the smaller of
    // the two keeps j valid for both.
    const int rows = std::min(m_toneCount, m_scaleCalc->toneCount());
    for (int j = 0; j < rows; ++j) {
        const int p = m_scaleCalc->getNormalToneForMSFoldOnTone(j);
        if (p == m_hoverPitch || p == m_pressedPitch || SingPatternEditUtils::isPrimaryKey(p, tonic))
            paintLabel(painter, p, rowY(j));
    }
    paintDimming(painter, upperEnd, lowerStart);
}
