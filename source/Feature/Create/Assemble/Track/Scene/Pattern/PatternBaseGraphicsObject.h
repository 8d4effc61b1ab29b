#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Feature/Create/Assemble/Common/RIRScaleGraphicsObject.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/CellMode.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"

class BasePattern;
class BaseTrack;
class FloatLineEdit;
class PatternTrack;
class QUndoCommand;
class RIRTrackScaleYAxisCalculator;
class TempoManager;
class TrackGraphicsScene;
class TrackViewState;

// The arrangement's item of one pattern on one pattern track. An edit in progress changes
// only the item's preview values; the view values answer the preview or the committed
// pattern, so that logic sees every preview while painting keeps an item that another
// item's edit cuts at its committed place. Item x = 0 is the visible start of the pattern,
// y = 0 the top of its track row. GUI thread only.
class PatternBaseGraphicsObject : public RIRScaleGraphicsObject
{
    Q_OBJECT

public:
    PatternBaseGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
        std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern,
        QGraphicsItem *parent = nullptr);
    ~PatternBaseGraphicsObject() override;

    // ---- state ---------------------------------------------------------------------------

    TrackViewState *state() const { return m_state; }
    // Null when the item is in no arrangement scene.
    TrackGraphicsScene *scene() const;
    RIRTrackScaleYAxisCalculator *scaleCalcY() const;
    std::shared_ptr<PatternTrack> track() const { return m_track; }
    std::shared_ptr<BasePattern> pattern() const { return m_pattern; }

    // ---- scale (item coordinates, ticks and seconds from the visible start) -------------

    void updatePosition() override;
    double getPaintXForTick(double tick) const override;
    double getTickForPaintX(double x) const override;
    double getPaintXForTime(double seconds) const override;
    double getTimeForPaintX(double x) const override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    // ---- previews (the scene commits them all as one step) -------------------------------

    // What the items of one commit share.
    struct PreviewCommitingSessionState
    {
        // Track indexes a track has been prepared for under the commit's parent command.
        QSet<int> preparedTrackIndexes;
    };

    virtual bool willPreviewDirty() const = 0;
    virtual bool canCommitPreview() const;
    // Adds the commands that make the model what the preview shows as children of parent,
    // then leaves the preview. The model changes when parent is pushed.
    virtual void commitPreview(QUndoCommand *parent, PreviewCommitingSessionState &session);
    virtual void discardPreview();
    virtual void setPreviewPos(int pos) { m_previewPos = pos; }
    virtual void setPreviewTrackIndex(int index) { m_previewTrackIndex = index; }

    // ---- view values ---------------------------------------------------------------------

    virtual int viewDur(bool forPaint) const;
    virtual int viewPos(bool forPaint) const;
    virtual int viewBegin(bool forPaint) const;
    virtual int viewClipPos(bool forPaint) const;
    virtual int viewTrackIndex(bool forPaint) const;

    virtual bool isPatternEnabled() const;
    virtual bool canDelete() const { return true; }
    virtual bool shouldBeActionTransparent() const { return m_isDragActionPreviewSrc; }
    virtual int actionTransparentId() const { return -1; }
    // A new item of the same pattern and track, without parent; the caller owns it.
    virtual PatternBaseGraphicsObject *clone() const;

protected:
    bool sceneEvent(QEvent *event) override;
    // Paints the pattern's content into rect, the body in body coordinates; offset is where
    // the body starts in the item.
    virtual void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset)
        = 0;
    // Whether the content is painted under the body's rounded outline; false where it clips
    // itself, since a path clip costs a small item more than its whole content.
    virtual bool clipsContentToRoundedBody() const { return true; }
    // Bytes that change whenever what paintClientPatternArea would paint into rect changes;
    // the content is then kept with the item's frame and repainted only when they differ.
    // None where the content reads more than such bytes can hold: it is painted every time.
    virtual std::optional<QByteArray> clientLookKey(const QRectF &rect, QPainter *painter)
    {
        Q_UNUSED(rect)
        Q_UNUSED(painter)
        return std::nullopt;
    }

public:
    // Content ticks a pattern may hold; 0 for no limit.
    virtual int maxDuration() const { return 0; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // Edge handles clip, the header moves; a body press is the scene's (caret, band).
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

public:
    // The track's colours; #9087F6 and black without a track.
    virtual QColor baseColor() const;
    virtual QColor subColor() const;

protected:
    virtual bool shouldDrawSelectionBackground() const;
    virtual std::optional<QColor> contentBackgroundColor() const { return std::nullopt; }

public:
    virtual double painterBaseOpacity() const { return m_painterBaseOpacity; }
    // The name as shown, at most maxWidth pixels wide.
    virtual QString getViewName(int maxWidth) const;

protected:
    virtual bool shouldDrawNotAllowedOverlay() const { return true; }

public:
    // The view's cursor for the drag in progress, else for what pos (item coordinates)
    // hovers.
    virtual void updateCursor(const QPointF &pos, Qt::KeyboardModifiers modifiers);
    // The tempo map the item's seconds go through: the live project.
    virtual TempoManager *tempoManager() const;
    virtual bool canExtendTowardBegin() const { return false; }
    // Adds the commands that let the pattern start before its origin; none here.
    virtual void extendTowardBegin(QUndoCommand *parent, std::shared_ptr<PatternTrack> track);

    // ---- preview values ------------------------------------------------------------------

    bool isPreview() const { return m_isPreview; }
    void setPreview(bool preview);
    // Loads the preview values from the pattern once, then shows them.
    void beginPreview();
    void initPreview();
    int previewClipPos() const { return m_previewClipPos; }
    void setPreviewClipPos(int clipPos);
    int previewClipDur() const { return m_previewClipDur; }
    void setPreviewClipDur(int clipDur);
    bool previewDeleted() const { return m_previewDeleted; }
    void setPreviewDeleted(bool deleted) { m_previewDeleted = deleted; }
    int previewPos() const { return m_previewPos; }
    int previewTrackIndex() const { return m_previewTrackIndex; }
    // Global tick spans cut out of the pattern's middle.
    QList<std::pair<int, int>> previewInnerClips() const { return m_previewInnerClips; }
    void setPreviewInnerClips(const QList<std::pair<int, int>> &clips)
    {
        m_previewInnerClips = clips;
    }
    // Orders previews that compete for the same ticks: deletions and inner cuts first.
    int previewPriority() const;
    // The global tick spans of the visible span that the inner clips leave, each at least
    // 15 ticks long; empty without inner clips.
    QList<std::pair<int, int>> getValidSectionsInPreview() const;
    // Makes room for this placed item on its track, in the previews of the unselected items
    // it overlaps in ticks there: each is deleted, cut at one end or cut around it.
    void previewExclusive();

    bool isDragActionPreviewSrc() const { return m_isDragActionPreviewSrc; }
    // A ghost left at a moved pattern's old place takes no mouse buttons.
    void setIsDragActionPreviewSrc(bool isSrc);
    bool isClipActionTgt() const { return m_isClipActionTgt; }
    void setIsClipActionTgt(bool isTgt);
    bool isImportDropTgt() const { return m_isImportDropTgt; }
    void setIsImportDropTgt(bool isTgt) { m_isImportDropTgt = isTgt; }
    int dragAction() const { return m_dragAction; }

    // ---- drag and clip -------------------------------------------------------------------

    // What a point (item coordinates) hovers: 1 left edge handle, 2 right edge handle (both
    // only at the header's height), 3 header, 4 body, 0 nothing.
    int glanceHoverTarget(const QPointF &pos) const;
    // Previews the item moved by delta ticks from its own origin.
    void doHMove(double delta);
    // Clip drags of the edges shared with this item, by delta ticks; the most limited
    // item decides the common delta.
    void leftClip(int delta);
    void rightClip(int delta);
    void clipFunc(int delta,
        const std::function<bool(
            const PatternBaseGraphicsObject *, const PatternBaseGraphicsObject *)> &filter,
        const std::function<int(const PatternBaseGraphicsObject *, int)> &round,
        const std::function<void(PatternBaseGraphicsObject *, int)> &apply,
        const std::function<void(int)> &finish);
    // Clip deltas held to 15 visible ticks, tick 0 and the content's limits.
    int roundLeftClip(int delta) const;
    int roundRightClip(int delta) const;
    void doLeftClip(int delta);
    void doRightClip(int delta);
    // Lengthens the project so that the previewed end is inside it.
    void expandProjectWhenNeeded() const;

    // Does not repaint.
    void setPainterBaseOpacityBase(double opacity);
    void setPainterOpacity(QPainter *painter, double factor) const;

    // ---- view values ---------------------------------------------------------------------

    int viewEnd(bool forPaint) const { return viewPos(forPaint) + viewDur(forPaint); }
    // Whether the view values of this use answer the preview.
    bool forPaintPreviewEntity(bool forPaint) const;

    // ---- committed values ----------------------------------------------------------------

    int patternActualPos() const;
    int patternActualEnd() const;
    // The track's index in the live project; -1 when it holds no such track.
    int patternActualTrackIndex() const;
    int trackIndex() const { return patternActualTrackIndex(); }
    // -1 without a track or when the track does not hold the pattern.
    int patternIndex() const;

    // ---- time mapping --------------------------------------------------------------------

    // Scene x of the item's visible start reached through the item's own tempo map.
    double timeZeroXOffset() const;
    double localTickToGlobal(double tick, bool forPaint) const;
    double globalTickToLocal(double tick, bool forPaint) const;
    double localTimeToGlobal(double seconds, bool forPaint) const;
    double globalTimeToLocal(double seconds, bool forPaint) const;
    // Local ticks, snapped on the global grid.
    int getCelledTickForPaintX(double x, CellMode mode) const;
    int getCelledTickForTick(int tick, CellMode mode) const;
    int getCellConsideredTickForPaintX(double x, CellMode mode) const;
    int getCellConsideredTickForTick(int tick, CellMode mode) const;

    // ---- geometry ------------------------------------------------------------------------

    QRectF baseRect() const;
    QPainterPath basePath() const;
    QRectF headerRect() const;
    QPainterPath headerPath() const;
    QRectF clientAreaRect() const;
    QRectF bodyRect() const { return clientAreaRect(); }
    QPainterPath bodyPath() const;
    QRectF nameRect() const;
    // The part of the name row that is on screen.
    QRectF viewNameRect() const;
    QRectF selectionRect() const;
    QPainterPath selectionBodyPath() const;
    QPainterPath selectedHeaderPath() const;

    // ---- selection -----------------------------------------------------------------------

    bool isFullySelected() const;
    // allowLine lets a caret line count: at the item's start or inside it, not at its end.
    bool isPartiallySelected(bool allowLine) const;
    bool isStrictPartiallySelected(bool allowLine) const;
    // The painted selection: the preview selection while a move or a clip drag runs.
    bool viewFullySelected() const;
    bool viewPartiallySelected() const;
    bool viewStrictPartiallySelected() const;
    bool shouldPaintConsiderPreviewSelection() const;

    // ---- naming --------------------------------------------------------------------------

    QString elideViewName(int maxWidth, const QString &text) const;
    // Opens the in-place editor over the name; a changed name becomes one undo step.
    void askUserRename();
    // Null while no rename is open.
    FloatLineEdit *renameEditor() const;

    static const QFont &nameFont();
    static const QFontMetrics &nameFontMetrics();
    static const QIcon &forbiddenIcon();

protected:
    // Header height: the name row and its margins.
    static double headerHeight();
    double paintWidth() const;
    // The visible scene rectangle in item coordinates; none without a view.
    std::optional<QRectF> visibleItemRect() const;
    std::pair<double, double> stateSelection() const;
    std::pair<double, double> shownSelection() const;
    std::pair<int, int> shownVerticalSelection() const;
    void placeRenameEditor();

    // Mouse action: 0 none, 1 pressed, 2 left clip, 3 right clip, 4 move.
    int m_dragAction = 0;
    QPointF m_pressScenePos;
    double m_pressTick = -1.0;
    std::optional<std::shared_ptr<BasePattern>> m_moveAnchorPattern;
    PatternSelectionSnapshot m_pressSelectionSnapshot;

private:
    std::shared_ptr<BasePattern> m_pattern;
    // The track, the state and the flags lie together: every step of a drag reads them of
    // every item of the scene.
    std::shared_ptr<PatternTrack> m_track;
    TrackViewState *m_state;
    bool m_isPreview = false;

protected:
    bool m_isDragActionPreviewSrc = false;
    bool m_isClipActionTgt = false;
    bool m_isImportDropTgt = false;
    bool m_macroOpen = false;

private:
    int m_previewClipPos = -1;
    int m_previewClipDur = -1;
    bool m_previewDeleted = false;
    int m_previewPos = -1;
    int m_previewTrackIndex = -1;
    QList<std::pair<int, int>> m_previewInnerClips;
    double m_painterBaseOpacity = 1.0;
    QPointer<FloatLineEdit> m_renameEditor;
    // Tells the scene that this item now has a preview to discard.
    void notePreviewTouched();
    // The last name elided and what it was elided from: eliding measures every character.
    mutable QString m_elidedFrom;
    mutable int m_elidedWidth = -1;
    mutable QString m_elidedName;
    // The name's ink, from its left end, as last measured, and the text it was measured of.
    double nameInkWidth(const QString &text) const;
    mutable QString m_inkFrom;
    mutable double m_inkWidth = 0.0;

protected:
    // Guarded: a split or a commit during the drag may delete items of either list.
    QList<QPointer<PatternBaseGraphicsObject>> m_actionItems;
    QList<QPointer<PatternBaseGraphicsObject>> m_dragPreviewCopies;

private:
    void startDrag(QGraphicsSceneMouseEvent *event);
    void moveSelectedItems(QGraphicsSceneMouseEvent *event);
    void finishDrag(const QPointF &pos, Qt::KeyboardModifiers modifiers);

    // The items the moved items of one step may cut, grouped once for all of them: those
    // out of preview by their track (a preview begun while placing keeps the row), the moved
    // ones and those in preview apart; selected moved ones are left out. Valid while no item
    // is added, removed or (de)selected and none but the moved ones changes its row.
    struct ExclusiveCandidates
    {
        QHash<const BaseTrack *, QList<PatternBaseGraphicsObject *>> byTrack;
        QList<PatternBaseGraphicsObject *> others;
    };
    // The scene's fully selected items, in its order, and the candidates of their room, in
    // one pass over the items that skips the rows outside the selection.
    QList<PatternBaseGraphicsObject *> collectMoveStep(ExclusiveCandidates &candidates) const;
    // previewExclusive() looking only at the candidates of this item's row.
    void previewExclusive(const ExclusiveCandidates &candidates);
    // A move's items and candidates, kept by the item that moves the others while the
    // scene's items and the selection stay as they were: between two steps only previews
    // change, and every step starts from none.
    struct MoveStepKey
    {
        quint64 itemsRevision = 0;
        std::pair<double, double> range;
        std::pair<int, int> tracks;
        int trackCount = 0;
        bool operator==(const MoveStepKey &other) const
        {
            return itemsRevision == other.itemsRevision && range == other.range
                && tracks == other.tracks && trackCount == other.trackCount;
        }
    };
    std::optional<MoveStepKey> m_moveStepKey;
    QList<PatternBaseGraphicsObject *> m_moveStepItems;
    ExclusiveCandidates m_moveCandidates;
    // previewExclusive's cut of each unselected item of the list on the row that overlaps
    // this item in ticks.
    void makeRoomAmong(const QList<PatternBaseGraphicsObject *> &items, int trackIndex);
    // Widens the selection over this item as one undo step; none when nothing changed.
    void extendSelectionOverThis();
};
