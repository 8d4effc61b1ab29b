/*
 * Splits the visible notes into consonant and vowel parts, lights the parts a drag would change,
 * and rescales the user pitch over their ticks as a live preview. A repaint enters through
 * drawBack, which refills the item pool and ends with a hit test at the last mouse position, so
 * the target points into the current layout. getApplyRanges turns that target and the selection
 * into tick ranges. scale works from m_pattern, m_applyRanges and the two lists of earlier values,
 * so the press handler must fill these before the first call. While m_opState is not 0, layout and
 * target stay frozen.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/Smooth/NotePitchSmoothTool.h"

#include <QPainter>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePDrawCommand.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"

namespace {
// Adds the lengths from position first to the end; a first at or past the size gives 0. For {30,
// 20, 10} and first 1 the result is 20 + 10 = 30.
int sumFrom(const QList<int> &lengths, int first)
{
    int sum = 0;
    for (qsizetype i = first; i < lengths.size(); ++i)
        sum += lengths.at(i);
    return sum;
}
} // namespace

NotePitchSmoothTool::NotePitchSmoothTool(SingPatternEditState *state)
    : m_state(state)
    , m_target(std::make_unique<NPSmoothRaycastTargetNone>())
{
    // The converters ask the state for its calculators at every call: they change with the
    // view.
    m_xToTime = [this](double x) {
        // m_state is a QPointer and reads as null once the state is destroyed; the converters then
        // answer 0.0.
        const RIRTimelineScaleXAxisCalculator *calc = m_state ? m_state->scaleCalcX() : nullptr;
        return calc ? calc->getTimeForPaintX(x) : 0.0;
    };
    m_xToTick = [this](double x) {
        const RIRTimelineScaleXAxisCalculator *calc = m_state ? m_state->scaleCalcX() : nullptr;
        return calc ? calc->getTickForPaintX(x) : 0.0;
    };
    m_yToSemitone = [this](double y) {
        const RIRPianoScaleYAxisCalculator *calc = m_state ? m_state->scaleCalcY() : nullptr;
        return calc ? calc->getSemitoneForPaintY(y) : 0.0;
    };
    if (state) {
        // A drag must not outlive its tool or its pattern: it would stay unrecorded and keep
        // undo blocked.
        connect(state, &SingPatternEditState::pianoToolChanged, this,
            &NotePitchSmoothTool::finishGesture);
        // The preview command holds its own pointer to the pattern, so the step still belongs to
        // the pattern the drag began on, even though the current one has changed by now.
        connect(state, &SingPatternEditState::currPatternChanged, this,
            &NotePitchSmoothTool::finishGesture);
    }
}

NotePitchSmoothTool::~NotePitchSmoothTool()
{
    // Non-null only while a drag is open: finishGesture clears the pointer when it gives the
    // command away, so nothing is deleted twice.
    delete m_previewCommand;
    qDeleteAll(m_items);
}

bool NotePitchSmoothTool::hoverOnNone() const
{
    // A null target counts as nothing under the pointer; updateRaycastTarget leaves it null for a
    // moment while it searches.
    return !m_target || m_target->type() == 0;
}

void NotePitchSmoothTool::drawBack(QPainter *painter)
{
    // The layout comes before the painter check, so a call with a null painter still refreshes
    // items and target.
    updateItems();
    if (!painter)
        return;
    for (int i = 0; i < m_itemsUsed; ++i) {
        const NotePitchSmoothItem *item = m_items.at(i);
        if (item->highlighted)
            painter->fillRect(getRect(item), m_hoverFill);
    }
}

void NotePitchSmoothTool::drawFront(QPainter *) { }

QList<const NotePitchSmoothItem *> NotePitchSmoothTool::items() const
{
    // The entries stay in the pool and the next layout rewrites them, so a caller must not keep
    // these pointers across updateItems.
    QList<const NotePitchSmoothItem *> used;
    for (int i = 0; i < m_itemsUsed; ++i)
        used.append(m_items.at(i));
    return used;
}

NotePitchSmoothItem *NotePitchSmoothTool::nextPoolItem()
{
    // Entries are reused from the front and keep their addresses, because the target points at one
    // of them. Those past m_itemsUsed still hold an old note, so loops over the layout must stop
    // at m_itemsUsed, not at the list's size.
    if (m_itemsUsed == m_items.size())
        m_items.append(new NotePitchSmoothItem);
    return m_items.at(m_itemsUsed++);
}

QList<int> NotePitchSmoothTool::partIndices(const std::shared_ptr<SingNote> &note)
{
    QList<int> indices;
    const int tails = int(note->tailConsonants().size());
    const int heads = note->isTenutoNote() ? 0 : int(note->headConsonants().size());
    // Two tail consonants and one head consonant give -2, -1, 0, 1. The body 0 is in the list even
    // for a note without consonants.
    for (int i = -tails; i <= heads; ++i)
        indices.append(i);
    return indices;
}

bool NotePitchSmoothTool::selectionRange(Range &range) const
{
    if (!m_state || !m_state->hasHorizontalSelectionRange())
        return false;
    const auto [begin, end] = m_state->horizontalSelectionRange();
    // The bounds are cut to whole ticks, so 100.7 becomes 100. When there is no selection the
    // caller's range is left as it was.
    range = Range(int(begin), int(end));
    return true;
}

void NotePitchSmoothTool::updateItems()
{
    // Refilling the pool during a gesture could put another note behind the target the gesture
    // started from.
    if (m_opState != 0)
        return;
    m_itemsUsed = 0;
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    if (!pattern || !view) {
        // The layout is already empty here, so a target kept from before would point at an unused
        // entry that a later layout gives to another note.
        setTarget(std::make_unique<NPSmoothRaycastTargetNone>());
        return;
    }

    const Project *project = Project::instance();
    const double w = view->geometry().width();
    // Paint x becomes a time, the time a project position, and that a pattern tick: an edge at
    // project position 2000 in a pattern starting at 1920 is tick 80.
    double vb = project->time2Pos(m_state->computeTimeX(0)) - pattern->pos();
    double ve = project->time2Pos(m_state->computeTimeX(float(w))) - pattern->pos();
    Range selection;
    const bool hasSelection = selectionRange(selection);
    if (hasSelection) {
        const auto [begin, end] = m_state->horizontalSelectionRange();
        vb = std::max(begin, vb);
        ve = std::min(end, ve);
    }

    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        // Stopping here relies on the notes being in order of their start.
        if (note->startPos() > ve)
            break;
        if (note->endPos() < vb)
            continue;
        for (int index : partIndices(note)) {
            Range r = getRange(note, index);
            if (hasSelection)
                r = Range::intersect(r, selection);
            // Clamping or the selection can leave a part without ticks, such as 90..120 against a
            // selection that starts at 120. Such a part gets no item and cannot be hit.
            if (r.duration() <= 0)
                continue;
            NotePitchSmoothItem *item = nextPoolItem();
            item->note = note;
            item->index = index;
            item->highlighted = false;
        }
    }
    // The highlight follows scrolling, zooming and undo.
    updateRaycastTarget(m_mousePos);
}

Range NotePitchSmoothTool::getRange(const std::shared_ptr<SingNote> &note, int index) const
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!note || !pattern)
        return Range();
    // A note outside the pattern is only logged; the range is still worked out.
    if (!pattern->contains(note))
        QOV_LOG_DEBUG << "This pattern does not exist this note!";
    const SingNoteGroup group = SingNoteGroup::getNoteGroupFor(pattern, note);
    if (index >= 1) {
        const QList<int> lengths = group.effectiveHeadConsonants();
        // The index was counted from the note's own consonants, while these lengths come from its
        // group, so it can lie past the list. The empty range makes updateItems drop the part.
        if (index > lengths.size())
            return Range();
        // The head consonants lie end to end up to the group's start; they may reach before
        // the note.
        const int end = group.effectiveHeadConsonantEnd() - sumFrom(lengths, index);
        // With lengths {30, 20} and a head end of 480, index 1 ends at 480 - 20 = 460 and covers
        // 430..460, and index 2 covers 460..480.
        return Range(end - lengths.at(index - 1), end);
    }
    if (index <= -1) {
        const int k = -index;
        const QList<int> lengths = group.effectiveTailConsonants();
        if (k > lengths.size())
            return Range();
        const int e = group.effectiveTailConsonantEnd() - sumFrom(lengths, k);
        const int b = e - lengths.at(k - 1);
        // Unlike the heads, tails are cut to this note: a tail of 900..960 on a note ending at 930
        // leaves 900..930. One that lies wholly outside gets an end before its start, which the
        // duration checks drop.
        return Range(std::max(b, note->pos()), std::min(e, note->endPos()));
    }
    // The body is what heads and tails leave free, cut to this note; consonants that fill the note
    // leave no body.
    return Range(std::max(group.effectiveHeadConsonantEnd(), note->pos()),
        std::min(note->endPos(), group.effectiveTailConsonantBegin()));
}

QRect NotePitchSmoothTool::getRect(const NotePitchSmoothItem *item) const
{
    const SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    const RIRPianoScaleYAxisCalculator *calcY = m_state ? m_state->scaleCalcY() : nullptr;
    if (!item || !item->note || !scene || !calcY)
        return QRect();
    const Range r = getRange(item->note, item->index);
    const double x0 = scene->getPaintXForTick(r.start);
    const double x1 = scene->getPaintXForTick(r.end);
    // The row of a pitch reaches from the line of the next semitone above, which is its top edge,
    // down to its own line.
    const double y0 = calcY->getPaintYForSemitone(item->note->pitch() + 1);
    const double y1 = calcY->getPaintYForSemitone(item->note->pitch());
    // Position and size are truncated separately: edges at 10.6 and 20.4 give x 10 and width 9.
    return QRect(int(std::trunc(x0)), int(std::trunc(y0)), int(std::trunc(x1 - x0)),
        int(std::trunc(y1 - y0)));
}

QList<Range> NotePitchSmoothTool::getApplyRanges() const
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern || hoverOnNone())
        return {};
    // The cast holds because hoverOnNone has ruled out type 0, and the other target type is the
    // unit.
    const NotePitchSmoothItem *hovered = static_cast<NPSmoothRaycastTargetUnit *>(m_target.get())->item();
    if (!hovered || !hovered->note)
        return {};

    QList<Range> ranges;
    Range selection;
    const bool hasSelection = selectionRange(selection);
    // Without a selection, or over a consonant without Shift, the hovered part alone changes, and
    // it is not cut to the selection. Over a body the bodies of all selected notes change, and
    // with Shift every part of them.
    if (!hasSelection || (!m_shift && hovered->index != 0)) {
        ranges.append(getRange(hovered->note, hovered->index));
    } else {
        const int lo = std::max(selection.start, 0);
        const int hi = std::min(selection.end, pattern->dur());
        for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
            if (note->startPos() > hi)
                break;
            if (note->endPos() < lo)
                continue;
            const QList<int> indices = m_shift ? partIndices(note) : QList<int> {0};
            for (int index : indices) {
                const Range r = Range::intersect(getRange(note, index), selection);
                if (r.duration() > 0)
                    ranges.append(r);
            }
        }
    }

    // The layers hold one value per tick of the pattern; outside it there is nothing to
    // scale.
    QList<Range> clipped;
    for (const Range &r : std::as_const(ranges)) {
        const Range c = Range::intersect(r, Range(0, pattern->dur()));
        if (c.duration() > 0)
            clipped.append(c);
    }
    std::sort(clipped.begin(), clipped.end(),
        [](const Range &a, const Range &b) { return a.start < b.start; });
    // Overlapping ranges merge like touching ones, so that no tick is scaled twice and the
    // easing happens only at the outer ends of a run.
    QList<Range> merged;
    for (const Range &r : std::as_const(clipped)) {
        // Sorting by start makes a comparison with the last run enough: 0..100, 100..150, 140..200
        // and 300..350 become 0..200 and 300..350.
        if (!merged.isEmpty() && r.start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, r.end);
        else
            merged.append(r);
    }
    return merged;
}

void NotePitchSmoothTool::setTarget(std::unique_ptr<NPSmoothRaycastTarget> target)
{
    m_target = std::move(target);
}

void NotePitchSmoothTool::updateRaycastTarget(const QPointF &scenePos)
{
    // The old target goes before the search, and each way out of the method sets a new one.
    m_target.reset();
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    if (!m_state || (view && view->isMiddleDragging())) {
        setTarget(std::make_unique<NPSmoothRaycastTargetNone>());
        if (m_state)
            m_state->unsetViewCursor();
        return;
    }
    // A hit test without a repaint in between must not leave the last part lit.
    for (int i = 0; i < m_itemsUsed; ++i)
        m_items.at(i)->highlighted = false;

    Range selection;
    const bool hasSelection = selectionRange(selection);
    for (int i = 0; i < m_itemsUsed; ++i) {
        NotePitchSmoothItem *item = m_items.at(i);
        if (!MathUtils::Raycast(QRectF(getRect(item)), scenePos))
            continue;
        // This condition must match the one in getApplyRanges, or the lit parts would differ from
        // those a drag changes. Selected notes outside the view change as well but have no item to
        // light.
        if (!hasSelection || (!m_shift && item->index != 0)) {
            item->highlighted = true;
        } else {
            for (int j = 0; j < m_itemsUsed; ++j) {
                NotePitchSmoothItem *other = m_items.at(j);
                if (m_shift || other->index == 0)
                    other->highlighted = true;
            }
        }
        setTarget(std::make_unique<NPSmoothRaycastTargetUnit>(item));
        if (view)
            m_state->setViewCursor(CursorFactory::QovCustomCursors::Smooth);
        return;
    }
    setTarget(std::make_unique<NPSmoothRaycastTargetNone>());
    if (view)
        m_state->unsetViewCursor();
}

void NotePitchSmoothTool::discardPreview()
{
    if (!m_previewCommand)
        return;
    m_previewCommand->undo();
    delete m_previewCommand;
    m_previewCommand = nullptr;
}

void NotePitchSmoothTool::scale(float factor)
{
    // The lambdas below copy this shared pointer, so the command keeps the pattern alive after
    // finishGesture resets m_pattern.
    const std::shared_ptr<SingPattern> pattern = m_pattern;
    if (!pattern || !m_state)
        return;
    // Each preview starts from the values before the drag, so factors do not pile up: going from 2
    // to 3 scales by 3, not by 6.
    discardPreview();

    QList<MetaRealParamInfo> pitchAfter;
    QList<MetaRealParamInfo> vuvAfter;
    for (const Range &r : std::as_const(m_applyRanges)) {
        // The pattern takes inclusive tick pairs.
        const int b = r.start;
        const int e = r.end - 1;
        // The default steps run before the scaling, and the resulting values are read back last. A
        // range of 480..960 is handled here as 480 to 959.
        pattern->setDefaultPitch2User(b, e);
        pattern->setDefaultPitch2VUV(b, e);
        pattern->scaleUserPitchDelta(b, e, factor);
        pitchAfter.append(pattern->getUserPitchDelta(b, e));
        vuvAfter.append(pattern->getVUV(b, e));
    }

    m_previewCommand = new QUndoCommand;
    // Both commands are children of the preview command, which owns them: undoing or deleting it
    // covers pitch and VUV together.
    new FacePDrawCommand<MetaRealParamInfo>(m_state, m_pitchBefore, pitchAfter,
        SVSDirty::Breathiness,
        [pattern](const MetaRealParamInfo &record) { pattern->setUserPitchDelta(record); },
        m_previewCommand);
    new FacePDrawCommand<MetaRealParamInfo>(m_state, m_vuvBefore, vuvAfter, SVSDirty::Breathiness,
        [pattern](const MetaRealParamInfo &record) { pattern->setVUV(record); },
        m_previewCommand);
}

void NotePitchSmoothTool::update()
{
    if (m_state && m_state->view())
        m_state->view()->visionUpdate();
}

void NotePitchSmoothTool::updateMouse(const QPointF &scenePos)
{
    // Stored during a gesture too, so that the first layout afterwards tests where the pointer is
    // now.
    m_mousePos = scenePos;
    if (m_opState == 0)
        updateRaycastTarget(scenePos);
}

void NotePitchSmoothTool::onMouseMoveRelativeToView()
{
    if (m_opState == 0)
        updateRaycastTarget(m_mousePos);
}
