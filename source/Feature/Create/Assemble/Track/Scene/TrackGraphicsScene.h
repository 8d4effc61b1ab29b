#pragma once

#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointer>

#include <memory>
#include <utility>

#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"

class BasePattern;
class BaseTrack;
class PatternBaseGraphicsObject;
class PatternTrack;
class QUndoCommand;
class RIRTrackScaleYAxisCalculator;
class SingTrack;
class TrackViewState;

// The arrangement's scene: one row per track of the live project, one item per pattern. The
// items are listed in the order of adding and indexed twice: the opaque item of each pattern,
// and the action-transparent preview items by their id (0 dry-vocal conversion, 1 recording;
// a ghost left by a move has id -1 and is in neither index). The selection is a tick range
// (the state's horizontal selection) times a track range (the state's vertical selection).
// The calculators and the state are not owned. GUI thread only.
class TrackGraphicsScene : public TimelineGraphicsScene
{
    Q_OBJECT

public:
    TrackGraphicsScene(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state, QObject *parent = nullptr);
    ~TrackGraphicsScene() override;

    TrackViewState *trackState() const { return m_trackState; }
    RIRTrackScaleYAxisCalculator *scaleCalcY() const { return m_scaleCalcY; }

    // One empty row below the last track.
    double sceneRectHeightProvider() const override;
    QRectF selectionRangeRectToDraw() const override;
    QList<QLineF> invertedPlayheadProvider(
        double position, const QLineF &playheadLine) const override;
    QRectF getCaretRect(int track, int tick) const override;

    // ---- pattern items -----------------------------------------------------------------

    // In the order of adding.
    const QList<PatternBaseGraphicsObject *> &patternItems() const { return m_patternItems; }
    bool havePreview() const;
    // The scene owns the item from here; an item added already is only placed again. A
    // second opaque item of a pattern takes over the pattern's index entry.
    void addPatternItem(PatternBaseGraphicsObject *item);
    // Hands the item back to the caller, who deletes it; an unknown item is ignored.
    void removePatternItem(PatternBaseGraphicsObject *item);
    // Empties the list and the indexes and deletes every item of the scene.
    void clearPatternItems();
    // The opaque item of the pattern; null when it has none here.
    PatternBaseGraphicsObject *getPatternItemFor(const std::shared_ptr<BasePattern> &pattern) const;
    // Removes (without deleting) the transparent items of the id, or of every id for -1.
    void clearActionTransparentPatterns(int id);

    // ---- previews ----------------------------------------------------------------------

    // Turns every item's preview into child commands of parent, one undo step: with a
    // parent the caller pushes it, without one the scene pushes a new parent itself. When
    // nothing previews or one preview may not commit, every preview is dropped, the items
    // the edit made are deleted, and the answer is false. Refused while a commit runs.
    bool commitPreviews(QUndoCommand *parent = nullptr);
    // Returns every item to its pattern's committed values; changes no model object.
    void discardPreviews();
    // False when any previewing item may not commit.
    bool canCommitPreview() const;
    bool commitSessionActive() const { return m_commitSessionActive; }

    // ---- split -------------------------------------------------------------------------

    // Previews the cut at cutTick of every item whose visible span holds it strictly: the
    // item keeps the part before, a new item of a copy of its pattern the part after (or is
    // marked deleted when less than 15 ticks remain). The last new item goes to newItem when
    // given; audio items are left whole with leaveAudioUncut. True when any item spans the
    // tick, also when it was left whole.
    bool previewSplitPattern(const QList<PatternBaseGraphicsObject *> &items, int cutTick,
        PatternBaseGraphicsObject **newItem, bool leaveAudioUncut);

    // ---- selection ---------------------------------------------------------------------

    // Items with the graphics selected flag, in the scene's order of selected items.
    QList<PatternBaseGraphicsObject *> selectedPatternItems() const;
    // The rest in list order; allowLine lets a caret line count.
    QList<PatternBaseGraphicsObject *> fullySelectedPatternItems() const;
    QList<PatternBaseGraphicsObject *> partiallySelectedPatternItems(bool allowLine) const;
    QList<PatternBaseGraphicsObject *> strictPartiallySelectedPatternItems(bool allowLine) const;
    // Selects exactly the items that lie wholly inside the selection.
    void syncPatternSelectedStateWithSelectionRange();
    // The selection becomes the smallest one enclosing the selected items. With none
    // selected, a range is cleared and a caret line kept.
    void buildSelectionRangeFromPatternSelectedState();

    // A track range shown while a drag previews; (-1, -1) when none.
    std::pair<int, int> previewVerticalSelection() const { return m_previewVerticalSelection; }
    bool hasPreviewVerticalSelection() const;
    // Ordered and clamped to the project's tracks; (-1, -1) without tracks.
    void setPreviewVerticalSelection(const std::pair<int, int> &range);
    // Stored as given.
    void doSetPreviewVerticalSelection(const std::pair<int, int> &range);
    void discardPreviewVerticalSelection();
    // A set preview track range becomes the state's track range.
    void commitPreivewVerticalSelection();
    // The preview track range while one is set, else the state's.
    std::pair<int, int> viewVerticalSelection() const;

    // ---- the pattern drag in progress --------------------------------------------------

    // 0 none, 2 left clip, 3 right clip, 4 move.
    int currPatternDragAction() const { return m_currPatternDragAction; }
    void setCurrPatternDragAction(int action) { m_currPatternDragAction = action; }
    void resetCurrPatternDragAction() { m_currPatternDragAction = 0; }
    // Null when no drag runs or its item is gone.
    QPointer<PatternBaseGraphicsObject> currPatternDragActionSource() const
    {
        return m_currPatternDragActionSource;
    }
    // Emits currPatternDragActionTargetChanged when the guarded item changes.
    void setCurrPatternDragActionSource(QPointer<PatternBaseGraphicsObject> source);
    void resetCurrPatternDragActionSource();

    // ---- clipboard ---------------------------------------------------------------------

    // Puts the selected patterns on the clipboard, each cut to the selection's time range;
    // a copy changes nothing else, a cut then deletes what was copied.
    void saveSelectedPatternToClipboard(bool cut);
    // Deletes the patterns the selection covers, cutting those it covers in part, as one
    // undo step; the selection becomes the caret line.
    void deleteSelectedPatterns();
    // Pastes the clipboard's patterns with the clip's first track at trackIndex and its
    // begin at tick, as one undo step. A paste that would break a limit of the project is
    // refused before anything is pushed. True when the paste was committed.
    bool pastePattern(int trackIndex, int tick);
    // Pastes a copy of the selection right after it; the clipboard keeps its content.
    void cloneSelectedPatterns();
    // Selects every pattern item; no undo step.
    void selectAllPattern();
    bool isPasting() const { return m_isPasting; }

public slots:
    // Cuts the patterns the selection covers in part at its begin, then at its end, as one
    // undo step. allowLine lets a caret line cut. True when the step was opened.
    bool splitStrictPartiallySelectedPatterns(bool allowLine = false);

signals:
    void previewVerticalSelectionChanged();
    void currPatternDragActionTargetChanged();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void connectTrackModel();
    void connectSynthesisUpkeep();
    void onTrackAdded(const std::shared_ptr<BaseTrack> &track, bool move);
    void onTrackRemoved(const std::shared_ptr<BaseTrack> &track, bool move);
    // Drops a destroyed item, found by its address only.
    void forgetPatternItem(const QObject *object);
    bool doCommitPreviews(QUndoCommand *parent);
    // The items without the ghosts of a drag, guarded: a commit or discard may delete some.
    QList<QPointer<PatternBaseGraphicsObject>> guardedItemsWithoutGhosts() const;
    // Items no scene holds any more are the caller's no longer: they go on the next turn.
    static void deleteLaterUnplaced(const QList<QPointer<PatternBaseGraphicsObject>> &items);

    TrackViewState *m_trackState;
    RIRTrackScaleYAxisCalculator *m_scaleCalcY;
    QList<PatternBaseGraphicsObject *> m_patternItems;
    QHash<std::shared_ptr<BasePattern>, PatternBaseGraphicsObject *> m_itemsByPattern;
    QHash<int, QList<PatternBaseGraphicsObject *>> m_transparentItemsById;
    std::pair<int, int> m_previewVerticalSelection {-1, -1};
    int m_currPatternDragAction = 0;
    bool m_commitSessionActive = false;
    bool m_isPasting = false;
    QPointer<PatternBaseGraphicsObject> m_currPatternDragActionSource;
};
