#pragma once

#include <QList>
#include <QPointF>

#include <memory>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBaseRender.h"

class SingNote;

// The breath marks before the notes: painted slots and breaths, selection, click-to-add,
// dragging a breath's start, deleting the selected ones; one undo step per change.
class FacePBreathRender : public FacePBaseRender
{
public:
    FacePBreathRender(FacePView *view, SingPatternEditState *state);
    ~FacePBreathRender() override;

    void draw(QPainter *painter, const QRect &rect, FaceP::Category category,
        FaceP::FacePEditMode mode) override;
    void onMouseDown(QMouseEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;
    void onMouseUp(QMouseEvent *event) override;

    void deleteSelectedBr();
    void selectAllBr();
    void clearBrSelection();

    // The slots of the last paint (left x, right x) and their note indexes, last note first.
    const QList<QPointF> &breathRanges() const { return m_brRanges; }
    const QList<int> &breathNoteIndexes() const { return m_brNoteIndexes; }
    bool isDragging() const { return m_dragging; }
    int hoverIndex() const { return m_hoverIndex; }

private:
    // Global seconds of a pattern tick.
    double tickTime(int patternTick) const;
    // Where the breath of note i may begin at the earliest: the previous note's end, or the
    // pattern's start for the first note, so breaths stay inside the pattern.
    double prevEndTime(int noteIndex) const;
    // The note of index i when it still names one of the current pattern's notes.
    std::shared_ptr<SingNote> noteAt(int noteIndex) const;
    void setBreathSelection(bool selected, const std::shared_ptr<SingNote> &only = {});
    // A drag whose note or pattern is gone: the live length goes back, nothing is pushed.
    bool dragIsStale() const;
    void updateCursor();

    QList<QPointF> m_brRanges;
    QList<int> m_brNoteIndexes;
    bool m_dragging = false;
    int m_dragIndex = 0;
    int m_hoverIndex = -1;
    int m_dragStartBrLen = 0;
    // What the drag began on, to tell a stale index from a live one.
    std::weak_ptr<SingNote> m_dragNote;
    std::weak_ptr<SingPattern> m_dragPattern;
};
