#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionPattern.h"

class QPainter;

// The 44 px strip of the whole-song overview: one row of boxes per pattern track, the
// rectangle of the range the arrangement shows and the play line. Pressing and dragging
// moves the rectangle and reports where to. GUI thread only.
class RIRGlobalVisionWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    explicit RIRGlobalVisionWidget(QWidget *parent = nullptr);
    ~RIRGlobalVisionWidget() override;

    // Keeps a shared copy and repaints.
    void updatePatternView(const RIRGlobalVisionPatternMap &patterns);
    // Ticks; repaints.
    void updateDuration(double duration);
    // Places the rectangle over the visible ticks; nothing for a duration below 1 tick.
    void updateMoveRect(double beginTick, double endTick);
    // The play position in seconds.
    void setPlayTime(double seconds);
    // Scrolls the arrangement to its start 10 ms from now (when the rectangle can move).
    void resetViews();

    void paintTrackList(QPainter *painter);
    // Draws one row at the row cursor; returns the cursor of the next row.
    double paintTrack(QPainter *painter, const QList<RIRGlobalVisionPattern> &patterns);

    double duration() const { return m_duration; }
    double playFraction() const { return m_playFraction; }
    QRect viewportRect() const { return m_viewportRect; }
    double rowHeight() const { return m_rowHeight; }
    bool isDragging() const { return m_dragging; }
    const RIRGlobalVisionPatternMap &patternMap() const { return m_patterns; }

signals:
    // The fraction of the available travel to which the user moved the rectangle.
    void curPercentChanged(double percent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveTo(const QPointF &pos);
    int travel() const;
    int playLineX() const;
    QRect playLineStrip(int x) const;
    // The rows of boxes at the widget's size and pixel ratio, redrawn only when they changed.
    const QPixmap &rowsPixmap();

    double m_rowCursor = 3.0;
    double m_rowHeight = 10.0;
    RIRGlobalVisionPatternMap m_patterns;
    bool m_dragging = false;
    QPoint m_grabOffset;
    double m_duration = 120.0;
    double m_playFraction = 0.0;
    QRect m_viewportRect;
    QPixmap m_rows;
    bool m_rowsValid = false;
    double m_rowsPulse = -1.0;
};
