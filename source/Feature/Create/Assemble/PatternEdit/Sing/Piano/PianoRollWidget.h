#pragma once

#include <QPoint>
#include <QWidget>

class QWheelEvent;
class RIRPianoScaleYAxisCalculator;
class SingPatternEditState;

// The piano-key column left of the piano roll: one key per row of the pitch axis, white and
// black keys with the C keys labelled. Its own y is the scene's y (the view moves it with
// the rows). A left press drags a row selection, a middle press scrolls, Alt with a left
// drag zooms the rows around the pressed pitch, and wheel events go to the view. While the
// rows are folded, the values it reports are row numbers. GUI thread only.
class PianoRollWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 83;

    PianoRollWidget(
        RIRPianoScaleYAxisCalculator *calc, SingPatternEditState *state, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    int hoverPitch() const { return m_hoverPitch; }
    // -1 for none.
    void setHoverPitch(int pitch);
    // Repaint for the current scale and fold; the height follows the row count.
    void setMusicalScale();

    // The row under a local y (a pitch unless folded); -1 outside the rows.
    int rowAt(double y) const;

signals:
    void wheelEventHappened(QWheelEvent *event);
    void middleDragTendToBegin();
    void middleDragMove(int diff);
    void middleDragEnd();
    void pressSelectBegin(int row);
    void pressSelectMove(int row);
    void pressSelectEnd();
    void scaleChangeAsked(double factor);
    // y in the coordinates of the parent view.
    void alignPitchToYAsked(double pitch, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum DragMode { NoDrag, SelectDrag, MiddleDrag, ZoomDrag };

    // The pitch of a row (the row itself unless folded).
    int pitchOfRow(int row) const;
    double pitchAtF(double y) const;

    RIRPianoScaleYAxisCalculator *m_calc;
    SingPatternEditState *m_state;
    int m_hoverPitch = -1;
    DragMode m_drag = NoDrag;
    QPoint m_pressPos;
    // Drags measure in screen and parent terms: the column itself scrolls with the rows.
    double m_pressGlobalY = 0;
    double m_pressParentY = 0;
    int m_lastRow = -1;
    double m_zoomStartFactor = 1;
    double m_zoomPitch = 0;
};
