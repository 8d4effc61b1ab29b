// The scene's side of previews: all items' previews become one undo step, or none.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QSet>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// An item of a paste, drop or split before its commit: no track holds its pattern yet.
bool isMadeByEdit(const PatternBaseGraphicsObject *item)
{
    const std::shared_ptr<PatternTrack> track = item->track();
    return item->isPreview() && !item->shouldBeActionTransparent()
        && (!track || !track->containsPattern(item->pattern()));
}

} // namespace

QList<QPointer<PatternBaseGraphicsObject>> TrackGraphicsScene::guardedItemsWithoutGhosts() const
{
    QList<QPointer<PatternBaseGraphicsObject>> items;
    for (PatternBaseGraphicsObject *item : m_patternItems) {
        if (!item->isDragActionPreviewSrc())
            items.append(item);
    }
    return items;
}

void TrackGraphicsScene::deleteLaterUnplaced(
    const QList<QPointer<PatternBaseGraphicsObject>> &items)
{
    for (const QPointer<PatternBaseGraphicsObject> &item : items) {
        if (item && !item->QGraphicsItem::scene())
            item->deleteLater();
    }
}

bool TrackGraphicsScene::commitPreviews(QUndoCommand *parent)
{
    if (m_commitSessionActive) {
        QOV_LOG_WARN << "commitPreviews called within a commitPreviews session!!";
        return false;
    }
    // Held over the push: a handler the push sets off may not start another commit.
    m_commitSessionActive = true;
    const bool committed = doCommitPreviews(parent);
    m_commitSessionActive = false;
    return committed;
}

bool TrackGraphicsScene::doCommitPreviews(QUndoCommand *parent)
{
    const QList<QPointer<PatternBaseGraphicsObject>> snapshot = guardedItemsWithoutGhosts();
    if (snapshot.isEmpty()) {
        discardPreviews();
        return false;
    }

    bool anyPreview = false;
    bool allMayCommit = true;
    for (const QPointer<PatternBaseGraphicsObject> &item : snapshot) {
        if (!item)
            continue;
        item->setIsClipActionTgt(false);
        if (item->isPreview()) {
            anyPreview = true;
            allMayCommit = allMayCommit && item->canCommitPreview();
        }
    }
    if (!anyPreview || !allMayCommit) {
        // Without a commit the items a paste or drop made would stand for nothing.
        QList<QPointer<PatternBaseGraphicsObject>> made;
        for (const QPointer<PatternBaseGraphicsObject> &item : snapshot) {
            if (item && isMadeByEdit(item))
                made.append(item);
        }
        discardPreviews();
        for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(made)) {
            if (!item)
                continue;
            removePatternItem(item);
            item->deleteLater();
        }
        return false;
    }

    QList<QPointer<PatternBaseGraphicsObject>> ordered;
    for (const QPointer<PatternBaseGraphicsObject> &item : snapshot) {
        if (item)
            ordered.append(item);
    }
    // Track by track from the lowest; on one track deletions and inner cuts first.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &lhs, const auto &rhs) {
        return lhs->previewPriority() > rhs->previewPriority();
    });
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &lhs, const auto &rhs) {
        return lhs->viewTrackIndex(false) < rhs->viewTrackIndex(false);
    });

    std::unique_ptr<QUndoCommand> ownParent;
    if (!parent)
        ownParent = std::make_unique<QUndoCommand>();
    QUndoCommand *commandParent = parent ? parent : ownParent.get();
    PatternBaseGraphicsObject::PreviewCommitingSessionState session;
    for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(ordered)) {
        if (!item || !item->isPreview())
            continue;
        item->callPrepareGeometryChange();
        item->commitPreview(commandParent, session);
    }
    // A preview that equals its pattern adds nothing; an empty step would undo nothing.
    if (ownParent && ownParent->childCount() > 0)
        RIRUndoStack::instance()->push(ownParent.release());

    relayoutObjects();
    commitPreviewHorizontalSelectionRange();
    commitPreivewVerticalSelection();
    deleteLaterUnplaced(snapshot);
    return true;
}

void TrackGraphicsScene::notePreviewTouched(PatternBaseGraphicsObject *item)
{
    if (!item)
        return;
    // Commits leave their items noted; past the song's size the list keeps only live ones.
    if (m_previewTouched.size() > std::max<qsizetype>(1024, 2 * m_patternItems.size())) {
        m_previewTouched.removeIf([this](const QPointer<PatternBaseGraphicsObject> &noted) {
            return !noted || noted->QGraphicsItem::scene() != this
                || !(noted->isPreview() || noted->isClipActionTgt());
        });
    }
    m_previewTouched.append(item);
}

void TrackGraphicsScene::discardPreviews()
{
    // Every pointer move of a drag starts here: only the items a preview touched have
    // anything to undo, and each re-places itself as it leaves its preview. The others stand
    // at their committed place already (the scene re-places every item on the changes that
    // move them), so they are neither guarded nor laid out again.
    QList<QPointer<PatternBaseGraphicsObject>> touched;
    QSet<const PatternBaseGraphicsObject *> seen;
    const QList<QPointer<PatternBaseGraphicsObject>> noted = std::exchange(m_previewTouched, {});
    for (const QPointer<PatternBaseGraphicsObject> &item : noted) {
        // Of the scene's items; those removed since are not the scene's to discard.
        if (!item || item->QGraphicsItem::scene() != this || seen.contains(item.data()))
            continue;
        seen.insert(item.data());
        if (!item->isDragActionPreviewSrc() && (item->isPreview() || item->isClipActionTgt()))
            touched.append(item);
        else if (item->isPreview() || item->isClipActionTgt())
            m_previewTouched.append(item); // a ghost keeps its flags: it stays noted
    }
    for (const QPointer<PatternBaseGraphicsObject> &item : std::as_const(touched)) {
        if (!item)
            continue;
        item->setIsClipActionTgt(false);
        if (item->isPreview()) {
            item->discardPreview();
            item->update();
        }
    }
    discardPreviewHorizontalSelectionRange();
    discardPreviewVerticalSelection();
    deleteLaterUnplaced(touched);
}

bool TrackGraphicsScene::canCommitPreview() const
{
    // Every previewing item of the scene has noted itself.
    return std::all_of(m_previewTouched.cbegin(), m_previewTouched.cend(),
        [this](const QPointer<PatternBaseGraphicsObject> &item) {
            return !item || item->QGraphicsItem::scene() != this || !item->isPreview()
                || item->canCommitPreview();
        });
}

void TrackGraphicsScene::commitPreivewVerticalSelection()
{
    if (!hasPreviewVerticalSelection())
        return;
    if (m_trackState)
        m_trackState->setVerticalSelection(m_previewVerticalSelection);
    m_previewVerticalSelection = {-1, -1};
    emit previewVerticalSelectionChanged();
    update();
}
