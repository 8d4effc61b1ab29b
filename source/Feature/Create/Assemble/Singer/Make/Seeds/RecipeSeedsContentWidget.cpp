/*
 * Shows the seeds of a track's mix as a row of widgets and turns selection, keys and menu choices
 * into requests, raised as signals. setSingerMixRecipe() binds the track and fills the row;
 * updateComposition(), addComposition() and deleteComposition() then bring the row in line with a
 * composition handed to them. The layout is the one list of shown seeds, and a position counts the
 * seeds in it, not its items. The selection is a separate list of guarded pointers in the order of
 * selecting. Shown weights are whole percentages, so requests take the old weights from the mix
 * where it has them.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedDragLineWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"

namespace {

const QColor kBackground(0x20, 0x22, 0x26);
const QColor kGuideColor(0x34, 0x37, 0x40);

// The record a seed of the composition is shown with; a code without an entry shows full
// weights, linked.
SingerCompositionInfo recordOf(
    const IndexHash<long long, SingerComposition> &composition, long long code)
{
    const SingerComposition *entry = composition.find(code);
    return entry ? entry->info() : SingerCompositionInfo(code, 1.0, 1.0, true);
}

// Value and pre-value together: a slider released where the mix has it requests nothing.
void showWeights(RecipeSeedWidget *widget, int timbre, int style)
{
    // Timbre goes first: on a linked widget it pulls the style along, and the style set after it
    // then replaces that value.
    widget->setTimbreValue(timbre);
    widget->setTimbrePreValue(timbre);
    widget->setStyleValue(style);
    widget->setStylePreValue(style);
}

QFont hintFont(int pixelSize)
{
    // Names no family, so the application's default font is used at the given pixel size.
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace

RecipeSeedsContentWidget::RecipeSeedsContentWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecipeSeedsContentWidget"));
    // Needed for the keys: copy, paste and delete reach keyPressEvent() only while this widget has
    // the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    QPalette palette = this->palette();
    // All three groups, so that the background stays the same while the window is inactive or the
    // widget disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, kBackground);
    setPalette(palette);
    // Without this the palette's window colour would not be painted.
    setAutoFillBackground(true);
    // The 290 px seed plus the layout's margins of 14 above and 3 below.
    setFixedHeight(307);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(75, 14, 114, 3);
    // Takes up the free width and stays the last item, as seeds are inserted before it.
    // layoutIndexOf() relies on that.
    m_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_layout->addItem(m_spacer);

    // Not part of the layout, so it can lie over the seeds; its geometry is set by hand.
    m_unavailableMask = new QWidget(this);
    m_unavailableMask->setObjectName(QStringLiteral("unavailableMask"));
    m_unavailableMask->setAttribute(Qt::WA_StyledBackground);
    // The area's own background colour at about half strength, which dims the seeds beneath.
    m_unavailableMask->setStyleSheet(QStringLiteral("background-color: #80202226;"));
    m_unavailableMask->hide();

    m_dragLine = new RecipeSeedDragLineWidget(this);
    m_dragLine->hide();
}

RecipeSeedsContentWidget::~RecipeSeedsContentWidget() = default;

// Gives the state that follows once a mix is edited. A state that already tells of unsaved changes
// stays what it is.
SingerState RecipeSeedsContentWidget::getNextSingerState(SingerState state)
{
    switch (state) {
    case SingerState::Unmixed:
        return SingerState::Unsaved;
    case SingerState::Saved:
        return SingerState::Changed;
    default:
        return state;
    }
}

// ---- seeds and positions ------------------------------------------------------------------

QList<RecipeSeedWidget *> RecipeSeedsContentWidget::seedWidgets() const
{
    // Collected anew from the layout, so the list is a snapshot: callers may remove widgets while
    // they walk it.
    QList<RecipeSeedWidget *> seeds;
    if (!m_layout)
        return seeds;
    for (int i = 0; i < m_layout->count(); ++i) {
        // The spacer has no widget and the drop line is of another type, so the cast leaves both
        // out.
        if (auto *seed = qobject_cast<RecipeSeedWidget *>(m_layout->itemAt(i)->widget()))
            seeds.append(seed);
    }
    return seeds;
}

// Returns the seeds in the order they were selected, not in row order; the last one is the anchor
// for a Shift press. Pointers of destroyed seeds are null and skipped.
QList<RecipeSeedWidget *> RecipeSeedsContentWidget::selectedSeeds() const
{
    QList<RecipeSeedWidget *> seeds;
    for (const QPointer<RecipeSeedWidget> &seed : m_selected) {
        if (seed)
            seeds.append(seed);
    }
    return seeds;
}

int RecipeSeedsContentWidget::getRecipeSeedsCount() const
{
    return int(seedWidgets().size());
}

RecipeSeedWidget *RecipeSeedsContentWidget::seedAt(int position) const
{
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    // Any position outside the row gives null, which layoutIndexOf() uses to recognise the end.
    return position >= 0 && position < seeds.size() ? seeds.at(position) : nullptr;
}

int RecipeSeedsContentWidget::positionOf(const RecipeSeedWidget *seed) const
{
    // The cast only meets the element type of the list; nothing is changed. Gives -1 for null and
    // for a widget that is not in the row.
    return seed ? int(seedWidgets().indexOf(const_cast<RecipeSeedWidget *>(seed))) : -1;
}

int RecipeSeedsContentWidget::layoutIndexOf(int position) const
{
    // The drop line may stand among the seeds; the spacer is always last.
    if (RecipeSeedWidget *seed = seedAt(position))
        return m_layout->indexOf(seed);
    // Reached for a position after the last seed. With the items A, line, B and spacer, position 1
    // gives index 2 and position 2 gives the spacer's index 3.
    return m_layout->indexOf(m_spacer);
}

void RecipeSeedsContentWidget::removeSeedWidgetAt(int position)
{
    RecipeSeedWidget *seed = seedAt(position);
    if (!seed)
        return;
    // Selection and layout let go of the seed at once, so it no longer counts as shown although
    // the object lives on until the event loop deletes it.
    m_selected.removeAll(QPointer<RecipeSeedWidget>(seed));
    m_layout->removeWidget(seed);
    seed->hide();
    // Later: the seed may be the one whose signal led here.
    seed->deleteLater();
}

long long RecipeSeedsContentWidget::mixRouterId() const
{
    return m_track ? m_track->singer().routerId() : -1;
}

bool RecipeSeedsContentWidget::recipeNotSameRouter(long long routerId) const
{
    // Without a track the mix's id is -1, so every other id counts as different.
    return routerId != mixRouterId();
}

SingerCompositionInfo RecipeSeedsContentWidget::shownRecord(const RecipeSeedWidget *seed) const
{
    // Whole percentages divided by 100: a mix weight of 0.125 is shown as 12 and comes back as
    // 0.12.
    return {
        seed->getSeedCode(), seed->getTimbreVDouble(), seed->getStyleVDouble(), seed->isLinkOn()};
}

// Prefers the weights the mix holds, 0.125 and not the shown 0.12. The shown record stands in when
// there is no track or the mix has no such code.
SingerCompositionInfo RecipeSeedsContentWidget::mixRecord(const RecipeSeedWidget *seed) const
{
    const SingerComposition *entry
        = m_track ? m_track->singer().getComposition().find(seed->getSeedCode()) : nullptr;
    return entry ? entry->info() : shownRecord(seed);
}

QList<SingerSeedItem> RecipeSeedsContentWidget::toMixPositions(
    const QList<SingerSeedItem> &deletions, QList<SingerSeedItem> *additions) const
{
    // The commands apply positions to the mix's full order, which may hold seeds the registry
    // no longer knows and that are therefore not shown. Each entry is applied to a copy of
    // that order, so that later entries see the earlier ones as the commands will.
    QList<long long> order
        = m_track ? m_track->singer().getComposition().keys() : QList<long long>();
    QSet<long long> shown;
    for (const RecipeSeedWidget *seed : seedWidgets())
        shown.insert(seed->getSeedCode());
    // Finds the index of the nth shown seed in the full order. With the order 7, 9, 4 and 9 not
    // shown, position 1 gives index 2. A position past the shown seeds gives the end of the order.
    const auto mixIndexOf = [&order, &shown](int position) {
        int seen = 0;
        for (int i = 0; i < order.size(); ++i) {
            if (!shown.contains(order.at(i)))
                continue;
            if (seen++ == position)
                return i;
        }
        return int(order.size());
    };

    QList<SingerSeedItem> mixDeletions;
    // Each position is read against what the earlier deletions left, so callers list them from
    // back to front. A negative position passes through unchanged.
    for (const auto &[position, record] : deletions) {
        const int index = position < 0 ? position : mixIndexOf(position);
        if (index >= 0 && index < order.size())
            order.removeAt(index);
        mixDeletions.append({index, record});
    }
    if (additions) {
        // Rewrites the positions in place, after the deletions have been taken out of the copy.
        for (auto &[position, record] : *additions) {
            position = position < 0 ? position : mixIndexOf(position);
            // A code already in the order is not inserted a second time, since the composition is
            // keyed by code.
            if (position >= 0 && position <= order.size() && !order.contains(record.code)) {
                order.insert(position, record.code);
                // Counts the new seed as shown for the next ones. With 7 shown and 9 not,
                // additions at positions 1 and 2 get the indexes 2 and 3.
                shown.insert(record.code);
            }
        }
    }
    return mixDeletions;
}

// ---- loading and updates ------------------------------------------------------------------

void RecipeSeedsContentWidget::setSingerMixRecipe(const std::shared_ptr<SingTrack> &track)
{
    // A null track changes nothing: the row and the previous track stay.
    if (!track || !m_layout)
        return;
    m_track = track;

    struct Kept
    {
        SingerCompositionInfo record;
        std::shared_ptr<SingerSeed> seed;
    };
    const IndexHash<long long, SingerComposition> &composition = track->singer().getComposition();
    QList<Kept> kept;
    QSet<long long> taken;
    // Gathers what can be shown: a code the registry does not know is left out, and a repeated
    // code counts once. The seed is kept beside its record so that it need not be looked up again.
    for (long long code : composition.keys()) {
        if (taken.contains(code))
            continue;
        std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(code);
        if (!seed)
            continue;
        taken.insert(code);
        kept.append({recordOf(composition, code), seed});
    }

    // Only the list is emptied here. The widgets that stay are unmarked in the loop below, the
    // surplus ones are removed.
    m_selected.clear();
    QList<seed_code_t> removed;
    QList<seed_code_t> added;
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    const int n = int(kept.size());
    const int s = int(seeds.size());
    // Widgets are reused by position. With 3 shown and 5 wanted, 3 are refilled and 2 appended;
    // with 5 shown and 3 wanted, the last 2 go.
    for (int i = 0; i < std::min(n, s); ++i) {
        RecipeSeedWidget *widget = seeds.at(i);
        const Kept &entry = kept.at(i);
        // Picture and name are set only for a new code, as each of these setters redraws the drag
        // cursor.
        if (widget->getSeedCode() != entry.record.code) {
            removed.append(widget->getSeedCode());
            widget->setSeedCode(entry.record.code);
            widget->setSeedImg(entry.seed->head());
            widget->setSeedName(entry.seed->name());
        }
        added.append(entry.record.code);
        showWeights(widget, RecipeSeedWidget::percentOf(entry.record.timbre),
            RecipeSeedWidget::percentOf(entry.record.style));
        // After the weights, because switching the link on copies the timbre over the style.
        if (widget->isLinkOn() != entry.record.lock)
            widget->setLinkOn(entry.record.lock);
        widget->setSelected(false);
    }
    for (int i = s; i < n; ++i) {
        const Kept &entry = kept.at(i);
        // Does not report each seed on its own; one signal at the end carries all the codes.
        addRecipeSeed(entry.record.code, entry.seed, entry.record.lock,
            RecipeSeedWidget::percentOf(entry.record.timbre),
            RecipeSeedWidget::percentOf(entry.record.style), -1, false);
        added.append(entry.record.code);
    }
    // From back to front, so that the positions still to be removed stay valid.
    for (int i = s - 1; i >= n; --i) {
        removed.append(seeds.at(i)->getSeedCode());
        removeSeedWidgetAt(i);
    }

    m_hasUnavailableSeeds = std::any_of(
        kept.cbegin(), kept.cend(), [](const Kept &entry) { return !entry.seed->mixable(); });
    // The member is read when the timer fires, so the latest load decides even if several follow
    // within the 20 ms. With this as context, the timer does nothing once the widget is destroyed.
    QTimer::singleShot(20, this, [this] { setUnavailableMask(m_hasUnavailableSeeds); });
    update();

    Q_EMIT selectedSeedsUpdated();
    // Removed goes out before added, because a code can be in both. Going from 7, 9 to 9, 7
    // reports both as removed and then both as added.
    Q_EMIT recipeSeedsRemoved(removed);
    Q_EMIT recipeSeedsAdded(added);
}

void RecipeSeedsContentWidget::updateComposition(
    const IndexHash<long long, SingerComposition> &composition)
{
    if (!m_layout)
        return;
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    const QList<long long> &codes = composition.keys();
    // Pairs codes and widgets by position and stops at the shorter list; it creates and removes no
    // widgets.
    for (int i = 0; i < codes.size() && i < seeds.size(); ++i) {
        RecipeSeedWidget *widget = seeds.at(i);
        const SingerCompositionInfo record = recordOf(composition, codes.at(i));
        showWeights(widget, RecipeSeedWidget::percentOf(record.timbre),
            RecipeSeedWidget::percentOf(record.style));
        // Comes after the weights so that a linked seed ends with its style equal to its new
        // timbre.
        widget->setLinkOn(record.lock);
        if (widget->getSeedCode() != record.code) {
            // The code is replaced only together with picture and name. If the registry has no
            // such seed, all three stay as they were.
            if (std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(record.code)) {
                widget->setSeedCode(record.code);
                widget->setSeedImg(seed->head());
                widget->setSeedName(seed->name());
            } else {
                QOV_LOG_WARN << "SEEDPTR NULL.";
            }
        }
    }
    Q_EMIT selectedSeedsUpdated();
}

void RecipeSeedsContentWidget::addComposition(
    const IndexHash<long long, SingerComposition> &composition)
{
    if (!m_layout)
        return;
    QList<RecipeSeedWidget *> created;
    const QList<long long> &codes = composition.keys();
    // Walks the composition beside the row and inserts where they differ. With 7, 4 shown and 7,
    // 9, 4 wanted, 9 goes in at position 1, and 4 is then found at position 2.
    for (int i = 0; i < codes.size(); ++i) {
        const long long code = codes.at(i);
        RecipeSeedWidget *standing = seedAt(i);
        if (standing && standing->getSeedCode() == code)
            continue;
        std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(code);
        if (!seed)
            continue;
        const SingerCompositionInfo record = recordOf(composition, code);
        // An index beyond the end of the row becomes -1, which appends.
        const int position = i <= getRecipeSeedsCount() ? i : -1;
        RecipeSeedWidget *widget
            = addRecipeSeed(code, seed, record.lock, RecipeSeedWidget::percentOf(record.timbre),
                RecipeSeedWidget::percentOf(record.style), position, true);
        widget->setSelected(true);
        created.append(widget);
    }
    // The new widgets are marked but not yet in the list, so this unmarks the old selection only.
    // After that they become the selection.
    clearSelectedSeeds();
    for (RecipeSeedWidget *widget : created)
        m_selected.append(widget);
    Q_EMIT selectedSeedsUpdated();
    // Lets the keys act on the new selection right away.
    setFocus();
}

void RecipeSeedsContentWidget::deleteComposition(
    const IndexHash<long long, SingerComposition> &composition)
{
    if (!m_layout)
        return;
    QList<seed_code_t> removed;
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    // From back to front, since each removal shifts the positions behind it.
    for (int i = int(seeds.size()) - 1; i >= 0; --i) {
        const long long code = seeds.at(i)->getSeedCode();
        if (composition.contains(code))
            continue;
        removeSeedWidgetAt(i);
        removed.append(code);
    }
    // An empty row needs a repaint, as the hint text takes the place of the guide.
    if (getRecipeSeedsCount() == 0)
        update();
    Q_EMIT selectedSeedsUpdated();
    Q_EMIT recipeSeedsRemoved(removed);
}

// Creates, fills and connects one widget and puts it into the row. A negative position or one past
// the end appends. Returns null when there is no seed; otherwise the parent owns the widget.
RecipeSeedWidget *RecipeSeedsContentWidget::addRecipeSeed(long long code,
    std::shared_ptr<SingerSeed> seed, bool lock, int timbre, int style, int position,
    bool reportAdded)
{
    if (!m_layout || !seed)
        return nullptr;
    auto *widget = new RecipeSeedWidget(this);
    widget->setSeedCode(code);
    widget->setSeedImg(seed->head());
    widget->setSeedName(seed->name());
    showWeights(widget, timbre, style);
    // Last of the values: with the link on, the style takes over the timbre just set.
    widget->setLinkOn(lock);
    // Except for the menu, the slots shown here learn from sender() which seed is meant, so they
    // work only when reached through a signal.
    connect(widget, &RecipeSeedWidget::mousePressed, this,
        &RecipeSeedsContentWidget::handleSeedWidgetMousePressed);
    connect(widget, &RecipeSeedWidget::mouseReleased, this, &RecipeSeedsContentWidget::showMenu);
    connect(widget, &RecipeSeedWidget::syncSliderValue, this,
        &RecipeSeedsContentWidget::handleSyncSliderValue);
    connect(widget, &RecipeSeedWidget::recipeSeedCompChanged, this,
        &RecipeSeedsContentWidget::handleSeedCompChanged);
    connect(widget, &RecipeSeedWidget::seedDragging, this,
        &RecipeSeedsContentWidget::handleRecipeSeedDrag);
    const int count = getRecipeSeedsCount();
    const int at = position < 0 || position > count ? count : position;
    // The index comes from layoutIndexOf(), so appending puts the seed before the spacer and not
    // after it.
    m_layout->insertWidget(layoutIndexOf(at), widget, 1);
    widget->show();
    if (reportAdded)
        Q_EMIT recipeSeedsAdded({code});
    // The guide is painted next to the last seed, which may now be another one.
    update();
    return widget;
}

void RecipeSeedsContentWidget::updateSeedImage(long long code)
{
    for (RecipeSeedWidget *widget : seedWidgets()) {
        if (widget->getSeedCode() != code)
            continue;
        std::shared_ptr<SingerSeed> seed = SingerSeed::getSingerSeed(code);
        if (!seed)
            continue;
        widget->setSeedImg(seed->head());
        Q_EMIT selectedSeedsUpdated();
        QOV_LOG_INFO << "update seed image: complete!";
        return;
    }
}

void RecipeSeedsContentWidget::setUnavailableMask(bool show)
{
    m_unavailableMask->setVisible(show);
    if (show) {
        m_unavailableMask->setGeometry(rect());
        // Raised each time it is shown, because seeds added after it are stacked above it.
        m_unavailableMask->raise();
    }
}

// ---- selection and edits ------------------------------------------------------------------

void RecipeSeedsContentWidget::clearSelectedSeeds()
{
    // Noted before the list is emptied. Clearing an empty selection raises no signal.
    const bool hadSelection = !m_selected.isEmpty();
    for (const QPointer<RecipeSeedWidget> &seed : m_selected) {
        if (seed)
            seed->setSelected(false);
    }
    m_selected.clear();
    if (hadSelection)
        Q_EMIT selectedSeedsUpdated();
}

// Makes the given seeds the selection, in the given order. It raises no signal, so the caller has
// to. Seeds that stay selected are not unmarked in between, which spares them a restyle.
void RecipeSeedsContentWidget::setSelection(const QList<RecipeSeedWidget *> &seeds)
{
    for (const QPointer<RecipeSeedWidget> &seed : m_selected) {
        if (seed && !seeds.contains(seed.data()))
            seed->setSelected(false);
    }
    m_selected.clear();
    for (RecipeSeedWidget *seed : seeds) {
        seed->setSelected(true);
        m_selected.append(seed);
    }
}

void RecipeSeedsContentWidget::handleSeedWidgetMousePressed(
    Qt::MouseButton mouseButton, Qt::KeyboardModifier keyboardModifier)
{
    auto *seed = qobject_cast<RecipeSeedWidget *>(sender());
    const int position = positionOf(seed);
    // Also ends the call when there is no sender, as a null seed has position -1.
    if (position < 0)
        return;
    // A copy, since setSelection() empties the member list that it was made from.
    const QList<RecipeSeedWidget *> selection = selectedSeeds();
    if (mouseButton == Qt::RightButton) {
        // The menu that follows acts on a selection the seed belongs to.
        if (seed->isSelected())
            return;
        setSelection({seed});
    } else if (keyboardModifier == Qt::ControlModifier) {
        QList<RecipeSeedWidget *> seeds = selection;
        if (seed->isSelected())
            seeds.removeAll(seed);
        else
            seeds.append(seed);
        // A seed added with Control stands last and so becomes the anchor of the next Shift press.
        setSelection(seeds);
    } else if (keyboardModifier == Qt::ShiftModifier) {
        const QList<RecipeSeedWidget *> shown = seedWidgets();
        // Without a selection the range starts at the first seed.
        int anchor = 0;
        if (!selection.isEmpty()) {
            anchor = positionOf(selection.last());
            if (anchor < 0) {
                QOV_LOG_WARN << "invalid index: " << -1;
                return;
            }
        }
        QList<RecipeSeedWidget *> range;
        // Runs from the anchor towards the pressed seed, which ends up last and is the next
        // anchor. From anchor 4 a press on 2 selects 4, 3, 2, and a Shift press on 5 then selects
        // 2 to 5.
        const int step = position >= anchor ? 1 : -1;
        for (int i = anchor;; i += step) {
            range.append(shown.at(i));
            // Tested after appending, so both ends belong to the range, and a press on the anchor
            // itself gives one seed.
            if (i == position)
                break;
        }
        setSelection(range);
    } else if (seed->isSelected()) {
        // A plain press on a selected seed narrows several down to that one, and clears the
        // selection if it was the only one.
        setSelection(
            selection.size() >= 2 ? QList<RecipeSeedWidget *> {seed} : QList<RecipeSeedWidget *>());
    } else {
        setSelection({seed});
    }
    Q_EMIT selectedSeedsUpdated();
}

void RecipeSeedsContentWidget::handleSyncSliderValue(int value)
{
    auto *seed = qobject_cast<RecipeSeedWidget *>(sender());
    // A seed outside the selection moves alone.
    if (!seed || !seed->isSelected())
        return;
    // Display only: the release requests the weights of every selected seed at once.
    for (RecipeSeedWidget *other : selectedSeeds()) {
        if (other == seed)
            continue;
        // The setters raise no signal, so the mirrored seeds do not answer with moves of their
        // own. Their pre-values stay untouched.
        if (seed->isSyncingStyle())
            other->setStyleValue(value);
        else
            other->setTimbreValue(value);
    }
}

void RecipeSeedsContentWidget::handleSeedCompChanged(
    const SingerCompositionInfo &from, const SingerCompositionInfo &to)
{
    auto *seed = qobject_cast<RecipeSeedWidget *>(sender());
    if (!m_track || !seed)
        return;
    // Undo gives back the weights as the mix held them, not their shown percentages.
    const SingerComposition *edited = m_track->singer().getComposition().find(from.code);
    // Both lists run in parallel: entry i of one is the old record of entry i of the other. The
    // edited seed comes first.
    QList<SingerCompositionInfo> fromList {edited ? edited->info() : from};
    QList<SingerCompositionInfo> toList {to};
    if (seed->isSelected()) {
        // The others as the mix holds them, not as the live mirror shows them.
        for (RecipeSeedWidget *other : selectedSeeds()) {
            const long long code = other->getSeedCode();
            // Keeps the edited code from being listed twice.
            if (other == seed || code == to.code)
                continue;
            fromList.append(mixRecord(other));
            // The others take both weights and the lock, not just the value that was edited. If
            // the edit makes a seed 55 and 70, a selected seed at 20 and 30 becomes 55 and 70 too.
            toList.append({code, to.timbre, to.style, to.lock});
        }
    }
    Q_EMIT recipeSeedCompChanged(fromList, toList);
}

void RecipeSeedsContentWidget::deleteSelectedSeeds()
{
    if (!m_track || m_selected.isEmpty())
        return;
    QList<SingerSeedItem> deletions;
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    // From back to front, as toMixPositions() expects: the second and fourth seed are listed as
    // position 3 and then 1.
    for (int i = int(seeds.size()) - 1; i >= 0; --i) {
        if (seeds.at(i)->isSelected())
            deletions.append({i, mixRecord(seeds.at(i))});
    }
    // The list can hold nothing but pointers to destroyed seeds, and then there is nothing to
    // request.
    if (deletions.isEmpty())
        return;
    // Only asks for the deletion; the widgets go when deleteComposition() gets the shortened mix.
    Q_EMIT recipeSeedDelete(toMixPositions(deletions, nullptr));
}

// ---- menu, keys, wheel, focus -------------------------------------------------------------

void RecipeSeedsContentWidget::showMenu(const QPoint &point)
{
    auto *menu = new CommonMenu();
    menu->setObjectName(QStringLiteral("recipeSeedsMenu"));
    const bool hasSelection = !m_selected.isEmpty();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, so that is checked before the format.
    const bool canPaste
        = clip && clip->hasFormat(QString::fromLatin1(RecipeSeedMimeData::kSelectedSeedsFormat));
    QAction *copy = menu->addAction(tr("复制"));
    copy->setEnabled(hasSelection);
    connect(copy, &QAction::triggered, this, &RecipeSeedsContentWidget::copySelectedSeeds);
    QAction *paste = menu->addAction(tr("粘贴"));
    paste->setEnabled(canPaste);
    connect(paste, &QAction::triggered, this, &RecipeSeedsContentWidget::pasteSeeds);
    QAction *remove = menu->addAction(tr("删除"));
    remove->setEnabled(hasSelection);
    connect(remove, &QAction::triggered, this, &RecipeSeedsContentWidget::deleteSelectedSeeds);
    // popup() returns while the menu is still open, so the menu cannot be a local object.
    menu->popup(point);
}

void RecipeSeedsContentWidget::mousePressEvent(QMouseEvent *event)
{
    // Gets presses on the free area and on the strip beside a card, which the seed passes on.
    // Other buttons leave the selection alone.
    if (event->button() == Qt::LeftButton)
        clearSelectedSeeds();
    QWidget::mousePressEvent(event);
}

void RecipeSeedsContentWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Ignoring the event hands it on to the parent.
    if (m_hasUnavailableSeeds) {
        event->ignore();
        return;
    }
    // The menu of the free area belongs to no seed, so copy and delete are disabled in it and only
    // paste can be offered.
    clearSelectedSeeds();
    showMenu(event->globalPos());
}

void RecipeSeedsContentWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_hasUnavailableSeeds) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelectedSeeds();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteSeeds();
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier))) {
        // The keypad's delete key sends a period while Num Lock is on, hence the test with the
        // keypad modifier.
        deleteSelectedSeeds();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void RecipeSeedsContentWidget::focusInEvent(QFocusEvent *event)
{
    ActionFocus::instance()->grabFocus(ActionFocus::None);
    QWidget::focusInEvent(event);
}

void RecipeSeedsContentWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A turn that is mainly sideways, or equal in both directions, is passed on as it came.
    if (std::abs(delta.x()) >= std::abs(delta.y())) {
        Q_EMIT scrollContents(event);
        return;
    }
    // A vertical turn scrolls the seeds sideways.
    QWheelEvent swapped(event->position(), event->globalPosition(), event->pixelDelta(),
        QPoint(delta.y(), delta.x()), event->buttons(), event->modifiers(), event->phase(),
        event->inverted(), event->source(), event->pointingDevice());
    // A turn of 0, 120 arrives as 120, 0. The event is a local object, so receivers must use it
    // during the call and not keep it.
    Q_EMIT scrollContents(&swapped);
}

void RecipeSeedsContentWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While hidden the mask can keep an old size, as setUnavailableMask() sets it on showing.
    if (m_unavailableMask->isVisible())
        m_unavailableMask->setGeometry(rect());
}

// ---- painting -----------------------------------------------------------------------------

void RecipeSeedsContentWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xFF, 0xFF, 0xFF, 0x4C));
    painter.setFont(hintFont(13));
    // The hints are centred in the parent's frame and not in this widget's own width, which can
    // differ.
    const QWidget *frame = parentWidget() ? parentWidget() : this;
    const QPoint bottomRight(frame->width() - 1, frame->height() - 1);
    const QList<RecipeSeedWidget *> seeds = seedWidgets();
    // Tested first: the guide further down needs a last seed to stand beside.
    if (seeds.isEmpty()) {
        painter.drawText(QRect(QPoint(79, 0), bottomRight), Qt::AlignCenter | Qt::TextWordWrap,
            tr("拖拽声线种子参与混合"));
        return;
    }
    if (m_hasUnavailableSeeds) {
        painter.drawText(QRect(QPoint(154, 0), bottomRight), Qt::AlignCenter | Qt::TextWordWrap,
            tr("此歌手不支持声线混合"));
        return;
    }

    // The guide right of the last seed: where more seeds can be dropped.
    const QRect last = seeds.last()->geometry();
    // QRect counts its right edge inclusively: a seed at 75 with width 74 gives 148, and the
    // dashed box starts at 156.
    const double x = last.right();
    const double h = last.bottom() - last.top();
    painter.save();
    QPen dashed(kGuideColor, 1, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // As wide as a seed's card, with a gap of 8 like the strip beside the card.
    painter.drawRoundedRect(QRectF(x + 8, 15, 66, h), 4, 4);

    painter.setPen(QPen(kGuideColor, 1, Qt::SolidLine));
    painter.setFont(hintFont(14));
    painter.drawText(QRectF(QPointF(x + 18, 16), QPointF(x + 72, h - 97)),
        Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, tr("拖拽\n添加\n更多\n种子"));

    // Runs from the bottom up to the tip at x + 22, 215, where the head is drawn.
    QPainterPath arrow(QPointF(x + 56, 295));
    arrow.cubicTo(QPointF(x + 56, 255), QPointF(x + 53, 220), QPointF(x + 22, 215));
    QLinearGradient fade(QPointF(x + 22, 215), QPointF(x + 56, 295));
    QColor faded = kGuideColor;
    faded.setAlpha(0x0D);
    // Full colour at the tip, fading to almost nothing at the lower end.
    fade.setColorAt(0, kGuideColor);
    fade.setColorAt(1, faded);
    QPen arrowPen(QBrush(fade), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // The lengths count in pen widths, here 1 px: 6 drawn, 6 left out, 5 drawn, 5 left out.
    arrowPen.setDashPattern({6, 6, 5, 5});
    painter.setPen(arrowPen);
    painter.drawPath(arrow);

    painter.setPen(QPen(kGuideColor, 1, Qt::SolidLine));
    // The middle point is the end of the curve, so it has to move together with the path above.
    const QPointF head[] = {QPointF(x + 24, 220), QPointF(x + 22, 215), QPointF(x + 28, 212)};
    painter.drawPolyline(head, 3);
    painter.restore();
}
