#pragma once

#include <QColor>
#include <QRectF>

#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"

class AudioPatternEditState;
class QGraphicsSceneMouseEvent;
class QPainter;

// The audio editor's scene. It holds no items: the background shows the edited pattern's
// track colour (grey when disabled), the selected range, the grid and the waveform; the
// foreground the analysed beats, the tempo and scale bands, a veil outside the clip, the
// playhead and the caret. A press on empty space moves the caret and records the selection
// change as one undo step at release; a right click opens the context menu.
// GUI thread only.
class AudioPatternEditGraphicsScene : public TimelineGraphicsScene
{
    Q_OBJECT

public:
    AudioPatternEditGraphicsScene(RIRTimelineScaleXAxisCalculator *calc,
        AudioPatternEditState *state, QObject *parent = nullptr);

    // Null when the base's state is not an audio editor state.
    AudioPatternEditState *state() const;

    QColor backgroundColor() const override;
    QColor selectionBackgroundColor() const override;
    // The viewport's height; 600 without a view.
    double sceneRectHeightProvider() const override;
    QRectF selectionRangeRectToDraw() const override;
    QRectF getCaretRect(int track, int tick) const override;
    using TimelineGraphicsScene::getCaretRect;

    // The colour of the waveform, its dots and the lane centre lines.
    QColor waveColor() const;

    // A press took the selection's snapshot; its release records the gesture as one step.
    bool recordsPress() const { return m_pressed; }

public slots:
    // The range of the one edited pattern in single mode, the project's length otherwise.
    void rebuild();
    // Selects the whole scene as one undo step (none when it already is selected).
    void selectAll();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

    // Viewport columns fromX..toX (inclusive): an interpolated curve per lane, with a dot on
    // every real sample once samples are at least 4 px apart.
    void drawWaveLine(QPainter *painter, int fromX, int toX);
    // Viewport columns fromX..toX: the min/max envelope per lane, rasterised at device
    // resolution and drawn in strips of rows.
    void drawWaveArea(QPainter *painter, int fromX, int toX);

private:
    void drawAnalysedBeats(QPainter *painter);
    void drawClipVeil(QPainter *painter);
    void showContextMenu(QGraphicsSceneMouseEvent *event);
    bool hasItemAt(const QPointF &scenePos) const;

    // The sample positions of viewport columns fromX..toX. While a background paint runs,
    // its style runs read the columns it mapped (m_framePositions, from column 0 on) instead
    // of mapping them again.
    QList<double> samplePositions(int rate, int fromX, int toX) const;
    QList<double> m_framePositions;

    QColor m_waveTint {0, 0, 0, 221};
    AudioPatternEditSelectionSnapshot m_pressSnapshot;
    bool m_pressed = false;
};
