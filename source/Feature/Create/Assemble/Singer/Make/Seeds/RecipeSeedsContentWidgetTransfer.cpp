// The seed area's clipboard, drag and drop: the ways seeds enter, move and leave it in bulk.
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSet>

#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedDragLineWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"

namespace {

// Weight given to both timbre and style of a seed that comes in by double click or drop. It is on
// the 0..1 scale of the mix, whereas clipboard records hold percentages, so it corresponds to 20
// there.
constexpr double kAddedWeight = 0.2;

// Copying and pasting one part of the recipe both take their format from here, so the two sides
// cannot drift apart. A value outside the enum falls back to the voice-mix format.
const char *leftFormat(RecipeLeft left)
{
    switch (left) {
    case RecipeLeft::Timbre:
        return RecipeSeedMimeData::kLeftTimbreFormat;
    case RecipeLeft::Style:
        return RecipeSeedMimeData::kLeftStyleFormat;
    case RecipeLeft::VoiceMix:
    default:
        return RecipeSeedMimeData::kLeftVoiceMixFormat;
    }
}

// A null mime object counts as not having the format, so callers can pass on what the clipboard or
// an event gave them without checking it first.
bool hasFormat(const QMimeData *mime, const char *format)
{
    return mime && mime->hasFormat(QString::fromLatin1(format));
}

// The clipboard keeps ownership of the returned data, so it is fetched anew for each use and not
// stored.
const QMimeData *clipboardData()
{
    return QGuiApplication::clipboard()->mimeData();
}

void showOtherRouterToast()
{
    QOVRouterToast::show(
        RecipeSeedsContentWidget::tr("不可粘贴不同路的种子"), QOVRouterToast::Normal, 3.0, nullptr);
}

} // namespace

// ---- adding from the voice-seed list ------------------------------------------------------

void RecipeSeedsContentWidget::emitRecipeSeedAdd(
    int position, long long code, double timbre, double style, bool lock, long long routerId)
{
    if (!m_track)
        return;
    // The command would skip the seed and leave an undo step that changes nothing.
    if (m_track->singer().getComposition().contains(code))
        return;
    // Must be taken before the request goes out: the seed is inserted before the emit returns.
    // With no seed shown, the request carries the router change from the mix's router to the
    // seed's; otherwise it carries false, -1, -1.
    const bool empty = getRecipeSeedsCount() == 0;
    QList<SingerSeedItem> additions {{position, {code, timbre, style, lock}}};
    toMixPositions({}, &additions);
    // The first seed of a mix decides its router.
    Q_EMIT recipeSeedAdd(additions, empty, empty ? mixRouterId() : -1, empty ? routerId : -1);
}

void RecipeSeedsContentWidget::handleVoiceSeedsDblClk(long long code, long long routerId)
{
    if (m_hasUnavailableSeeds)
        return;
    // The shown count as position means "after the last seed". If the mix already holds the code,
    // no request is made, but the completion signal below still goes out.
    emitRecipeSeedAdd(getRecipeSeedsCount(), code, kAddedWeight, kAddedWeight, true, routerId);
    Q_EMIT voiceSeedDropComplete();
}

// ---- drag and drop ------------------------------------------------------------------------

int RecipeSeedsContentWidget::dragLinePosition() const
{
    // Being visible is not enough, since the line has a position only while it stands in the
    // layout.
    if (!m_dragLine->isVisible() || m_layout->indexOf(m_dragLine) < 0)
        return -1;
    const int lineIndex = m_layout->indexOf(m_dragLine);
    int position = 0;
    // Counts only seed widgets before the line, because the layout also holds other items; a
    // spacer's widget() is null and fails the cast. With A, B, line, C in the layout the result is
    // 2.
    for (int i = 0; i < lineIndex; ++i) {
        if (qobject_cast<RecipeSeedWidget *>(m_layout->itemAt(i)->widget()))
            ++position;
    }
    return position;
}

void RecipeSeedsContentWidget::hideDragLine()
{
    // removeWidget() only takes the line out of the layout. It stays a visible child at its old
    // place until it is hidden, and the same widget is inserted again on a later move.
    if (m_layout->indexOf(m_dragLine) >= 0)
        m_layout->removeWidget(m_dragLine);
    m_dragLine->hide();
}

int RecipeSeedsContentWidget::insertPositionAt(int x) const
{
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    // The first seed whose horizontal centre is at or right of x is the one to insert before. With
    // frames spanning 0..99 and 100..199 the centres are 49 and 149, so x = 49 gives 0, x = 60
    // gives 1 and x = 150 gives 2, the end.
    for (int i = 0; i < seeds.size(); ++i) {
        const QRect frame = seeds.at(i)->frameGeometry();
        if ((frame.left() + frame.right()) / 2 >= x)
            return i;
    }
    return int(seeds.size());
}

RecipeSeedWidget *RecipeSeedsContentWidget::dragSourceOf(const QDropEvent *event) const
{
    // The event's source counts only if it is a seed shown in this area. Otherwise the seed
    // remembered at drag start is used, which is null when no drag of this area runs.
    if (auto *seed = qobject_cast<RecipeSeedWidget *>(event->source()); positionOf(seed) >= 0)
        return seed;
    return m_dragSource;
}

void RecipeSeedsContentWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!m_hasUnavailableSeeds
        && (hasVoiceSeedPayload(mime) || hasFormat(mime, RecipeSeedMimeData::kRecipeSeedFormat)))
        event->acceptProposedAction();
    else
        event->ignore();
    update();
}

void RecipeSeedsContentWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // Taken out first, so that every early return below leaves no line behind and the new layout
    // index is worked out without the old line among the items.
    hideDragLine();
    const QMimeData *mime = event->mimeData();
    if (m_hasUnavailableSeeds
        || !(hasVoiceSeedPayload(mime) || hasFormat(mime, RecipeSeedMimeData::kRecipeSeedFormat))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPoint pos = event->position().toPoint();
    const int insert = insertPositionAt(pos.x());
    // For a source at position 1, inserting at 1 or at 2 both put it back where it was, so neither
    // shows a line. A drag from the voice-seed list normally has no source here, giving a negative
    // position, and this test does not apply.
    const int source = positionOf(dragSourceOf(event));
    Q_EMIT recipeSeedDragMove(mapToGlobal(event->position()));
    // No line where the drop would leave the seed where it is.
    if (getRecipeSeedsCount() == 0 || (source >= 0 && (insert == source || insert == source + 1)))
        return;
    m_layout->insertWidget(layoutIndexOf(insert), m_dragLine, 0);
    m_dragLine->show();
}

void RecipeSeedsContentWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    hideDragLine();
    update();
    QWidget::dragLeaveEvent(event);
}

void RecipeSeedsContentWidget::dropEvent(QDropEvent *event)
{
    if (m_hasUnavailableSeeds) {
        event->ignore();
        return;
    }
    // Read before the line is hidden; afterwards dragLinePosition() would return -1 and the drop
    // point would be lost.
    const int line = dragLinePosition();
    hideDragLine();
    // Looked up over every seed: a seed dropped left of itself comes after the drop point.
    RecipeSeedWidget *sourceSeed = dragSourceOf(event);
    const int source = positionOf(sourceSeed);
    const QMimeData *mime = event->mimeData();

    if (hasVoiceSeedPayload(mime)) {
        // The format can be present while its content fails to parse, in which case the drop is
        // refused.
        const std::optional<VoiceSeedPayload> payload = readVoiceSeedPayload(mime);
        if (!payload) {
            event->ignore();
            update();
            return;
        }
        // The count from before the request. The add comes back synchronously and changes the
        // number of shown seeds, so counting later would make the comparison with the end position
        // below wrong.
        const int count = getRecipeSeedsCount();
        // Without a line, as over an empty area, the seed goes to the end.
        const int position = line >= 0 ? line : count;
        emitRecipeSeedAdd(
            position, payload->seedCode, kAddedWeight, kAddedWeight, true, payload->routerId);
        if (position == count)
            Q_EMIT voiceSeedDropComplete();
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (hasFormat(mime, RecipeSeedMimeData::kRecipeSeedFormat)) {
        // No line means the seed would stay where it is. The drop is then still accepted, but
        // nothing is stored to be requested.
        if (line >= 0 && source >= 0) {
            // Requested when the drag has ended: the request destroys the source widget,
            // which is still running its drag now.
            const SingerCompositionInfo record = mixRecord(sourceSeed);
            m_pendingDeletions = {{source, record}};
            m_pendingAdditions = {{line >= source ? line - 1 : line, record}};
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    update();
}

// Has to be reached through a seed widget's signal, since sender() supplies the drag source. A
// start drops whatever an earlier drag left pending; the end sends what dropEvent() stored in
// between.
void RecipeSeedsContentWidget::handleRecipeSeedDrag(bool isDragging)
{
    Q_EMIT seedDragging(isDragging);
    m_dragSource = isDragging ? qobject_cast<RecipeSeedWidget *>(sender()) : nullptr;
    if (isDragging) {
        m_pendingAdditions.clear();
        m_pendingDeletions.clear();
        return;
    }
    if (m_pendingAdditions.isEmpty() && m_pendingDeletions.isEmpty())
        return;
    // The pending lists are emptied before the request, because the emit runs back into this
    // widget before it returns and must not find the move still pending.
    const QList<SingerSeedItem> additions = std::exchange(m_pendingAdditions, {});
    const QList<SingerSeedItem> deletions = std::exchange(m_pendingDeletions, {});
    requestAddAndDelete(additions, deletions, false, -1, -1);
}

void RecipeSeedsContentWidget::requestAddAndDelete(const QList<SingerSeedItem> &additions,
    const QList<SingerSeedItem> &deletions, bool changeRouter, long long fromRouterId,
    long long toRouterId)
{
    if (!m_track)
        return;
    // Addition positions are given as they stand after the deletions, in shown seeds.
    // toMixPositions() returns the converted deletions and rewrites the additions in place, hence
    // the copy.
    QList<SingerSeedItem> mixAdditions = additions;
    const QList<SingerSeedItem> mixDeletions = toMixPositions(deletions, &mixAdditions);
    Q_EMIT recipeSeedAddAndDelete(
        mixAdditions, mixDeletions, changeRouter, fromRouterId, toRouterId);
}

// ---- copy and paste -----------------------------------------------------------------------

RecipeSeedListPayload RecipeSeedsContentWidget::shownPayload(bool selectedOnly) const
{
    RecipeSeedListPayload payload;
    payload.routerId = mixRouterId();
    // In shown order, not in selection order.
    for (const RecipeSeedWidget *seed : seedWidgets()) {
        if (selectedOnly && !seed->isSelected())
            continue;
        payload.seeds.append(
            {seed->getSeedCode(), seed->getTimbreValue(), seed->getStyleValue(), seed->isLinkOn()});
    }
    return payload;
}

void RecipeSeedsContentWidget::putOnClipboard(
    const char *format, const RecipeSeedListPayload &payload) const
{
    // The clipboard takes ownership in setMimeData(), so the object needs no parent and must not
    // be deleted here.
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(format), RecipeSeedMimeData::writeSeedList(payload));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void RecipeSeedsContentWidget::copySelectedSeeds()
{
    if (!m_track || m_selected.isEmpty())
        return;
    putOnClipboard(RecipeSeedMimeData::kSelectedSeedsFormat, shownPayload(true));
}

void RecipeSeedsContentWidget::pasteSeeds()
{
    if (!m_track)
        return;
    const std::optional<RecipeSeedListPayload> payload = RecipeSeedMimeData::readSeedList(
        clipboardData(), RecipeSeedMimeData::kSelectedSeedsFormat);
    if (!payload || payload->seeds.isEmpty())
        return;
    if (recipeNotSameRouter(payload->routerId)) {
        showOtherRouterToast();
        return;
    }
    QSet<long long> pasted;
    for (const RecipeSeedRecord &seed : payload->seeds)
        pasted.insert(seed.code);
    // Seeds shown already are replaced; all pasted ones go to the end in the copied order.
    QList<SingerSeedItem> deletions;
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    // From the last seed to the first, so that taking one out leaves the positions of those still
    // to be deleted unchanged.
    for (int i = int(seeds.size()) - 1; i >= 0; --i) {
        if (pasted.contains(seeds.at(i)->getSeedCode()))
            deletions.append({i, mixRecord(seeds.at(i))});
    }
    // The number of seeds that remain, which is the end position once the deletions are done. It
    // stays the same for every addition, as the list is walked backwards: pasting B X into A B C D
    // deletes 1, then puts X at 3 and B at 3, giving A C D B X.
    const int position = int(seeds.size() - deletions.size());
    QList<SingerSeedItem> additions;
    for (auto it = payload->seeds.crbegin(); it != payload->seeds.crend(); ++it)
        additions.append({position, {it->code, it->timbre / 100.0, it->style / 100.0, false}});
    requestAddAndDelete(additions, deletions, false, -1, -1);
}

void RecipeSeedsContentWidget::handleRecipeLeftCopied(RecipeLeft left)
{
    if (!m_track)
        return;
    // Takes all shown seeds whatever the selection. An empty list is copied too, as pasting a
    // whole mix gives it a meaning.
    putOnClipboard(leftFormat(left), shownPayload(false));
}

void RecipeSeedsContentWidget::handleRecipeLeftPasted()
{
    // The selection is dropped before any request can replace the selected widgets.
    clearSelectedSeeds();
    const QMimeData *mime = clipboardData();
    if (hasFormat(mime, RecipeSeedMimeData::kLeftVoiceMixFormat))
        recipeLeftVoiceMixPasted();
    else if (hasFormat(mime, RecipeSeedMimeData::kLeftTimbreFormat))
        recipeLeftTimbreOrStylePasted(RecipeLeft::Timbre);
    else if (hasFormat(mime, RecipeSeedMimeData::kLeftStyleFormat))
        recipeLeftTimbreOrStylePasted(RecipeLeft::Style);
    Q_EMIT voiceSeedDropComplete();
}

void RecipeSeedsContentWidget::recipeLeftVoiceMixPasted()
{
    if (!m_track)
        return;
    const std::optional<RecipeSeedListPayload> payload = RecipeSeedMimeData::readSeedList(
        clipboardData(), RecipeSeedMimeData::kLeftVoiceMixFormat);
    // Only unreadable data stops here. Unlike the other pastes, an empty list goes on, and routers
    // are not compared because this paste brings its own.
    if (!payload)
        return;
    // Every seed is replaced and the copied mix's router taken; an empty copy empties the mix.
    QList<SingerSeedItem> deletions;
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    for (int i = int(seeds.size()) - 1; i >= 0; --i)
        deletions.append({i, mixRecord(seeds.at(i))});
    // Every addition goes to position 0 in reverse order, each pushing the earlier ones right: for
    // a copy of X Y, Y is inserted first and X then lands before it.
    QList<SingerSeedItem> additions;
    for (auto it = payload->seeds.crbegin(); it != payload->seeds.crend(); ++it)
        additions.append({0, {it->code, it->timbre / 100.0, it->style / 100.0, false}});
    requestAddAndDelete(additions, deletions, true, mixRouterId(), payload->routerId);
}

void RecipeSeedsContentWidget::recipeLeftTimbreOrStylePasted(RecipeLeft left)
{
    if (!m_track || left == RecipeLeft::VoiceMix)
        return;
    const bool timbre = left == RecipeLeft::Timbre;
    const std::optional<RecipeSeedListPayload> payload
        = RecipeSeedMimeData::readSeedList(clipboardData(), leftFormat(left));
    if (!payload || payload->seeds.isEmpty())
        return;
    if (recipeNotSameRouter(payload->routerId)) {
        showOtherRouterToast();
        return;
    }
    // Marks copied entries already used by a shown seed. Each entry serves at most one seed, and
    // those left unmarked become additions.
    QList<bool> matched(payload->seeds.size(), false);
    QList<SingerCompositionInfo> from;
    QList<SingerCompositionInfo> to;
    for (const RecipeSeedWidget *seed : seedWidgets()) {
        const SingerCompositionInfo current = mixRecord(seed);
        const RecipeSeedRecord *match = nullptr;
        for (int i = 0; i < payload->seeds.size(); ++i) {
            if (!matched.at(i) && payload->seeds.at(i).code == current.code) {
                matched[i] = true;
                match = &payload->seeds.at(i);
                break;
            }
        }
        // Both lists get one entry per shown seed, also where nothing matched, so the same index
        // in from and to means the same seed.
        from.append(current);
        if (timbre)
            to.append({current.code, match ? match->timbre / 100.0 : 0.0, current.style, false});
        else
            to.append({current.code, current.timbre, match ? match->style / 100.0 : 0.0, false});
    }
    // Nothing is deleted here, so the end is the present count. Going backwards with this one
    // position keeps the new seeds in copied order.
    const int position = getRecipeSeedsCount();
    QList<SingerSeedItem> additions;
    for (int i = int(payload->seeds.size()) - 1; i >= 0; --i) {
        if (matched.at(i))
            continue;
        const RecipeSeedRecord &seed = payload->seeds.at(i);
        additions.append({position,
            {seed.code, timbre ? seed.timbre / 100.0 : 0.0, timbre ? 0.0 : seed.style / 100.0,
                false}});
    }
    // This request does not pass through requestAddAndDelete(), so the shown positions have to be
    // converted here.
    toMixPositions({}, &additions);
    Q_EMIT recipeSeedCompChangedAndAdd(from, to, additions);
}
