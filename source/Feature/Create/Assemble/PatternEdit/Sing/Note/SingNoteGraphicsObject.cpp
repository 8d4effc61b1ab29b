/*
 * Represents one note of the piano roll as a scene item with two sets of values: the note's own
 * and a preview that a gesture can change without touching the note. The view getters choose
 * between them by m_preview, and placement, conversions and lyric checks build on those getters.
 * beginPreview copies the note's values and must come before the preview setters;
 * setPreview(false) drops back to the note. Changes of a start go through changeSortKeys, which
 * keeps the scene's sorted lists in step. update discards cached paint data and marks the old and
 * new areas for the scene to paint.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QGraphicsScene>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// The scene paints a group's consonant areas beside its notes, outside every item's
// rectangle, so an edit or a selection change of a note repaints where its group's areas
// were and where they are afterwards.
QRectF consonantArea(const SingNoteGraphicsObject *item)
{
    // An empty rectangle stands for nothing to repaint, and the callers test for it.
    if (!item->scene() || !item->state() || item->isDragCopyPreviewItem())
        return {};
    // A lyric note without consonants has no area; a "-" note's are its lyric note's.
    if (!item->viewIsTenuto() && item->viewHeadConsonants().isEmpty()
        && item->viewTailConsonants().isEmpty())
        return {};
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(item->state(), item, false);
    QRectF area;
    for (const QList<QRectF> &rects : {group.headConsonantRects(),
             group.normalTailConsonantRects(), group.selectedTailConsonantRects()}) {
        for (const QRectF &rect : rects)
            area |= rect;
    }
    // The outline reaches a pixel beyond the rectangle.
    return area.isEmpty() ? area : area.adjusted(-2, -2, 2, 2);
}

// Scope guard for an edit: it measures the consonant area when constructed and again when
// destroyed, then repaints both. It must be declared before the first change, and the item must
// outlive it. An area moving from x 100..120 to 160..180 repaints 100..180, as the union is one
// bounding rectangle.
class ConsonantAreaRepaint
{
public:
    explicit ConsonantAreaRepaint(SingNoteGraphicsObject *item)
        : m_item(item)
        , m_before(consonantArea(item))
    { }
    ~ConsonantAreaRepaint()
    {
        const QRectF area = m_before | consonantArea(m_item);
        if (!area.isEmpty() && m_item->scene())
            m_item->scene()->update(area);
    }
    // A copy would measure and repaint once more at the end of its own scope.
    ConsonantAreaRepaint(const ConsonantAreaRepaint &) = delete;
    ConsonantAreaRepaint &operator=(const ConsonantAreaRepaint &) = delete;

private:
    SingNoteGraphicsObject *m_item;
    QRectF m_before;
};

} // namespace

SingNoteGraphicsObject::SingNoteGraphicsObject(SingPatternEditState *state,
    RIRTimelineScaleXAxisCalculator *scaleCalcX, RIRPianoScaleYAxisCalculator *scaleCalcY,
    std::shared_ptr<SingNote> note, QGraphicsItem *parent)
    : RIRScaleGraphicsObject(scaleCalcX, scaleCalcY, parent)
    , m_state(state)
    , m_note(std::move(note))
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    // The scene paints all notes in one pass: per-item painting costs a full screen of
    // notes several frames.
    setFlag(QGraphicsItem::ItemHasNoContents);
    setAcceptHoverEvents(true);
    if (m_note) {
        // No note cuts this one yet: the shadow is the note itself.
        m_shadowDur = m_note->dur();
        m_shadowPosSnapshot = m_note->pos();
    }
    // The constructor without a state passes null, and such an item gets neither connections nor
    // lyric editors. With this as the context object, Qt drops the connections when the item is
    // destroyed.
    if (state) {
        connect(state, &SingPatternEditState::viewFocusChanged, this, [this] { update(); });
        connect(state, &SingPatternEditState::currTrackColorChanged, this, [this] { update(); });
        connect(state, &SingPatternEditState::backendMayUpdatedNote, this, [this] {
            if (!QGraphicsItem::scene())
                return;
            // The note may have changed without a setter of this item being called, so the
            // position is read again before the repaint.
            updatePosition();
            update();
        });
        connect(state, &SingPatternEditState::noteLanguageChanged, this,
            [this](const std::shared_ptr<SingNote> &changed) {
                if (changed != m_note || !QGraphicsItem::scene())
                    return;
                updatePosition();
                update();
            });
        initLyricItem();
    }
    updatePosition();
    syncZValue();
}

SingNoteGraphicsObject::SingNoteGraphicsObject(
    std::shared_ptr<SingNote> note, QGraphicsItem *parent)
    : SingNoteGraphicsObject(nullptr, nullptr, nullptr, std::move(note), parent)
{ }

void SingNoteGraphicsObject::initLyricItem()
{
    // The editors themselves are made on first use: two hidden children per note would
    // triple the items every paint and hit test walks, for editors most notes never open.
    m_hasLyricEditors = true;
}

SingNoteGraphicsObject *SingNoteGraphicsObject::clone() const
{
    // The copy shares the note itself, not a duplicate. Preview values are not carried over, and
    // its shadow starts again from the note's present start and length.
    return new SingNoteGraphicsObject(m_state, scaleCalcX(),
        qobject_cast<RIRPianoScaleYAxisCalculator *>(scaleCalcY()), m_note, parentItem());
}

SingNoteGraphicsObject::~SingNoteGraphicsObject()
{
    // Leaving the scene emits selectionChanged for a selected item; its listeners must not
    // find this half-destroyed item in the scene's lists.
    if (SingPatternEditGraphicsScene *s = scene()) {
        update();
        s->forgetNoteItem(this);
    }
}

void SingNoteGraphicsObject::update(const QRectF &rect)
{
    QGraphicsScene *on = QGraphicsItem::scene();
    if (!on)
        return;
    // Paint record and bounds are dropped together, so the next paint measures the note again.
    // Without a scene nothing is dropped, since the method has already returned.
    m_paintRecord.generation = 0;
    m_boundsValid = false;
    if (SingPatternEditGraphicsScene *editScene = scene())
        editScene->notePaintChanged();
    // A null rect means the whole paint area; any other is in item coordinates. The area recorded
    // as painted is joined in, so a note that moved also clears the place it left.
    const QRectF now = mapRectToScene(rect.isNull() ? paintArea() : rect);
    on->update(m_paintedArea.isNull() ? now : now | m_paintedArea);
}

void SingNoteGraphicsObject::prepareGeometryChange()
{
    // Must be called before the geometry changes, so that the update still covers the old place.
    // QGraphicsItem's own method is not virtual, so calls made inside Qt do not come through here.
    update();
    QGraphicsItem::prepareGeometryChange();
}

QVariant SingNoteGraphicsObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemSelectedHasChanged: {
        const QRectF area = consonantArea(this);
        // consonantArea is empty without a scene, so a filled area means that scene() is not null.
        if (!area.isEmpty())
            scene()->update(area);
        update();
        break;
    }
    case ItemVisibleHasChanged:
        // A polish repeats the visibility the item has: repainting for it would throw away
        // the records of a whole pattern's notes just after they were first painted. Its
        // bounds, cheap to make again, are measured anew, as they were when it repainted.
        if (value.toBool() == m_visibleShown) {
            m_boundsValid = false;
            break;
        }
        m_visibleShown = value.toBool();
        update();
        break;
    case ItemZValueHasChanged:
    case ItemOpacityHasChanged:
        update();
        break;
    case ItemSceneChange:
        // The scene it leaves still shows it.
        if (QGraphicsItem::scene() && value.value<QGraphicsScene *>() != QGraphicsItem::scene())
            update();
        break;
    case ItemSceneHasChanged:
        // update does nothing off a scene, so bounds cached while the item was outside one are
        // dropped here.
        m_boundsValid = false;
        break;
    default:
        break;
    }
    // For some changes Qt applies the returned value, so the base class's answer has to be passed
    // on.
    return RIRScaleGraphicsObject::itemChange(change, value);
}

SingPatternEditState *SingNoteGraphicsObject::state() const
{
    return m_state;
}

SingPatternEditGraphicsScene *SingNoteGraphicsObject::scene() const
{
    // Gives null in any other kind of scene, although the item is in one. Code that just needs
    // some scene asks QGraphicsItem::scene() instead.
    return qobject_cast<SingPatternEditGraphicsScene *>(QGraphicsItem::scene());
}


void SingNoteGraphicsObject::updatePosition()
{
    // Dropped even if the position turns out the same: a zoom can change the width of a note that
    // stays at its x.
    m_noteRectValid = false;
    m_boundsValid = false;
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    const double y = calcY ? calcY->getPaintYForSemitone(rowOf(viewPitch()) + 1) : 0.0;
    const QPointF before = pos();
    setPos(getPaintXForTick(viewPos()), y);
    // An unmoved note is not repainted here, so a caller that changed anything else has to call
    // update itself.
    if (pos() != before)
        update();
    // An open lyric editor stays centred on the block through zooms.
    if (m_graphemeEdit)
        m_graphemeEdit->syncPos();
}

// Scene ticks on a piano-roll scene (pattern-relative), else the calculator's own ticks.
double SingNoteGraphicsObject::getPaintXForTick(double tick) const
{
    if (const SingPatternEditGraphicsScene *s = scene())
        return s->getPaintXForTick(tick);
    // With neither scene nor calculator, as after the short constructor, the value passes through
    // unchanged and a tick counts as one pixel.
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getPaintXForTick(tick) : tick;
}

double SingNoteGraphicsObject::getTickForPaintX(double x) const
{
    if (const SingPatternEditGraphicsScene *s = scene())
        return s->getTickForPaintX(x);
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getTickForPaintX(x) : x;
}

double SingNoteGraphicsObject::getPaintXForTime(double seconds) const
{
    if (const SingPatternEditGraphicsScene *s = scene())
        return s->getPaintXForTime(seconds);
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getPaintXForTime(seconds) : seconds;
}

double SingNoteGraphicsObject::getTimeForPaintX(double x) const
{
    if (const SingPatternEditGraphicsScene *s = scene())
        return s->getTimeForPaintX(x);
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    return calc ? calc->getTimeForPaintX(x) : x;
}

namespace {

// A tick from the shown start snapped on the project's grid, which counts from the project
// start: through global ticks and back.
template <typename Snap>
int snappedNoteTick(const SingPatternEditGraphicsScene *scene, int pos, int tick, Snap snap)
{
    // Example: if scene tick 0 is global tick 100, pos 50 and tick 30 give global 180. A snap to
    // 192 comes back as scene tick 92, which is 42 from the note's start.
    const int global = int(std::trunc(scene->sceneTickToGlobal(pos + tick)));
    return int(std::trunc(scene->globalTickToScene(snap(global)))) - pos;
}

// The tick from the shown start at an item-local x.
int noteTickForPaintX(const SingPatternEditGraphicsScene *scene, int pos, double x)
{
    // The x is added to the note's own paint x and the sum turned into a tick, so an offset of the
    // axis cancels out. Converting x alone would count that offset as ticks.
    return int(std::trunc(scene->getTickForPaintX(scene->getPaintXForTick(pos) + x))) - pos;
}

} // namespace

int SingNoteGraphicsObject::getCelledTickForTick(int tick, CellMode mode) const
{
    const SingPatternEditGraphicsScene *s = scene();
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    // Without a grid to snap on, the tick comes back as it was given.
    if (!s || !calc)
        return tick;
    return snappedNoteTick(s, viewPos(), tick,
        [calc, mode](int global) { return calc->getCelledTickForTick(global, mode); });
}

int SingNoteGraphicsObject::getCellConsideredTickForTick(int tick, CellMode mode) const
{
    const SingPatternEditGraphicsScene *s = scene();
    const RIRTimelineScaleXAxisCalculator *calc = scaleCalcX();
    if (!s || !calc)
        return tick;
    return snappedNoteTick(s, viewPos(), tick,
        [calc, mode](int global) { return calc->getCellConsideredTickForTick(global, mode); });
}

int SingNoteGraphicsObject::getCelledTickForPaintX(double x, CellMode mode) const
{
    const SingPatternEditGraphicsScene *s = scene();
    // Off a scene the answer is 0, because getCelledTickForTick hands its argument back there.
    return getCelledTickForTick(s ? noteTickForPaintX(s, viewPos(), x) : 0, mode);
}

int SingNoteGraphicsObject::getCellConsideredTickForPaintX(double x, CellMode mode) const
{
    const SingPatternEditGraphicsScene *s = scene();
    return getCellConsideredTickForTick(s ? noteTickForPaintX(s, viewPos(), x) : 0, mode);
}

void SingNoteGraphicsObject::refresh(const QRectF &rect, bool wholeScene)
{
    // The first call marks the old place and the position is read after it, so that the repaint
    // below covers the new one.
    prepareGeometryChange();
    updatePosition();
    // In this branch rect goes to the scene and is read in scene coordinates; in the other it goes
    // through update, which maps it from the item. An empty rect there means the whole bounds.
    if (wholeScene && QGraphicsItem::scene()) {
        // Fractional scaling leaves seams at the edges of a partial repaint.
        SingPatternEditView *view = m_state ? m_state->view() : nullptr;
        if (view && m_state->isFractionalScaling())
            view->visionUpdate();
        else
            QGraphicsItem::scene()->update(rect.adjusted(-2, -2, 2, 2));
    } else {
        update(rect.isEmpty() ? boundingRect() : rect);
    }
}

void SingNoteGraphicsObject::syncZValue()
{
    // Later notes lie above earlier ones; a note edited in place lies above them all, below
    // its own editor.
    setZValue(m_activeLRCEditItem ? 2147483644.0 : double(viewPos()));
}

// ---- shown values -------------------------------------------------------------------------------

int SingNoteGraphicsObject::viewPos() const
{
    // In a preview the note is not asked at all, so a gesture can show other values while the
    // pattern keeps its own. The getters below follow the same rule, and those that read the note
    // answer zero or empty when there is none.
    if (m_preview)
        return m_previewPos;
    return m_note ? m_note->pos() : 0;
}

int SingNoteGraphicsObject::viewDur() const
{
    if (m_preview)
        return m_previewDur;
    return m_note ? m_note->dur() : 0;
}

int SingNoteGraphicsObject::viewEnd() const
{
    return viewPos() + viewDur();
}

int SingNoteGraphicsObject::viewPitch() const
{
    if (m_preview)
        return m_previewPitch;
    return m_note ? m_note->pitch() : 0;
}

QString SingNoteGraphicsObject::viewLyric() const
{
    if (m_preview)
        return m_previewLyric;
    return m_note ? m_note->lyric() : QString();
}

bool SingNoteGraphicsObject::viewIsTenuto() const
{
    // Judged by the shown lyric, so a "-" typed in a preview counts before the note itself has it.
    return viewLyric() == QStringLiteral("-");
}

QList<int> SingNoteGraphicsObject::viewHeadConsonants() const
{
    if (m_preview)
        return m_previewHeadConsonants;
    return m_note ? m_note->headConsonants() : QList<int>();
}

QList<int> SingNoteGraphicsObject::viewTailConsonants() const
{
    if (m_preview)
        return m_previewTailConsonants;
    return m_note ? m_note->tailConsonants() : QList<int>();
}

int SingNoteGraphicsObject::viewHeadConsonantSumLen() const
{
    if (m_preview)
        return previewHeadConsonantSumLen();
    return m_note && m_note->hasConsonant() ? m_note->headCLen() : 0;
}

int SingNoteGraphicsObject::previewHeadConsonantSumLen() const
{
    return SingNoteGroup::lengthSum(m_previewHeadConsonants);
}

int SingNoteGraphicsObject::previewTailConsonantSumLen() const
{
    return SingNoteGroup::lengthSum(m_previewTailConsonants);
}

int SingNoteGraphicsObject::viewHeadConsonantBegin() const
{
    // A continuation note begins at its own start, whatever lengths it lists. Otherwise the heads
    // lie before the note: a start of 480 with heads {30, 20} begins at 430.
    if (viewIsTenuto())
        return viewPos();
    return viewPos() - SingNoteGroup::lengthSum(viewHeadConsonants());
}

Syllable SingNoteGraphicsObject::viewSyllable() const
{
    if (m_preview)
        return m_previewSyllable;
    return m_note ? m_note->syllable() : Syllable();
}

int SingNoteGraphicsObject::viewShadowEnd() const
{
    return m_preview ? previewShadowEnd() : shadowEnd();
}

int SingNoteGraphicsObject::viewShadowPosSnapshot() const
{
    return m_preview ? m_previewShadowPosSnapshot : m_shadowPosSnapshot;
}

int SingNoteGraphicsObject::viewShadowDur() const
{
    return m_preview ? m_previewShadowDur : m_shadowDur;
}

bool SingNoteGraphicsObject::viewShadowDelete() const
{
    return m_preview ? m_previewShadowDelete : m_shadowDelete;
}

// ---- preview ------------------------------------------------------------------------------------

template <typename Change>
void SingNoteGraphicsObject::changeSortKeys(Change change)
{
    SingPatternEditGraphicsScene *s = scene();
    // The scene is told the old key of a moved item, so both keys are read before the change runs.
    // A move from 480 to 240 reports 480 for the view list, and a list whose key stayed the same
    // is not touched.
    const int oldView = viewPos();
    const int oldSnapshot
        = s ? SingPatternEditGraphicsScene::sortKey(this, SingPatternEditEnums::Snapshot) : 0;
    // Runs before the change, while the bounds are still the old ones, as Qt requires.
    prepareGeometryChange();
    change();
    if (!s)
        return;
    if (viewPos() != oldView)
        s->updateNoteItemViewSortCacheOn(this, oldView);
    if (SingPatternEditGraphicsScene::sortKey(this, SingPatternEditEnums::Snapshot) != oldSnapshot)
        s->updateNoteItemSnapshotSortCacheOn(this, oldSnapshot);
}

void SingNoteGraphicsObject::beginPreview()
{
    // A second call during a gesture must not copy the note's values over the edits made so far.
    if (m_preview)
        return;
    changeSortKeys([this] {
        // The values are filled before the flag goes up, or the getters would show what an earlier
        // preview left behind.
        initPreview();
        m_preview = true;
    });
}

void SingNoteGraphicsObject::setPreview(bool preview)
{
    const ConsonantAreaRepaint repaint(this);
    if (preview) {
        beginPreview();
        return;
    }
    if (!m_preview)
        return;
    // Only the flag falls; the preview values stay in their members until initPreview overwrites
    // them. Going through changeSortKeys files the item under the note's own start again.
    changeSortKeys([this] { m_preview = false; });
    // A covered note that a gesture brought back in preview leaves the pattern again when
    // the gesture does not keep it.
    if (m_shadowDelete && m_note) {
        SingPatternEditState *editState = m_state;
        const std::shared_ptr<SingPattern> pattern = editState ? editState->currPattern() : nullptr;
        if (pattern && pattern->contains(m_note))
            editState->deleteNoteInCurrPattern(m_note);
    }
    updatePosition();
    update();
}

void SingNoteGraphicsObject::initPreview()
{
    // Copied before the check for a note, so an item without one still gets its shadow values and
    // cleared flags.
    m_previewShadowDur = m_shadowDur;
    m_previewShadowPosSnapshot = m_shadowPosSnapshot;
    m_previewShadowDelete = m_shadowDelete;
    m_previewDelete = false;
    m_previewLyricWritten = false;
    m_previewConsonantsTakenOver = false;
    if (!m_note)
        return;
    m_previewPos = m_note->pos();
    m_previewDur = m_note->dur();
    m_previewPitch = m_note->pitch();
    m_previewHeadConsonants = m_note->headConsonants();
    m_previewTailConsonants = m_note->tailConsonants();
    m_previewLyric = m_note->lyric();
    m_previewSyllable = m_note->syllable();
}

bool SingNoteGraphicsObject::previewDirty() const
{
    if (!m_preview || !m_note)
        return false;
    // An added note counts as changed without any comparison, as its values may all equal those of
    // its note.
    if (previewAdd())
        return true;
    // Drawn or pasted and deleted in the same gesture: the pattern never held it, so no
    // step may touch what lies under it.
    if (m_previewDelete && neverInPattern())
        return false;
    // Values are compared, not the fact that a setter ran: a block dragged from 480 to 600 and
    // back to 480 is not dirty.
    return m_previewPos != m_note->pos() || m_previewDur != m_note->dur()
        || m_previewPitch != m_note->pitch() || m_previewLyric != m_note->lyric()
        || !(m_previewSyllable == m_note->syllable())
        || m_previewHeadConsonants != m_note->headConsonants()
        || m_previewTailConsonants != m_note->tailConsonants() || m_previewDelete
        || m_previewShadowDur != m_shadowDur || m_previewShadowPosSnapshot != m_shadowPosSnapshot
        || m_previewShadowDelete != m_shadowDelete;
}

void SingNoteGraphicsObject::setPreviewPos(int posTick)
{
    const ConsonantAreaRepaint repaint(this);
    changeSortKeys([this, posTick] {
        // An uncut shadow travels with the block.
        if (m_previewShadowPosSnapshot == m_previewPos)
            m_previewShadowPosSnapshot = posTick;
        // Assigned last, because the test above needs the old start. With block and shadow both at
        // 480, a move to 600 takes the shadow along, while a shadow at 360 stays there.
        m_previewPos = posTick;
    });
    updatePosition();
    update();
}

void SingNoteGraphicsObject::setPreviewDur(int durTick)
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
    // The shadow follows the new length only if it matches the block at both ends. Under a block
    // cut to 120, a shadow of 240 keeps its 240.
    if (m_previewShadowPosSnapshot == m_previewPos && m_previewShadowDur == m_previewDur)
        m_previewShadowDur = durTick;
    m_previewDur = durTick;
    update();
}

void SingNoteGraphicsObject::setPreviewEnd(int endTick)
{
    // The end is a pattern tick and the length is not limited here, so the caller must pass an end
    // that lies after the start.
    setPreviewDur(endTick - m_previewPos);
}

void SingNoteGraphicsObject::pinPreviewPos(int posTick)
{
    const ConsonantAreaRepaint repaint(this);
    // Read before the start changes, since previewEnd depends on it.
    const int end = previewEnd();
    changeSortKeys([this, posTick, end] {
        // A shadow starting with the note starts with it again; its end stays.
        if (m_previewShadowPosSnapshot == m_previewPos) {
            const int shadowEnd = m_previewShadowPosSnapshot + m_previewShadowDur;
            m_previewShadowPosSnapshot = posTick;
            m_previewShadowDur = shadowEnd - posTick;
        }
        m_previewPos = posTick;
        // The end stays in place: a block of 480..720 pinned at 540 gets the length 180. Its
        // shadow of 480..960 becomes 540..960 with the length 420.
        m_previewDur = end - posTick;
    });
    updatePosition();
    update();
}

void SingNoteGraphicsObject::setPreviewPitch(int pitch)
{
    const ConsonantAreaRepaint repaint(this);
    m_previewPitch = pitch;
    updatePosition();
    update();
}

void SingNoteGraphicsObject::setPreviewLyric(const QString &lyric)
{
    const ConsonantAreaRepaint repaint(this);
    m_previewLyric = lyric;
    // The syllable belonged to the old lyric.
    m_previewSyllable = Syllable();
    // Consonant lengths set after this point count as taken over for the new lyric; those already
    // in the preview do not.
    m_previewLyricWritten = true;
    m_previewConsonantsTakenOver = false;
    // At an equal position a continuation note files after the others.
    if (SingPatternEditGraphicsScene *s = scene()) {
        // The key's value has not changed, so the present one is passed as the old one. The call
        // is needed for the new order among notes at the same position.
        s->updateNoteItemEntitySortCacheOn(
            this, SingPatternEditGraphicsScene::sortKey(this, SingPatternEditEnums::Entity));
        s->updateNoteItemViewSortCacheOn(this, viewPos());
    }
    update();
}

void SingNoteGraphicsObject::setPreviewSyllable(const Syllable &syllable)
{
    m_previewSyllable = syllable;
    update();
}

void SingNoteGraphicsObject::setPreviewHeadConsonants(const QList<int> &lengths)
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
    m_previewHeadConsonants = lengths;
    // Stays false when no lyric was written in this preview, so a plain change of lengths is not
    // marked as taken over.
    m_previewConsonantsTakenOver = m_previewLyricWritten;
    update();
}

void SingNoteGraphicsObject::setPreviewTailConsonants(const QList<int> &lengths)
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
    m_previewTailConsonants = lengths;
    m_previewConsonantsTakenOver = m_previewLyricWritten;
    update();
}

void SingNoteGraphicsObject::clearPreviewConsonants()
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
    // Leaves m_previewConsonantsTakenOver alone, whereas passing empty lists to the two setters
    // after a lyric change would set it.
    m_previewHeadConsonants.clear();
    m_previewTailConsonants.clear();
    update();
}

void SingNoteGraphicsObject::setPreviewShadowDur(int durTick)
{
    prepareGeometryChange();
    m_previewShadowDur = durTick;
    update();
}

void SingNoteGraphicsObject::setPreviewShadowPosSnapshot(int tick)
{
    // The snapshot is a sort key of its own, so it may not be assigned directly. The repaint comes
    // from prepareGeometryChange inside changeSortKeys.
    changeSortKeys([this, tick] { m_previewShadowPosSnapshot = tick; });
}

void SingNoteGraphicsObject::setPreviewShadowDelete(bool shadowDelete)
{
    m_previewShadowDelete = shadowDelete;
    update();
}

void SingNoteGraphicsObject::setPreviewDelete(bool deleted)
{
    const ConsonantAreaRepaint repaint(this);
    m_previewDelete = deleted;
    update();
}

void SingNoteGraphicsObject::setShadowDelete(bool shadowDelete)
{
    // setPreview(false) reads this flag: while it is set, ending a preview takes the note out of
    // the pattern if the pattern holds it.
    m_shadowDelete = shadowDelete;
    update();
}

void SingNoteGraphicsObject::setShadowDur(int durTick)
{
    prepareGeometryChange();
    m_shadowDur = durTick;
    update();
}

void SingNoteGraphicsObject::setShadowPosSnapshot(int tick)
{
    changeSortKeys([this, tick] { m_shadowPosSnapshot = tick; });
}


// ---- lyric and commit ---------------------------------------------------------------------------

void SingNoteGraphicsObject::tryModifyNoteLyric(const QString &lyric)
{
    if (!m_note) {
        QOV_LOG_WARN << "lyric for a note item without a note ignored";
        return;
    }
    QString text = lyric;
    if (LanguageUtils::isTenuto(text)) {
        if (SingNoteGraphicsObject *previous = previousNoteItem()) {
            // The previous note is stretched to meet this one: with 0..240 before a "-" at 480 it
            // becomes 0..480. Its preview has to begin first, because setPreviewEnd counts from
            // the preview start.
            previous->beginPreview();
            previous->setPreviewEnd(viewPos());
        } else {
            // A pattern cannot begin with a continuation note.
            const LanguageUtils *utils = LanguageUtils::instance();
            text = utils ? utils->getDefaultGrapheme(m_note->language()) : QStringLiteral("la");
        }
    }
    // Comes after the stretch, so entering "-" on a note that already shows it still closes the
    // gap before it.
    if (text == viewLyric())
        return;
    // Has to precede the lyric: beginning a preview copies the note's lyric and would overwrite
    // the new one.
    beginPreview();
    setPreviewLyric(text);
    // Consonant lengths set for the user's own syllable stay; default ones belong to the old
    // lyric.
    if (m_note->syllable().vowel().isEmpty())
        clearPreviewConsonants();
}

// ---- lyric state --------------------------------------------------------------------------------

bool SingNoteGraphicsObject::needShowLyric() const
{
    return lyricShown();
}

bool SingNoteGraphicsObject::isIndicatorPass() const
{
    if (!m_note)
        return false;
    const LanguageTexts asked {viewLyric(), viewSyllable(), m_note->language()};
    LanguageMemo<bool> &memo = m_indicatorPassMemo;
    // The memo is keyed by lyric, syllable and language together. A change to any of them misses
    // it, so no setter has to reset it.
    if (memo.valid && memo.asked == asked)
        return memo.answer;
    bool pass = false;
    // A syllable with a vowel is checked against the language itself and the lyric is not looked
    // up. Otherwise the lyric passes if the lookup finds a syllable with a vowel for it.
    if (!asked.syllable.vowel().isEmpty()) {
        pass = asked.syllable.isValidFor(asked.language);
    } else {
        const LanguageUtils *utils = LanguageUtils::instance();
        pass = utils
            && !utils->getSyllableOfGrapheme(asked.language, asked.lyric).vowel().isEmpty();
    }
    memo = {asked, pass, true};
    return pass;
}

bool SingNoteGraphicsObject::shouldLyricViewInWeakMode() const
{
    const SingPatternEditState *editState = m_state;
    if (!editState)
        return false;
    return editState->toolMode() == PianoTools::PTM_Pitch
        || (editState->toolMode() == PianoTools::PTM_Mouse
            && editState->mouseModeTool() == PianoTools::PMT_Scissors);
}

bool SingNoteGraphicsObject::isSyllableModified() const
{
    if (!m_note || m_note->isTenutoNote())
        return false;
    // Asks the note and not the shown values, so a syllable that exists only in the preview does
    // not count yet.
    return !m_note->syllable().vowel().isEmpty();
}

// ---- time conversions ---------------------------------------------------------------------------

int SingNoteGraphicsObject::patternTickToNote(int tick) const
{
    // Note ticks count from the shown start, so in a preview they move with the block: at a start
    // of 480, pattern tick 500 is note tick 20.
    return tick - viewPos();
}

int SingNoteGraphicsObject::noteTickToPattern(int tick) const
{
    return tick + viewPos();
}

int SingNoteGraphicsObject::globalTickToNote(int tick) const
{
    const SingPatternEditGraphicsScene *s = scene();
    const double sceneTick = s ? s->globalTickToScene(tick) : double(tick);
    // The fraction is cut before the start is subtracted, so it is cut on the scene's scale, not
    // on the note's. Without a scene, global ticks are taken as pattern ticks.
    return int(sceneTick) - viewPos();
}

int SingNoteGraphicsObject::noteTickToGlobal(int tick) const
{
    const SingPatternEditGraphicsScene *s = scene();
    const double patternTick = double(tick) + viewPos();
    return int(s ? s->sceneTickToGlobal(patternTick) : patternTick);
}

double SingNoteGraphicsObject::patternTimeToNote(double seconds) const
{
    const SingPatternEditGraphicsScene *s = scene();
    // The note's start is turned into seconds on the scene's scale and subtracted; off a scene the
    // time passes through unchanged.
    return s ? seconds - s->tickToTimeLocal(viewPos()) : seconds;
}

double SingNoteGraphicsObject::noteTimeToPattern(double seconds) const
{
    const SingPatternEditGraphicsScene *s = scene();
    return s ? s->tickToTimeLocal(viewPos()) + seconds : seconds;
}

double SingNoteGraphicsObject::globalTimeToNote(double seconds) const
{
    const SingPatternEditGraphicsScene *s = scene();
    return s ? s->globalTimeToScene(seconds) - s->tickToTimeLocal(viewPos()) : seconds;
}

double SingNoteGraphicsObject::noteTimeToGlobal(double seconds) const
{
    const SingPatternEditGraphicsScene *s = scene();
    // Goes through scene time: the start is added first, and the sum is turned into project time.
    return s ? s->sceneTimeToGlobal(s->tickToTimeLocal(viewPos()) + seconds) : seconds;
}

double SingNoteGraphicsObject::tickToTimeLocal(int tick) const
{
    const SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return 0.0;
    // The length is the difference of two scene times. Converting the tick alone would measure
    // from the pattern's start, which gives another result where ticks do not all last equally
    // long. A start at 1.0 s and an end at 1.5 s give 0.5.
    return s->tickToTimeLocal(double(tick) + viewPos()) - s->tickToTimeLocal(viewPos());
}

int SingNoteGraphicsObject::timeToTickLocal(double seconds) const
{
    const SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return 0;
    // Reverse of tickToTimeLocal: the start's time is added, the sum becomes a scene tick cut to a
    // whole number, and the start is taken off again.
    return int(s->timeToTickLocal(s->tickToTimeLocal(viewPos()) + seconds)) - viewPos();
}
