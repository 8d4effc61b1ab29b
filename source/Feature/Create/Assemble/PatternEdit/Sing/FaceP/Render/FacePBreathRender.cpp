/*
 * Paints a breath slot in the gap before a note and lets the mouse add, resize, select and delete
 * the breaths in those slots. Painting rebuilds two parallel lists, slot x ranges and note
 * indexes, and the mouse handlers hit-test against them, so they work on the layout of the last
 * paint. A mouse move finds the breath edge under the pointer, and a press on that edge starts a
 * drag. The drag changes the note's length live, and the release pushes one undo step for the
 * whole movement. Selection is stored on the notes themselves, with a signal on the shared state
 * telling others of changes.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBreathRender.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {
namespace Limits = SingPatternEditUtils::SVSClientConfigs;

// Half the width of the grip on a breath's start edge, px.
constexpr float kEdgeGrip = 4.0f;
// Gap in px between a block and the slot's top and bottom, so a 40 px high slot holds a 32 px
// block.
constexpr int kBlockInset = 4;
constexpr int kLabelPixelSize = 11;
constexpr int kLabelMinBlockWidth = 31;
// Width steps for an empty slot, in px: above 52 it shows plus and label, above 26 only the plus,
// otherwise just the tint. A 40 px slot gets the plus alone.
constexpr double kPlusAndLabelMinWidth = 52.0;
constexpr double kPlusMinWidth = 26.0;

const QColor kSlotColor(144, 135, 246, 25);
const QColor kBreathColor(144, 135, 246, 255);
const QColor kEmptySlotColor(255, 255, 255, 127);

// Looked up on each call, so the text follows the translator installed at that moment; without a
// translation the source text is returned.
QString breathLabel()
{
    return QCoreApplication::translate("FacePBreathRender", "呼吸");
}

QFont labelFont()
{
    QFont font;
    font.setPixelSize(kLabelPixelSize);
    return font;
}

// Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. A positive tick difference below one therefore
// becomes 0.
int truncated(double value)
{
    return int(std::trunc(value));
}
} // namespace

FacePBreathRender::FacePBreathRender(FacePView *view, SingPatternEditState *state)
    : FacePBaseRender(view, state)
{ }

FacePBreathRender::~FacePBreathRender() = default;

// ---- helpers -------------------------------------------------------------------------------

double FacePBreathRender::tickTime(int patternTick) const
{
    // Note positions count from the pattern's start while the project converts project-wide ticks,
    // so the start is added first: tick 480 in a pattern at 960 is looked up as 1440.
    const auto pattern = state() ? state()->currPattern() : nullptr;
    const int start = pattern ? pattern->pos() : 0;
    return Project::instance()->pos2Time(double(start + patternTick));
}

// Left limit for a breath: the end of the note before, or the pattern's start for the first note.
// Callers must have checked the pattern and the index, as neither is tested here.
double FacePBreathRender::prevEndTime(int noteIndex) const
{
    const auto pattern = state()->currPattern();
    if (noteIndex <= 0)
        return tickTime(0);
    return tickTime(pattern->getNoteAt(noteIndex - 1)->endPos());
}

// Indexes kept from an earlier paint or mouse move may have run out of range by now, so callers
// take null to mean the note is gone. A valid index can still lead to a different note.
std::shared_ptr<SingNote> FacePBreathRender::noteAt(int noteIndex) const
{
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern || noteIndex < 0 || noteIndex >= pattern->noteCount())
        return nullptr;
    return pattern->getNoteAt(noteIndex);
}

// Clears the flag on all notes first, then applies the given value to the one note passed. Without
// a note the result is an empty selection, whatever the flag says. Emitting the change signal is
// left to the caller.
void FacePBreathRender::setBreathSelection(bool selected, const std::shared_ptr<SingNote> &only)
{
    const auto pattern = state()->currPattern();
    for (const auto &note : pattern->notes())
        note->setBreathSelected(false);
    if (only)
        only->setBreathSelected(selected);
}

// The index alone proves nothing: if a note is inserted before index 3, the dragged note moves to
// 4 and index 3 finds another one. So the pattern, the note and the index must all still agree.
bool FacePBreathRender::dragIsStale() const
{
    const auto pattern = state() ? state()->currPattern() : nullptr;
    const auto note = m_dragNote.lock();
    return !pattern || pattern != m_dragPattern.lock() || !note || noteAt(m_dragIndex) != note;
}

// Reads the hover index, so it must run after that has been set.
void FacePBreathRender::updateCursor()
{
    if (!m_view)
        return;
    if (m_hoverIndex != -1) {
        m_view->setCursor(Qt::SizeHorCursor);
        return;
    }
    // The state's factory needs the roll's view; without one the panel's own ratio serves.
    m_view->setCursor(state()->view()
            ? state()->cursorFactory(CursorFactory::QovCustomCursors::Normal)
            : CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, m_view));
}

// ---- painting ------------------------------------------------------------------------------

void FacePBreathRender::draw(
    QPainter *painter, const QRect &rect, FaceP::Category, FaceP::FacePEditMode)
{
    // Emptied before the pattern check, so that without a pattern no old slot can still be hit.
    m_brRanges.clear();
    m_brNoteIndexes.clear();
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern)
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const int top = rect.top();
    const int bottom = rect.bottom();
    // QRect's bottom is top + height - 1, hence the + 1.
    const int height = bottom - top + 1;
    const int mid = top + height / 2;
    const double tL = state()->computeTimeX(float(rect.left()));
    const double tR = state()->computeTimeX(float(rect.right()));
    const double minTime = Limits::breathMinTime();
    const double maxTime = Limits::breathMaxTime();
    const auto &notes = pattern->notes();

    const int first
        = pattern->getLeftNoteIndex([&](int i) { return tickTime(notes.at(i)->pos()) > tL; });
    // A slot reaches up to the maximum time left of its note's cPos, so a note beyond the right
    // edge can still count. With the edge at time 10 and a maximum of 2, a cPos at 11 passes
    // because 11 - 2 is below 10.
    const int last = pattern->getRightNoteIndex(
        [&](int i) { return tR > tickTime(notes.at(i)->cPos()) - maxTime; });

    // Runs from right to left, so the lists hold higher note indexes first. The test against 0
    // also ends the loop at once if the search gave a negative index.
    for (int i = last; i >= first && i >= 0; --i) {
        const double prevEnd = prevEndTime(i);
        const double cT = tickTime(notes.at(i)->cPos());
        // The gap must be longer than the shortest breath; touching or overlapping notes get no
        // slot.
        if (!(cT - minTime > prevEnd))
            continue;
        // The slot begins the maximum time before cPos, but not before the previous note ends:
        // with cPos at 10, a maximum of 2 and a previous end of 9, it starts at 9 rather than 8.
        const double start = std::max(double(float(cT)) - maxTime, prevEnd);
        // Both lists grow together, as entry k of one belongs to entry k of the other.
        m_brNoteIndexes.append(i);
        m_brRanges.append(
            QPointF(state()->computeRawX(float(start)), state()->computeRawX(float(cT))));
    }

    painter->setPen(Qt::NoPen);
    // The tint goes down in a pass of its own, so it lies beneath all blocks, plus signs and
    // labels.
    painter->setBrush(kSlotColor);
    for (const QPointF &range : std::as_const(m_brRanges))
        painter->drawRect(
            QRect(truncated(range.x()), top, truncated(range.y() - range.x()), height));

    const bool focused
        = ActionFocus::instance() && ActionFocus::instance()->currentFocus() == ActionFocus::Breath;
    for (qsizetype k = 0; k < m_brRanges.size(); ++k) {
        const auto &note = notes.at(m_brNoteIndexes.at(k));
        const double left = m_brRanges.at(k).x();
        const double right = m_brRanges.at(k).y();
        // A length of 0 means the note has no breath; the slot is then drawn as empty.
        if (note->brLen() != 0) {
            if (note->breathSelected()) {
                QColor outline(Qt::white);
                // Half strength while another area takes the menu's actions.
                outline.setAlphaF(focused ? 1.0f : 0.5f);
                painter->setPen(QPen(outline, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            } else {
                painter->setPen(Qt::NoPen);
            }
            painter->setBrush(kBreathColor);
            const int x0 = truncated(state()->computeRawX(float(tickTime(note->brPos()))));
            // Measured from the already truncated left edge, so the block still ends at the slot's
            // right side: a start of 100.7 and a right of 150.2 give x0 = 100 and w = 50.
            const int w = truncated(right - x0);
            painter->drawRoundedRect(
                QRect(x0, top + kBlockInset, w, height - 2 * kBlockInset), 4, 4);
            if (w >= kLabelMinBlockWidth) {
                painter->setPen(Qt::white);
                painter->setFont(labelFont());
                // A QRect built from two points includes both corners, hence the - 1.
                painter->drawText(QRect(QPoint(x0 + 4, top), QPoint(x0 + w - 1, bottom)),
                    Qt::AlignLeft | Qt::AlignVCenter, breathLabel());
            }
            continue;
        }
        // The label of an earlier slot leaves a pen set, which would outline the bars drawn here.
        painter->setPen(Qt::NoPen);
        painter->setBrush(kEmptySlotColor);
        const double width = right - left;
        if (width > kPlusAndLabelMinWidth) {
            // The two bars cross at right - 43 and mid. The label is right-aligned to end at right
            // - 10, which leaves it 28 px beside the plus.
            painter->drawRect(QRect(truncated(right - 48), mid - 1, 10, 2));
            painter->drawRect(QRect(truncated(right - 44), mid - 5, 2, 10));
            painter->setPen(kEmptySlotColor);
            painter->setFont(labelFont());
            painter->drawText(QRect(truncated(left), top, truncated(right - left - 10), height),
                Qt::AlignRight | Qt::AlignVCenter, breathLabel());
        } else if (width > kPlusMinWidth) {
            // Here the plus is centred on right - 13, the middle of the narrowest slot that shows
            // it.
            painter->drawRect(QRect(truncated(right - 18), mid - 1, 10, 2));
            painter->drawRect(QRect(truncated(right - 14), mid - 5, 2, 10));
        }
    }
    painter->restore();
}

// ---- mouse ---------------------------------------------------------------------------------

void FacePBreathRender::onMouseDown(QMouseEvent *event)
{
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGPATTERNPTR.";
        return;
    }
    // A second button during a drag would restart it from the live length, and the step
    // pushed at the release could no longer undo the whole drag.
    if (m_dragging)
        return;
    const float x = float(event->position().x());

    // The hover is tested before the slots because the grip also extends left of the block.
    // Returning here leaves the selection as it was.
    if (m_hoverIndex != -1) {
        const auto note = noteAt(m_hoverIndex);
        if (!note) {
            // The notes changed since the hover was found.
            m_hoverIndex = -1;
            return;
        }
        m_dragging = true;
        m_dragIndex = m_hoverIndex;
        // Kept both as the old value for the undo step and for putting the length back if the
        // notes change during the drag.
        m_dragStartBrLen = note->brLen();
        m_dragNote = note;
        m_dragPattern = pattern;
        return;
    }

    qsizetype slot = -1;
    for (qsizetype k = 0; k < m_brRanges.size(); ++k) {
        if (float(m_brRanges.at(k).x()) < x && x < float(m_brRanges.at(k).y())) {
            slot = k;
            break;
        }
    }
    if (slot == -1) {
        setBreathSelection(false);
        emit state()->breathSelectionChanged();
        update();
        return;
    }

    const int noteIndex = m_brNoteIndexes.at(slot);
    const auto note = noteAt(noteIndex);
    if (!note)
        return;

    // Within a filled slot, a press left of the block clears the selection. On the block, Ctrl
    // toggles this breath alone, and a plain press selects it and drops the others.
    if (note->brLen() != 0) {
        const float xs = state()->computeRawX(float(tickTime(note->brPos())));
        if (x <= xs)
            setBreathSelection(false);
        else if (event->button() == Qt::RightButton) {
            // A right click on one of several selected breaths keeps them for the menu.
            if (!note->breathSelected())
                setBreathSelection(true, note);
        } else if (event->modifiers() & Qt::ControlModifier)
            note->setBreathSelected(!note->breathSelected());
        else
            setBreathSelection(true, note);
        update();
        emit state()->breathSelectionChanged();
        return;
    }

    if (event->button() == Qt::RightButton)
        return;
    const float c = float(tickTime(note->cPos()));
    const float prevEnd = float(prevEndTime(noteIndex));
    // A new breath gets the default time, shortened if the previous note ends later than that
    // start.
    const float start = std::max(float(double(c) - Limits::breathDefaultTime()), prevEnd);
    const double startTick = Project::instance()->time2Pos(double(start));
    // The time is taken back from cPos, but the length is stored in ticks before pos. With the
    // pattern at 960, the note at 480 and a start tick of 1200.6, 1440 - 1200.6 = 239.4 is stored
    // as 239.
    const int length = truncated(double(note->pos() + pattern->pos()) - startTick);
    // The start can fall on or after the note's pos, which leaves no length to store.
    if (length <= 0)
        return;
    state()->undoStack()->push(
        new FacePBreathCommand(state(), {FacePBreathCommand::BrChangeInfo(note, 0, length)}));
    update();
}

void FacePBreathRender::onMouseMove(QMouseEvent *event)
{
    // Reset first, so that an early return leaves no edge to grab.
    m_hoverIndex = -1;
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern)
        return;
    const float x = float(event->position().x());

    if (m_dragging) {
        if (dragIsStale())
            return;
        // Keeps the resize cursor even when the pointer runs past the limits and away from the
        // edge.
        m_hoverIndex = m_dragIndex;
        const auto note = noteAt(m_dragIndex);
        const float prevEnd = float(prevEndTime(m_dragIndex));
        const float t = state()->computeTimeX(x);
        const double cT = tickTime(note->cPos());
        // The pointer is held at the previous note's end, then the length is held between the
        // limits. With cPos at 10 and a previous end of 9, a pointer at 8.5 gives length 1; a
        // pointer at 12 gives -2, which is raised to the minimum.
        const float a = std::max(t, prevEnd);
        float len = float(cT) - a;
        len = std::min(len, float(Limits::breathMaxTime()));
        len = std::max(len, float(Limits::breathMinTime()));
        const double startTick = Project::instance()->time2Pos(cT - double(len));
        // Set directly, without an undo step, so that the block follows the pointer; the release
        // records the change.
        note->setBrLen(truncated(double(note->pos() + pattern->pos()) - startTick));
        update();
        updateCursor();
        return;
    }

    for (qsizetype k = 0; k < m_brNoteIndexes.size(); ++k) {
        const auto note = noteAt(m_brNoteIndexes.at(k));
        if (!note || note->brLen() == 0)
            continue;
        const float xs = state()->computeRawX(float(tickTime(note->brPos())));
        // With the edge at 100, the grip covers the range between 96 and 104, ends excluded.
        if (xs - kEdgeGrip < x && x < xs + kEdgeGrip) {
            m_hoverIndex = m_brNoteIndexes.at(k);
            break;
        }
    }
    updateCursor();
}

void FacePBreathRender::onMouseUp(QMouseEvent *event)
{
    if (!state())
        return;
    if (m_dragging) {
        m_dragging = false;
        // Taken before the stale check, because a note can still be alive after it has left the
        // pattern.
        const auto note = m_dragNote.lock();
        if (dragIsStale()) {
            // No step can record a length set on notes that left the editor: take it back.
            if (note)
                note->setBrLen(m_dragStartBrLen);
        } else if (note->brLen() != m_dragStartBrLen) {
            // The note already has its new length, so the step is given the length from the press
            // as the old value. A drag that ends where it began adds no step.
            state()->undoStack()->push(new FacePBreathCommand(state(),
                {FacePBreathCommand::BrChangeInfo(note, m_dragStartBrLen, note->brLen())}));
        }
        m_dragNote.reset();
        m_dragPattern.reset();
    }

    // The press has already updated the selection, so the menu on release acts on what was
    // clicked.
    if (event->button() != Qt::RightButton || !state()->haveBreathSelection())
        return;
    SystemMenuCenter *center = SystemMenuCenter::instance();
    if (!center)
        return;
    auto *menu = new CommonMenu();
    menu->addAction(center->createAction(SystemMenuAction::Delete, menu));
    QScreen *screen = nullptr;
    if (SingPatternEditView *roll = state()->view())
        screen = roll->screen();
    menu->popup(screen ? QCursor::pos(screen) : QCursor::pos());
}

// ---- selection and deletion ------------------------------------------------------------------

void FacePBreathRender::deleteSelectedBr()
{
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGPATTERNPTR.";
        return;
    }
    QList<FacePBreathCommand::BrChangeInfo> changes;
    for (const auto &note : pattern->notes()) {
        if (!note->breathSelected())
            continue;
        // The flag is dropped even where there is no breath, so no selection is left behind.
        note->setBreathSelected(false);
        if (note->brLen() == 0)
            continue;
        // Recorded before the length is zeroed, or the old value would be lost: a breath of 240 is
        // stored as 240 to 0.
        changes.append(FacePBreathCommand::BrChangeInfo(note, note->brLen(), 0));
        note->setBrLen(0);
    }
    update();
    // An empty step would only clutter the history.
    if (!changes.isEmpty())
        state()->undoStack()->push(new FacePBreathCommand(state(), changes));
    emit state()->breathSelectionChanged();
}

// Goes through the whole pattern, not just the visible slots, and skips notes without a breath.
void FacePBreathRender::selectAllBr()
{
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern)
        return;
    for (const auto &note : pattern->notes()) {
        if (note->brLen() > 0)
            note->setBreathSelected(true);
    }
    update();
    emit state()->breathSelectionChanged();
}

// Also reaches breaths scrolled out of view, as it walks the pattern's notes rather than the
// painted slots.
void FacePBreathRender::clearBrSelection()
{
    const auto pattern = state() ? state()->currPattern() : nullptr;
    if (!pattern)
        return;
    for (const auto &note : pattern->notes()) {
        if (note->brLen() > 0)
            note->setBreathSelected(false);
    }
    update();
    emit state()->breathSelectionChanged();
}
