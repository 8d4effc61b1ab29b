#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Singer/SingerCompositionInfo.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeft.h"
#include "Feature/Create/UndoStack/SingerMixCommands.h"

class QHBoxLayout;
class QSpacerItem;
class RecipeSeedDragLineWidget;
class RecipeSeedWidget;
class SingTrack;
class SingerSeed;
struct RecipeSeedListPayload;

using seed_code_t = long long;

// The strip of the voice-mix editor that shows the seeds of a sing track's mix, one seed
// widget each in the mix's order. It never changes the mix: every edit, drop and paste is a
// request signal that the editor turns into one undo step. Requests are synchronous: the
// commands come back into add/delete/updateComposition and, through the track
// configuration panel, setSingerMixRecipe before the emit returns, so no seed widget held from
// before an emit is used after it. Positions in requests are positions of the mix's full
// order, even where the mix holds seeds the registry no longer knows (those are not shown).
// GUI thread only.
class RecipeSeedsContentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeSeedsContentWidget(QWidget *parent = nullptr);
    ~RecipeSeedsContentWidget() override;

    // The state a mix takes when its recipe is edited: Unmixed -> Unsaved, Saved -> Changed.
    static SingerState getNextSingerState(SingerState state);

    // Loads the track's mix, reusing the widgets position by position; null is ignored.
    void setSingerMixRecipe(const std::shared_ptr<SingTrack> &track);
    void updateComposition(const IndexHash<long long, SingerComposition> &composition);
    // Shows the seeds added to the mix and selects them.
    void addComposition(const IndexHash<long long, SingerComposition> &composition);
    void deleteComposition(const IndexHash<long long, SingerComposition> &composition);

    // Creates and inserts one seed widget (position -1: at the end); null for a null seed.
    RecipeSeedWidget *addRecipeSeed(long long code, std::shared_ptr<SingerSeed> seed, bool lock,
        int timbre, int style, int position, bool reportAdded);
    // Asks for one seed at a shown position; the first seed of an empty mix picks the router.
    void emitRecipeSeedAdd(
        int position, long long code, double timbre, double style, bool lock, long long routerId);
    void handleVoiceSeedsDblClk(long long code, long long routerId);
    void updateSeedImage(long long code);

    int getRecipeSeedsCount() const;
    bool hasUnavailableSeeds() const { return m_hasUnavailableSeeds; }
    void setUnavailableMask(bool show);
    bool recipeNotSameRouter(long long routerId) const;

    void recipeLeftVoiceMixPasted();
    void recipeLeftTimbreOrStylePasted(RecipeLeft left);

    // For tests and the editor: the shown seed widgets in order, and the selection in
    // selection order.
    QList<RecipeSeedWidget *> seedWidgets() const;
    QList<RecipeSeedWidget *> selectedSeeds() const;
    RecipeSeedDragLineWidget *dragLine() const { return m_dragLine; }
    QWidget *unavailableMask() const { return m_unavailableMask; }
    // The shown position of the drop line, -1 when it is hidden.
    int dragLinePosition() const;

public Q_SLOTS:
    void clearSelectedSeeds();
    void handleRecipeLeftCopied(RecipeLeft left);
    void handleRecipeLeftPasted();
    void handleSeedWidgetMousePressed(
        Qt::MouseButton mouseButton, Qt::KeyboardModifier keyboardModifier);
    void copySelectedSeeds();
    void pasteSeeds();
    void deleteSelectedSeeds();
    void showMenu(const QPoint &point);
    void handleRecipeSeedDrag(bool isDragging);

Q_SIGNALS:
    void scrollContents(QWheelEvent *event);
    void selectedSeedsUpdated();
    void voiceSeedDropComplete();
    void recipeSeedDragMove(const QPointF &point);
    void recipeSeedsRemoved(QList<seed_code_t> seedCodesList);
    void recipeSeedsAdded(QList<seed_code_t> seedCodesList);
    void seedDragging(bool isDragging);
    void recipeSeedCompChanged(
        const QList<SingerCompositionInfo> &from, const QList<SingerCompositionInfo> &to);
    void recipeSeedAdd(const QList<SingerSeedItem> &addList, bool changeRouter,
        long long fromRouterId, long long toRouterId);
    void recipeSeedDelete(const QList<SingerSeedItem> &delList);
    void recipeSeedAddAndDelete(const QList<SingerSeedItem> &addList,
        const QList<SingerSeedItem> &delList, bool changeRouter, long long fromRouterId,
        long long toRouterId);
    void recipeSeedCompChangedAndAdd(const QList<SingerCompositionInfo> &from,
        const QList<SingerCompositionInfo> &to, const QList<SingerSeedItem> &addList);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RecipeSeedWidget *seedAt(int position) const;
    int positionOf(const RecipeSeedWidget *seed) const;
    // Where a seed of a shown position goes in the layout (the drop line may stand among them).
    int layoutIndexOf(int position) const;
    void removeSeedWidgetAt(int position);
    void hideDragLine();
    // The shown position before which a drop at x inserts.
    int insertPositionAt(int x) const;
    RecipeSeedWidget *dragSourceOf(const QDropEvent *event) const;
    void selectOnly(RecipeSeedWidget *seed);
    void setSelection(const QList<RecipeSeedWidget *> &seeds);
    void handleSyncSliderValue(int value);
    void handleSeedCompChanged(const SingerCompositionInfo &from, const SingerCompositionInfo &to);
    // The shown seeds as a payload, with the mix's router id.
    RecipeSeedListPayload shownPayload(bool selectedOnly) const;
    void putOnClipboard(const char *format, const RecipeSeedListPayload &payload) const;
    // The shown positions of entries, as positions of the mix's full order.
    QList<SingerSeedItem> toMixPositions(
        const QList<SingerSeedItem> &deletions, QList<SingerSeedItem> *additions) const;
    void requestAddAndDelete(const QList<SingerSeedItem> &additions,
        const QList<SingerSeedItem> &deletions, bool changeRouter, long long fromRouterId,
        long long toRouterId);
    SingerCompositionInfo shownRecord(const RecipeSeedWidget *seed) const;
    // The seed's record as the mix holds it (the shown one when the mix lacks it): undo puts
    // back what was there, not its rounded percentages.
    SingerCompositionInfo mixRecord(const RecipeSeedWidget *seed) const;
    long long mixRouterId() const;

    std::shared_ptr<SingTrack> m_track;
    QHBoxLayout *m_layout = nullptr;
    QSpacerItem *m_spacer = nullptr;
    QList<QPointer<RecipeSeedWidget>> m_selected;
    bool m_hasUnavailableSeeds = false;
    QList<SingerSeedItem> m_pendingAdditions;
    QList<SingerSeedItem> m_pendingDeletions;
    // The seed of this area whose drag runs; drops know their source by it where the drag
    // event carries none.
    QPointer<RecipeSeedWidget> m_dragSource;
    QWidget *m_unavailableMask = nullptr;
    RecipeSeedDragLineWidget *m_dragLine = nullptr;
};
