#pragma once

#include <QVector>

#include <memory>

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

class SingPattern;
class SingTrack;

// The arrangement's item of a sing pattern: a thumbnail of its notes, with the piano roll's
// window on it while the pattern is open there; its left edge may be dragged before the
// origin. GUI thread only.
class PatternSingGraphicsObject : public PatternBaseGraphicsObject
{
    Q_OBJECT

public:
    PatternSingGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
        std::shared_ptr<SingTrack> track, std::shared_ptr<SingPattern> pattern,
        QGraphicsItem *parent = nullptr);

    // The factory gives this item only a sing pattern and a sing track, or no track.
    std::shared_ptr<SingPattern> pattern() const;
    std::shared_ptr<SingTrack> track() const;

    // Whether committing the preview needs the pattern synthesised again: it moves to
    // another track or shows ticks past the end of its content.
    bool willPreviewDirty() const override;
    bool canExtendTowardBegin() const override { return true; }
    // One full change of the pattern's record: the content moves with the new origin so that
    // it keeps its place in time.
    void extendTowardBegin(QUndoCommand *parent, std::shared_ptr<PatternTrack> track) override;

protected:
    void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset) override;
    std::optional<QByteArray> clientLookKey(const QRectF &rect, QPainter *painter) override;

private:
    // The pitch rows of the track's range in a body of rect's height.
    struct NoteRows
    {
        int maxPitch = 0;
        double height = 0.0;
        double topOffset = 0.0;
    };
    NoteRows noteRows(const QRectF &rect) const;
    // The visible notes' rectangles in body coordinates.
    QVector<QRectF> noteRects(const QRectF &rect, const NoteRows &rows) const;
    double notesOpacity() const;
    // Whether the piano roll shows this pattern: its window is drawn over the notes.
    bool showsPianoWindow() const;
};
