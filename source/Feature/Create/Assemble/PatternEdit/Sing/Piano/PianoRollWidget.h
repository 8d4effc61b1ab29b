#pragma once

#include <QPointF>
#include <QWidget>

class QWheelEvent;
class RIRPianoScaleYAxisCalculator;
class SingPatternEditState;

// The piano-key column left of the piano roll. Its own y is the scene's y: the view moves it
// with the vertical scroll so every key lies beside its row. It paints a plain keyboard, one
// row per semitone with the musical scale marked, or only the rows the fold keeps. A press on
// the keys sounds the pitch and sweeps a row selection (the scene selects), a middle drag pans,
// a drag in the 28-px label strip zooms (horizontal) or pans (vertical), and wheel turns go to
// the view. Rows it reports are rows of the y axis (row indices while folded); hover and press
// hold pitches. GUI thread only.
class PianoRollWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 83;
    // Left of this x lies the label strip; a press at it is on the keys, a wheel turn is not.
    static constexpr int kStripWidth = 28;

    PianoRollWidget(
        RIRPianoScaleYAxisCalculator *calc, SingPatternEditState *state, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    RIRPianoScaleYAxisCalculator *scaleCalc() const { return m_scaleCalc; }
    SingPatternEditState *state() const { return m_state; }

    int hoverPitch() const { return m_hoverPitch; }
    // -1 for none.
    void setHoverPitch(int pitch);
    // Follows the y axis's row count after a change of the scale, its key or the fold.
    void setMusicalScale();

    int pressedPitch() const { return m_pressedPitch; }
    bool isStripZooming() const { return m_stripZooming; }

    static int whiteKeyToSemitone(int whiteKey);
    double whiteKeyHeight() const;
    double getPaintYForWhiteKey(double whiteKey) const;
    double getWhiteKeyForPaintY(double y) const;

signals:
    void wheelEventHappened(QWheelEvent *event);
    void middleDragTendToBegin();
    void middleDragMove(int diff);
    void middleDragEnd();
    void pressSelectBegin(int pitch);
    void pressSelectMove(int pitch);
    void pressSelectEnd();
    void scaleChangeAsked(double newScale);
    // scenePitch: a fractional MIDI pitch; viewY in the coordinates of the parent view.
    void alignPitchToYAsked(double scenePitch, double viewY);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintRollFoldOn();
    void paintRollScaleOn();
    void paintRollScaleOff();

    double rowHeight() const;
    // y of the bottom edge of a row.
    double rowY(double row) const;
    double rowAtY(double y) const;
    bool isFolded() const;
    // Row and pitch under a local y.
    void rowAndPitchAt(double y, int *row, int *pitch) const;
    // The fractional pitch under a local y, for the strip's anchor.
    double anchorPitchAt(double y) const;
    void reanchorStrip(const QPointF &globalPos, double localY);
    void stripMove(QMouseEvent *event);
    void keysMove(QMouseEvent *event);

    void paintLabel(QPainter &painter, int pitch, double line) const;
    void paintDimming(QPainter &painter, double upperEnd, double lowerStart) const;
    void paintScaleRow(QPainter &painter, int pitch, double bottom, const QColor &track,
        const QColor &mark) const;

    RIRPianoScaleYAxisCalculator *m_scaleCalc;
    SingPatternEditState *m_state;
    int m_stripDragState = 0;
    bool m_stripPanOnly = false;
    double m_anchorPitch = -1;
    QPointF m_middlePressGlobalPos;
    QPointF m_anchorGlobalPos;
    QPointF m_lastGlobalPos;
    double m_anchorScale = 1;
    bool m_stripZooming = false;
    int m_hoverPitch = -1;
    int m_pressedPitch = -1;
    bool m_stripPressed = false;
    bool m_middlePressed = false;
    bool m_middleDragging = false;
    bool m_pressSelecting = false;
    int m_toneCount = 128;
    // The last row a sweep reported.
    int m_lastSelectRow = -1;
    // The zoom cursor is rendered from a vector image: made once per strip drag.
    bool m_zoomCursorShown = false;
};
