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
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

int sum(const QList<int> &lengths)
{
    return std::accumulate(lengths.cbegin(), lengths.cend(), 0);
}

} // namespace

namespace {

// The scene paints a group's consonant areas beside its notes, outside every item's
// rectangle, so an edit or a selection change of a note repaints where its group's areas
// were and where they are afterwards.
QRectF consonantArea(const SingNoteGraphicsObject *item)
{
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
    if (m_note) {
        // No note cuts this one yet: the shadow is the note itself.
        m_shadowDur = m_note->dur();
        m_shadowPosSnapshot = m_note->pos();
    }
    updatePosition();
    syncZValue();
}

SingNoteGraphicsObject::SingNoteGraphicsObject(
    std::shared_ptr<SingNote> note, QGraphicsItem *parent)
    : SingNoteGraphicsObject(nullptr, nullptr, nullptr, std::move(note), parent)
{ }

SingNoteGraphicsObject::~SingNoteGraphicsObject()
{
    // Leaving the scene emits selectionChanged for a selected item; its listeners must not
    // find this half-destroyed item in the scene's lists.
    if (SingPatternEditGraphicsScene *s = scene())
        s->forgetNoteItem(this);
}

QVariant SingNoteGraphicsObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedHasChanged) {
        const QRectF area = consonantArea(this);
        if (!area.isEmpty())
            scene()->update(area);
    }
    return RIRScaleGraphicsObject::itemChange(change, value);
}

SingPatternEditState *SingNoteGraphicsObject::state() const
{
    return m_state;
}

SingPatternEditGraphicsScene *SingNoteGraphicsObject::scene() const
{
    return qobject_cast<SingPatternEditGraphicsScene *>(QGraphicsItem::scene());
}

// ---- geometry ---------------------------------------------------------------------------------

QRectF SingNoteGraphicsObject::noteRect() const
{
    // Painting asks several times per item and frame; going through the calculators each
    // time is a large share of a full screen's cost.
    const int pos = viewPos();
    const int end = viewEnd();
    const void *onScene = QGraphicsItem::scene();
    if (m_noteRectValid && pos == m_noteRectPos && end == m_noteRectEnd
        && onScene == m_noteRectScene)
        return m_noteRectCache;
    const double width = getPaintXForTick(end) - getPaintXForTick(pos);
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    const double height = calcY ? calcY->semitoneHeight() : 0.0;
    m_noteRectCache = QRectF(0.0, 0.0, std::max(0.0, width), height);
    m_noteRectPos = pos;
    m_noteRectEnd = end;
    m_noteRectScene = onScene;
    m_noteRectValid = true;
    return m_noteRectCache;
}

QRectF SingNoteGraphicsObject::shadowNoteRect() const
{
    const double origin = getPaintXForTick(viewPos());
    const int start = viewShadowPosSnapshot();
    const double left = getPaintXForTick(start) - origin;
    const double right = getPaintXForTick(start + viewShadowDur()) - origin;
    return {left, 0.0, std::max(0.0, right - left), noteRect().height()};
}

bool SingNoteGraphicsObject::showShadow() const
{
    if (viewShadowDelete())
        return true;
    const int start = viewShadowPosSnapshot();
    return start != viewPos() || start + viewShadowDur() != viewEnd();
}

QRectF SingNoteGraphicsObject::boundingRect() const
{
    const QRectF rect = noteRect();
    // showShadow() against the start and end noteRect() has just checked: Qt asks for every
    // item more than once per frame, and the shown values are not free to read.
    const int start = viewShadowPosSnapshot();
    if (!viewShadowDelete() && start == m_noteRectPos && start + viewShadowDur() == m_noteRectEnd)
        return rect;
    return rect.united(shadowNoteRect());
}

int SingNoteGraphicsObject::rowOf(int pitch) const
{
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    if (calcY && calcY->isMusicalScaleOn() && calcY->isMusicalScaleFoldOn()) {
        const int row = calcY->getMSFoldOnToneForNormalTone(pitch, false);
        if (row >= 0)
            return row;
    }
    return pitch;
}

void SingNoteGraphicsObject::updatePosition()
{
    m_noteRectValid = false;
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    const double y = calcY ? calcY->getPaintYForSemitone(rowOf(viewPitch()) + 1) : 0.0;
    setPos(getPaintXForTick(viewPos()), y);
}

// Scene ticks on a piano-roll scene (pattern-relative), else the calculator's own ticks.
double SingNoteGraphicsObject::getPaintXForTick(double tick) const
{
    if (const SingPatternEditGraphicsScene *s = scene())
        return s->getPaintXForTick(tick);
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

void SingNoteGraphicsObject::refresh(const QRectF &rect, bool wholeScene)
{
    prepareGeometryChange();
    updatePosition();
    if (wholeScene && QGraphicsItem::scene())
        QGraphicsItem::scene()->update();
    else
        update(rect.isEmpty() ? boundingRect() : rect);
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

int SingNoteGraphicsObject::viewHeadConsonantBegin() const
{
    if (viewIsTenuto())
        return viewPos();
    return viewPos() - sum(viewHeadConsonants());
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
    const int oldView = viewPos();
    const int oldSnapshot
        = s ? SingPatternEditGraphicsScene::sortKey(this, SingPatternEditEnums::Snapshot) : 0;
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
    if (m_preview)
        return;
    changeSortKeys([this] {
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
    changeSortKeys([this] { m_preview = false; });
    updatePosition();
    update();
}

void SingNoteGraphicsObject::initPreview()
{
    m_previewShadowDur = m_shadowDur;
    m_previewShadowPosSnapshot = m_shadowPosSnapshot;
    m_previewShadowDelete = m_shadowDelete;
    m_previewDelete = false;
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
    return m_previewPos != m_note->pos() || m_previewDur != m_note->dur()
        || m_previewPitch != m_note->pitch() || m_previewLyric != m_note->lyric()
        || !(m_previewSyllable == m_note->syllable())
        || m_previewHeadConsonants != m_note->headConsonants()
        || m_previewTailConsonants != m_note->tailConsonants() || m_previewDelete
        || m_previewShadowDelete != m_shadowDelete;
}

void SingNoteGraphicsObject::setPreviewPos(int posTick)
{
    const ConsonantAreaRepaint repaint(this);
    changeSortKeys([this, posTick] {
        // An uncut shadow travels with the block.
        if (m_previewShadowPosSnapshot == m_previewPos)
            m_previewShadowPosSnapshot = posTick;
        m_previewPos = posTick;
    });
    updatePosition();
    update();
}

void SingNoteGraphicsObject::setPreviewDur(int durTick)
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
    if (m_previewShadowPosSnapshot == m_previewPos && m_previewShadowDur == m_previewDur)
        m_previewShadowDur = durTick;
    m_previewDur = durTick;
    update();
}

void SingNoteGraphicsObject::setPreviewEnd(int endTick)
{
    setPreviewDur(endTick - m_previewPos);
}

void SingNoteGraphicsObject::pinPreviewPos(int posTick)
{
    const ConsonantAreaRepaint repaint(this);
    const int end = previewEnd();
    changeSortKeys([this, posTick, end] {
        // A shadow starting with the note starts with it again; its end stays.
        if (m_previewShadowPosSnapshot == m_previewPos) {
            const int shadowEnd = m_previewShadowPosSnapshot + m_previewShadowDur;
            m_previewShadowPosSnapshot = posTick;
            m_previewShadowDur = shadowEnd - posTick;
        }
        m_previewPos = posTick;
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
    update();
}

void SingNoteGraphicsObject::setPreviewTailConsonants(const QList<int> &lengths)
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
    m_previewTailConsonants = lengths;
    update();
}

void SingNoteGraphicsObject::clearPreviewConsonants()
{
    const ConsonantAreaRepaint repaint(this);
    prepareGeometryChange();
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

// ---- shadows and settling --------------------------------------------------------------------

void SingNoteGraphicsObject::hideShadow(QUndoCommand *parent)
{
    if (!m_note || !showShadow())
        return;
    beginPreview();
    if (m_previewShadowDelete) {
        setPreviewDelete(true);
    } else {
        setPreviewShadowPosSnapshot(m_previewPos);
        setPreviewShadowDur(m_previewDur);
    }
    commitPreview(parent);
}

bool SingNoteGraphicsObject::revertShadow(bool isMoving)
{
    Q_UNUSED(isMoving)
    if (!m_note || !showShadow())
        return false;
    beginPreview();
    const int start = m_previewShadowPosSnapshot;
    const int dur = m_previewShadowDur;
    changeSortKeys([this, start, dur] {
        m_previewPos = start;
        m_previewDur = dur;
        m_previewShadowDelete = false;
    });
    updatePosition();
    update();
    return true;
}

void SingNoteGraphicsObject::removeInvalidVibrato(QUndoCommand *parent)
{
    if (!m_note || !parent || !m_note->vibrato())
        return;
    if (m_note->vibrato()->startPos() < m_note->dur())
        return;
    new NotePitchVibratoCommand(m_state,
        {NotePitchVibratoCommand::VibratoChangeInfo(m_note, m_note->vibratoInfo(), nullptr)},
        parent);
}

int SingNoteGraphicsObject::previousViewEnd() const
{
    const SingPatternEditGraphicsScene *s = scene();
    if (!s)
        return -1;
    const QList<SingNoteGraphicsObject *> items = s->noteItems(SingPatternEditEnums::View);
    const QList<int> keys = s->noteItemSortKeys(SingPatternEditEnums::View);
    const int pos = viewPos();
    auto it = std::lower_bound(keys.cbegin(), keys.cend(), pos);
    for (qsizetype i = (it - keys.cbegin()) - 1; i >= 0 && i < items.size(); --i) {
        const SingNoteGraphicsObject *item = items.at(i);
        if (item == this || item->isPreviewDelete() || item->viewShadowDelete())
            continue;
        return item->viewEnd();
    }
    return -1;
}

void SingNoteGraphicsObject::moveAndTrimBreath(QUndoCommand *parent)
{
    if (!m_note || !parent || !m_preview || m_previewDelete || m_previewShadowDelete)
        return;
    const int breath = m_note->brLen();
    if (breath <= 0)
        return;
    const int previousEnd = previousViewEnd();
    if (previousEnd < 0)
        return;
    // The breath moves with its note; only the part reaching back into the note before goes.
    const int room = std::max(0, m_previewPos - previousEnd);
    if (breath <= room)
        return;
    new FacePBreathCommand(
        m_state, {FacePBreathCommand::BrChangeInfo(m_note, breath, room)}, parent);
}

void SingNoteGraphicsObject::reRoundConsonantLength()
{
    SingPatternEditState *state = m_state;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!m_note || !pattern || viewIsTenuto())
        return;
    Project *project = Project::instance();
    if (!project)
        return;
    const int start = pattern->pos();
    const double startTime = project->pos2Time(start);
    const auto tickToTime = [project, start, startTime](int tick) {
        return project->pos2Time(double(start) + tick) - startTime;
    };
    const auto timeToTick = [project, start, startTime](double seconds) {
        const double tick = std::round(project->time2Pos(seconds + startTime)) - start;
        return int(std::clamp(tick, double(std::numeric_limits<int>::min()),
            double(std::numeric_limits<int>::max())));
    };
    const double maxLength = state->consonantLengthMaxLimit();
    const double minLength = state->consonantLengthMinLimit();
    const QList<int> head = viewHeadConsonants();
    const QList<int> tail = viewTailConsonants();
    const QList<int> newHead = head.isEmpty()
        ? head
        : SingPatternEditUtils::doRoundConsonants(
            maxLength, minLength, head, viewPos(), tickToTime, timeToTick);
    QList<int> newTail = tail;
    if (!tail.isEmpty()) {
        const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(state, this, false);
        const int groupEnd = group.notes().isEmpty() ? viewEnd() : group.viewEnd();
        newTail = SingPatternEditUtils::doRoundConsonants(
            maxLength, minLength, tail, groupEnd + sum(tail), tickToTime, timeToTick);
    }
    if (newHead == head && newTail == tail)
        return;
    beginPreview();
    if (newHead != head)
        setPreviewHeadConsonants(newHead);
    if (newTail != tail)
        setPreviewTailConsonants(newTail);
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
            previous->beginPreview();
            previous->setPreviewEnd(viewPos());
        } else {
            // A pattern cannot begin with a continuation note.
            const LanguageUtils *utils = LanguageUtils::instance();
            text = utils ? utils->getDefaultGrapheme(m_note->language()) : QStringLiteral("la");
        }
    }
    if (text == viewLyric())
        return;
    beginPreview();
    setPreviewLyric(text);
    // Consonant lengths set for the user's own syllable stay; default ones belong to the old
    // lyric.
    if (m_note->syllable().vowel().isEmpty())
        clearPreviewConsonants();
}

void SingNoteGraphicsObject::commitPreview(QUndoCommand *parent)
{
    if (!parent) {
        // Nobody collects the commands: they become a step of their own rather than
        // being lost.
        auto *group = new NoteCommandGroup(m_state);
        commitPreview(group);
        if (group->childCount() > 0 && m_state)
            m_state->undoStack()->push(group);
        else
            delete group;
        return;
    }
    if (addCommitCommands(parent)) {
        new NoteCommitPreviewEndCommand(this, parent);
        return;
    }
    NoteCommitPreviewEndCommand end(this);
    end.redo();
}

bool SingNoteGraphicsObject::addCommitCommands(QUndoCommand *parent)
{
    if (!m_preview || !m_note)
        return false;
    SingPatternEditState *state = m_state;
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "a preview committed while the piano roll shows no pattern is dropped";
        return false;
    }
    const int before = parent->childCount();
    // A continuation note sings no consonants of its own.
    if (LanguageUtils::isTenuto(m_previewLyric)) {
        m_previewHeadConsonants.clear();
        m_previewTailConsonants.clear();
    }

    const bool isNew = !m_shadowDelete && !pattern->contains(m_note);
    if (isNew && m_previewDelete)
        return false;
    if (isNew)
        new NoteAddCommand(state, m_note, parent);

    const NoteGeometry from {m_note->pos(), m_note->dur(), m_note->pitch()};
    const NoteGeometry to {m_previewPos, m_previewDur, m_previewPitch};
    if (from != to)
        new NoteGeometryCommand(state, m_note, this, from, to, parent);

    const bool lyricKept
        = m_previewLyric == m_note->lyric() && m_previewSyllable == m_note->syllable();
    if (!lyricKept)
        new NoteLRCCommand(state, m_note, this, {m_note->lyric(), m_note->syllable()},
            {m_previewLyric, m_previewSyllable}, parent);
    // The old lyric's consonant lengths do not fit a new one, unless the preview was given
    // lengths of its own along with the lyric (a note taking over its group's lyric takes
    // that note's lengths too).
    const bool consonantsGiven = m_previewHeadConsonants != m_note->headConsonants()
        || m_previewTailConsonants != m_note->tailConsonants();
    const bool consonantsReset = !lyricKept && !consonantsGiven;
    const QList<int> head = consonantsReset ? QList<int>() : m_previewHeadConsonants;
    const QList<int> tail = consonantsReset ? QList<int>() : m_previewTailConsonants;
    if (consonantsReset || consonantsGiven) {
        new NoteConsonantHeadCommand(state, m_note, this, m_note->headConsonants(), head, parent);
        new NoteConsonantTailCommand(state, m_note, this, m_note->tailConsonants(), tail, parent);
    }

    if (m_previewShadowDur != m_shadowDur)
        new NoteShadowDurChangeCommand(
            state, m_note, this, m_shadowDur, m_previewShadowDur, parent);
    if (m_previewShadowPosSnapshot != m_shadowPosSnapshot)
        new NoteShadowPosSnapshotChangeCommand(
            state, m_note, this, m_shadowPosSnapshot, m_previewShadowPosSnapshot, parent);
    if (m_previewShadowDelete != m_shadowDelete)
        new NoteShadowDeleteCommand(
            state, m_note, this, m_shadowDelete, m_previewShadowDelete, parent);
    if (m_previewDelete)
        new NoteDeleteCommand(state, m_note, m_previewShadowDelete, parent);
    return parent->childCount() > before;
}

SingNoteGraphicsObject *SingNoteGraphicsObject::previousNoteItem() const
{
    QGraphicsScene *itemScene = QGraphicsItem::scene();
    if (!itemScene || !m_note)
        return nullptr;
    SingNoteGraphicsObject *previous = nullptr;
    const QList<QGraphicsItem *> items = itemScene->items();
    for (QGraphicsItem *item : items) {
        auto *noteItem = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject());
        if (!noteItem || noteItem == this || !noteItem->note())
            continue;
        const int pos = noteItem->note()->pos();
        if (pos < m_note->pos() && (!previous || pos > previous->note()->pos()))
            previous = noteItem;
    }
    return previous;
}
