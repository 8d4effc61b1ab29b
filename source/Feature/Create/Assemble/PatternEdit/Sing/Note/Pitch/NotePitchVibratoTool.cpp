/*
 * Turns mouse input over a sing pattern into vibrato edits and selection marks. updateVibratoItems
 * sorts the visible notes into pooled bands, updateRaycastTarget tests the mouse position against
 * them, and a press turns the target it finds into one gesture. From then on m_opState, not the
 * hover, decides which operation receives the moves and which exit method the release runs. The
 * hover target holds raw pointers into the pools, so bands and target are refreshed together while
 * the tool is idle and the target is left alone during a gesture.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Vibrato.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"

namespace {

// Icon file names are appended directly, so the trailing slash has to stay.
const QString kIconFolder = QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Sing/Vibrato/");

// Draws one SVG from the resources into a square pixmap. If the file cannot be loaded the result
// is a fully transparent pixmap of the same size, so painting it shows nothing.
QPixmap renderIcon(const QString &name)
{
    const int size = NotePitchVibratoTool::kIconSize;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the icon does not have to cover every pixel of
    // it.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(kIconFolder + name);
    if (renderer.isValid()) {
        // The painter lives only in this block, so it has finished with the image before the
        // conversion to a pixmap.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    return QPixmap::fromImage(image);
}

// Scene pixels are whole numbers: the value narrowed to float, then truncated.
int toPixel(double value)
{
    // Truncation goes toward zero on both sides: 12.9 becomes 12 and -3.7 becomes -3.
    return int(float(value));
}

} // namespace

// Starts at the bottom left corner, visits the inner points in order and ends at the bottom right.
// The envelope's own first and last points are not in the list, so the two bottom corners stand in
// for them.
QPainterPath NotePitchEditVibratoItem::envelope() const
{
    // QRect::bottom() is one less than top plus height. With top 100 and height 40 it would give
    // 139, while the edge used for layout here is 140.
    const int bottom = rect.top() + rect.height();
    QPainterPath path(QPointF(rect.left(), bottom));
    for (const Circle &point : points)
        path.lineTo(std::round(point.center.x()), std::round(point.center.y()));
    path.lineTo(rect.left() + rect.width(), bottom);
    return path;
}

// The target starts as the None kind and is only ever replaced by another object, so its type()
// can be read without a null check. With a null state no signals are connected, and the handlers
// that need a state return early.
NotePitchVibratoTool::NotePitchVibratoTool(SingPatternEditState *state)
    : m_amplitudeIcon(renderIcon(QStringLiteral("amplitude.svg")))
    , m_phaseIcon(renderIcon(QStringLiteral("phase.svg")))
    , m_frequencyIcon(renderIcon(QStringLiteral("frequency.svg")))
    , m_amplitudeHoverIcon(renderIcon(QStringLiteral("amplitude_hover.svg")))
    , m_phaseHoverIcon(renderIcon(QStringLiteral("phase_hover.svg")))
    , m_frequencyHoverIcon(renderIcon(QStringLiteral("frequency_hover.svg")))
    , m_state(state)
    , m_addOp(state)
    , m_startPosOp(state)
    , m_amplitudeOp(state)
    , m_phaseOp(state)
    , m_frequencyOp(state)
    , m_controlPointOp(state)
    , m_selectOp(state)
    , m_target(std::make_unique<NPVibratoRaycastTargetNone>())
{
    if (!m_state)
        return;
    // The state is the context object, so these connections end with it. The lambdas capture the
    // tool itself, which the state knows nothing about, so each connection is also stored for the
    // destructor to cut.
    m_connections << QObject::connect(m_state, &SingPatternEditState::selectAllVibratoAsked,
        m_state, [this] { onSelectAllAsked(); });
    m_connections << QObject::connect(m_state, &SingPatternEditState::deleteSelectedVibratoAsked,
        m_state, [this] { onDeleteSelectedAsked(); });
    // A gesture left open here would never be recorded and would keep undo blocked.
    const auto endOpenGesture = [this] {
        if (m_opState == Idle)
            return;
        finishGesture();
        update();
    };
    m_connections << QObject::connect(
        m_state, &SingPatternEditState::pianoToolChanged, m_state, endOpenGesture);
    m_connections << QObject::connect(
        m_state, &SingPatternEditState::currPatternChanged, m_state, endOpenGesture);
}

// Connections go first, because the state may outlive the tool and its signals would then reach a
// dead object. The pools own their items. The target only points at them, and its own destruction
// later does not touch them.
NotePitchVibratoTool::~NotePitchVibratoTool()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    qDeleteAll(m_newVibratoItems);
    qDeleteAll(m_vibratoItems);
    qDeleteAll(m_selectedItems);
    // The edit bands have a list of their own type because the base item has no virtual
    // destructor, so they must be deleted through the derived type.
    qDeleteAll(m_editItems);
}

// The edit item stays allocated after its selection is gone, so the count tells whether it is
// current, not whether the list is empty.
const NotePitchEditVibratoItem *NotePitchVibratoTool::editItem() const
{
    return m_editCount > 0 ? m_editItems.first() : nullptr;
}

// ---- layout ------------------------------------------------------------------------------

NotePitchVibratoItem *NotePitchVibratoTool::nextItem(
    QList<NotePitchVibratoItem *> &pool, int &count)
{
    // Pools only grow, and count says how many entries the current rebuild uses. With 3 items and
    // a count of 3, a fourth is allocated and returned and the count becomes 4; with a count of 1,
    // the second item is reused and still holds old data until the caller overwrites it.
    if (count == pool.size())
        pool.append(new NotePitchVibratoItem);
    return pool.at(count++);
}

void NotePitchVibratoTool::updateVibratoItems()
{
    // Zeroing the counts before the checks means an early return leaves no band to paint or hit,
    // while the allocated items stay for reuse.
    m_newVibratoCount = 0;
    m_vibratoCount = 0;
    m_selectedCount = 0;
    m_editCount = 0;

    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    const RIRPianoScaleYAxisCalculator *calcY = m_state ? m_state->scaleCalcY() : nullptr;
    const SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    const Project *project = Project::instance();
    if (!pattern || !scene || !calcY || !view || !project) {
        // The pooled items may now describe notes of another pattern: drop the hover on them.
        if (m_target->type() != NPVibratoRaycastTarget::None && m_opState == Idle)
            setTarget(new NPVibratoRaycastTargetNone);
        return;
    }

    // Both view edges are converted to project positions and then made relative to the pattern,
    // the unit note positions use here. If the left edge is at 1920 and the pattern starts at
    // 1440, rangeStart is 480 and a note ending at 470 is skipped.
    const float rangeStart
        = float(project->time2Pos(m_state->computeTimeX(0)) - pattern->pos());
    const float rangeEnd
        = float(project->time2Pos(m_state->computeTimeX(float(view->width()))) - pattern->pos());

    const SingPattern::NoteList &notes = pattern->notes();
    for (int i = 0; i < notes.size(); ++i) {
        const std::shared_ptr<SingNote> &note = notes.at(i);
        // Stopping here relies on the notes being ordered by start position. A note that ends
        // before the range is merely skipped, since later ones may still be visible.
        if (note->pos() > rangeEnd)
            break;
        if (note->endPos() < rangeStart)
            continue;
        const std::shared_ptr<Vibrato> vibrato = note->vibrato();
        // The end is looked up by the note's index in the pattern, which is why the loop counts
        // instead of iterating. The start is stored relative to the note.
        const int endTick = pattern->vibratoEnd(i);
        const int startTick = note->pos() + (vibrato ? vibrato->startPos() : 0);
        const float amplitude = vibrato ? vibrato->amplitude() : 1.0f;
        // The band is centred on the note's row, and the 0.5 added below moves from pitch to row
        // edges. Pitch 60 with amplitude 1 spans 60 to 61, exactly one row, which is also what a
        // note without a vibrato gets; amplitude 2 spans 59.5 to 61.5.
        const float highest = float(note->pitch()) + amplitude / 2;
        const float lowest = float(note->pitch()) - amplitude / 2;

        const int left = toPixel(scene->getPaintXForTick(startTick));
        const int right = toPixel(scene->getPaintXForTick(endTick));
        const int top = toPixel(calcY->getPaintYForSemitone(double(highest) + 0.5));
        const int bottom = toPixel(calcY->getPaintYForSemitone(double(lowest) + 0.5));

        NotePitchVibratoItem *item = nullptr;
        // A missing vibrato is tested before the mark, so a marked note without one still counts
        // as a place to add and never as a selected band.
        if (!vibrato)
            item = nextItem(m_newVibratoItems, m_newVibratoCount);
        else if (note->vibratoSelected())
            item = nextItem(m_selectedItems, m_selectedCount);
        else
            item = nextItem(m_vibratoItems, m_vibratoCount);
        item->note = note;
        item->rect = QRect(left, top, right - left, bottom - top);
    }

    // Handles appear only when exactly one selected band is in view. That band moves to the edit
    // item and the selected count drops to zero, otherwise it would be painted twice.
    if (m_selectedCount == 1) {
        if (m_editItems.isEmpty())
            m_editItems.append(new NotePitchEditVibratoItem);
        NotePitchEditVibratoItem *edit = m_editItems.first();
        m_editCount = 1;
        edit->note = m_selectedItems.first()->note;
        edit->rect = m_selectedItems.first()->rect;
        m_selectedCount = 0;

        const int left = edit->rect.left();
        const int top = edit->rect.top();
        const int right = left + edit->rect.width();
        const int bottom = top + edit->rect.height();
        edit->points.clear();
        const QList<QPointF> envelope = edit->note->vibrato()->envelope();
        // The end points of the envelope have no handle and are skipped. Five envelope points give
        // three circles, where circle 0 is envelope point 1. An envelope of two points or fewer
        // gives none.
        for (qsizetype k = 1; k + 1 < envelope.size(); ++k) {
            const float x = float(MathUtils::LineLerp(double(left), double(right), envelope.at(k).x()));
            // Bottom is passed before top because envelope values rise upward while scene y grows
            // downward.
            const float y = float(MathUtils::LineLerp(double(bottom), double(top), envelope.at(k).y()));
            edit->points.append(Circle {QPointF(x, y), kPointRadius});
        }
        // The start handle is a strip 8 pixels wide centred on the left edge: for left 100 it
        // covers 96 to 104, half of it inside the band. The icons sit outside the band, beyond its
        // corners.
        edit->startPosRect = QRect(left - 4, top, 8, edit->rect.height());
        edit->amplitudeRect = QRect(left - kIconSize, top - kIconSize, kIconSize, kIconSize);
        edit->frequencyRect = QRect(right, bottom, kIconSize, kIconSize);
        edit->phaseRect = QRect(left - kIconSize, bottom, kIconSize, kIconSize);
    }

    // The items have just been reassigned, so an old target could point at a band that now
    // describes another note. During a gesture the target is kept, so the grabbed handle stays
    // highlighted.
    if (m_opState == Idle)
        updateRaycastTarget(m_lastMousePos);
}

// ---- hover -------------------------------------------------------------------------------

void NotePitchVibratoTool::setTarget(NPVibratoRaycastTarget *target)
{
    // Takes ownership and deletes the previous target, so pointers taken from raycastTarget() end
    // here.
    m_target.reset(target);
}

// The first hit wins, so the order of the tests is the priority: circles, start strip, icons, the
// edit band itself, then the other bands. Testing the edit band earlier would make the circles
// inside it unreachable.
void NotePitchVibratoTool::updateRaycastTarget(QPointF scenePos)
{
    setTarget(new NPVibratoRaycastTargetNone);
    if (!m_state)
        return;
    const SingPatternEditView *view = m_state->view();
    // During a middle drag the target stays None and the cursor is not touched.
    if (view && view->isMiddleDragging())
        return;
    // Set as the default for bands and empty space; the handle branches below replace it.
    m_state->setViewCursor(CursorFactory::QovCustomCursors::Vibrato);

    if (m_editCount > 0) {
        NotePitchEditVibratoItem *edit = m_editItems.first();
        for (int k = 0; k < edit->points.size(); ++k) {
            if (MathUtils::Raycast(edit->points.at(k), scenePos)) {
                setTarget(new NPVibratoRaycastTargetControlPoint(edit, k));
                m_state->unsetViewCursor();
                return;
            }
        }
        if (MathUtils::Raycast(QRectF(edit->startPosRect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetStartPos(edit));
            m_state->setViewCursor(Qt::SizeHorCursor);
            return;
        }
        if (MathUtils::Raycast(QRectF(edit->amplitudeRect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetAmplitude(edit));
            m_state->setViewCursor(Qt::SizeVerCursor);
            return;
        }
        if (MathUtils::Raycast(QRectF(edit->frequencyRect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetFrequency(edit));
            m_state->setViewCursor(Qt::SizeHorCursor);
            return;
        }
        if (MathUtils::Raycast(QRectF(edit->phaseRect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetPhase(edit));
            m_state->setViewCursor(Qt::SizeHorCursor);
            return;
        }
        if (MathUtils::Raycast(QRectF(edit->rect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetVibrato(edit));
            return;
        }
    }
    // Only entries below the count belong to this rebuild. Those after it keep rectangles from
    // earlier ones and must not be hit.
    for (int i = 0; i < m_newVibratoCount; ++i) {
        if (MathUtils::Raycast(QRectF(m_newVibratoItems.at(i)->rect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetNewVibrato(m_newVibratoItems.at(i)));
            return;
        }
    }
    for (int i = 0; i < m_vibratoCount; ++i) {
        if (MathUtils::Raycast(QRectF(m_vibratoItems.at(i)->rect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetVibrato(m_vibratoItems.at(i)));
            return;
        }
    }
    for (int i = 0; i < m_selectedCount; ++i) {
        if (MathUtils::Raycast(QRectF(m_selectedItems.at(i)->rect), scenePos)) {
            setTarget(new NPVibratoRaycastTargetVibrato(m_selectedItems.at(i)));
            return;
        }
    }
}

void NotePitchVibratoTool::updateMouse(QPointF scenePos)
{
    // Stored during gestures too, because the rubber band is painted up to this position.
    m_lastMousePos = scenePos;
    if (m_opState == Idle)
        updateRaycastTarget(scenePos);
}

void NotePitchVibratoTool::onMouseMoveRelativeToView()
{
    if (m_opState == Idle)
        updateRaycastTarget(m_lastMousePos);
}

void NotePitchVibratoTool::update()
{
    if (SingPatternEditView *view = m_state ? m_state->view() : nullptr)
        view->visionUpdate();
}

// ---- marks -------------------------------------------------------------------------------

void NotePitchVibratoTool::clearMarks() const
{
    // Changes the marks without a signal. Callers have to emit vibratoSelectionChanged themselves,
    // at once or when their gesture ends.
    if (const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr) {
        for (const std::shared_ptr<SingNote> &note : pattern->notes())
            note->setVibratoSelected(false);
    }
}

// Marks every note, including those without a vibrato. Ignored while a gesture runs.
void NotePitchVibratoTool::onSelectAllAsked()
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (m_opState != Idle || !pattern)
        return;
    for (const std::shared_ptr<SingNote> &note : pattern->notes())
        note->setVibratoSelected(true);
    // Every other change of the marks announces itself; the menu's Delete depends on it.
    emit m_state->vibratoSelectionChanged();
    update();
}

// Waits for Idle because a running gesture may be editing one of the vibratos that would be
// removed.
void NotePitchVibratoTool::onDeleteSelectedAsked()
{
    if (m_opState != Idle || !m_state || !m_state->currPattern())
        return;
    deleteAllSelectedVibratos(m_state);
    update();
}

// Unlike the signal handler, this neither checks for a running gesture nor asks for a repaint.
void NotePitchVibratoTool::deleteAllSelectedVibratos()
{
    deleteAllSelectedVibratos(m_state);
}

void NotePitchVibratoTool::deleteAllSelectedVibratos(SingPatternEditState *state)
{
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern)
        return;
    QList<NotePitchVibratoCommand::VibratoChangeInfo> changes;
    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        if (!note->vibratoSelected())
            continue;
        // The old values must be read before the vibrato is cleared in the next step, as undo
        // needs them. The null pointer is the new state: no vibrato.
        changes.append(NotePitchVibratoCommand::VibratoChangeInfo(note, note->vibratoInfo(), nullptr));
        note->setVibrato(nullptr);
        note->setVibratoSelected(false);
    }
    // Marked notes without a vibrato change nothing and are left out; no step when none is left.
    NotePitchVibratoOperation::pushChanges(state, pattern, changes);
    emit state->vibratoSelectionChanged();
}

// ---- input -------------------------------------------------------------------------------

void NotePitchVibratoTool::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    // A second left press during a gesture does not restart it, so the operation keeps the notes
    // and start position it was entered with.
    if (m_opState != Idle) {
        update();
        return;
    }
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern)
        return;

    const QPointF pos = event->scenePos();
    // The items may predate an undo or a scroll that came without a repaint.
    m_lastMousePos = pos;
    // Being idle here, this also repeats the hover test at the stored position. The target read
    // below therefore belongs to this press and not to an earlier move.
    updateVibratoItems();

    // The target base class has no item, so the kind selects the cast. None, for empty space,
    // yields null.
    const auto itemOf = [](const NPVibratoRaycastTarget *target) -> const NotePitchVibratoItem * {
        switch (target->type()) {
        case NPVibratoRaycastTarget::Vibrato:
            return static_cast<const NPVibratoRaycastTargetVibrato *>(target)->item;
        case NPVibratoRaycastTarget::NewVibrato:
            return static_cast<const NPVibratoRaycastTargetNewVibrato *>(target)->item;
        case NPVibratoRaycastTarget::StartPos:
            return static_cast<const NPVibratoRaycastTargetStartPos *>(target)->item;
        case NPVibratoRaycastTarget::Frequency:
            return static_cast<const NPVibratoRaycastTargetFrequency *>(target)->item;
        case NPVibratoRaycastTarget::Amplitude:
            return static_cast<const NPVibratoRaycastTargetAmplitude *>(target)->item;
        case NPVibratoRaycastTarget::Phase:
            return static_cast<const NPVibratoRaycastTargetPhase *>(target)->item;
        case NPVibratoRaycastTarget::ControlPoint:
            return static_cast<const NPVibratoRaycastTargetControlPoint *>(target)->item;
        default:
            return nullptr;
        }
    };
    const NotePitchVibratoItem *item = itemOf(m_target.get());
    // A shared copy keeps the note alive through the gesture even when the pooled item is
    // reassigned.
    const std::shared_ptr<SingNote> note = item ? item->note : nullptr;
    const int kind = m_target->type();
    // Handles exist only on notes with a vibrato; anything else would edit nothing.
    if (item && (!note || !pattern->contains(note)
                    || (kind != NPVibratoRaycastTarget::NewVibrato && !note->vibrato()))) {
        update();
        return;
    }

    switch (kind) {
    case NPVibratoRaycastTarget::Vibrato:
        // This is an exact comparison: Ctrl alone toggles one band, while Ctrl with Shift selects
        // only this band like a plain click.
        if (event->modifiers() == Qt::ControlModifier) {
            note->setVibratoSelected(!note->vibratoSelected());
        } else {
            clearMarks();
            note->setVibratoSelected(true);
        }
        emit m_state->vibratoSelectionChanged();
        break;
    case NPVibratoRaycastTarget::NewVibrato:
        enterNewVibrato(note, pos);
        break;
    case NPVibratoRaycastTarget::StartPos:
        // Start position and amplitude pass the distance from the band's edge to the press, while
        // frequency and phase pass the press x itself. With left at 100 and a press at 103 the
        // offset is 3; above the top edge the amplitude offset is negative.
        enterStartPos(note, float(pos.x() - item->rect.left()));
        break;
    case NPVibratoRaycastTarget::Amplitude:
        enterAmplitude(note, float(pos.y() - item->rect.top()));
        break;
    case NPVibratoRaycastTarget::Frequency:
        enterFrequency(note, float(pos.x()));
        break;
    case NPVibratoRaycastTarget::Phase:
        enterPhase(note, float(pos.x()));
        break;
    case NPVibratoRaycastTarget::ControlPoint: {
        const auto *target = static_cast<const NPVibratoRaycastTargetControlPoint *>(m_target.get());
        const auto *edit = static_cast<const NotePitchEditVibratoItem *>(item);
        // The circle list lacks the envelope's first point, so circle 0 is envelope index 1.
        enterControlPoint(note, target->index + 1, pos - edit->points.at(target->index).center);
        break;
    }
    default:
        // A press on empty space drops the old marks before the rubber band starts.
        clearMarks();
        emit m_state->vibratoSelectionChanged();
        enterSelect(pos);
        break;
    }
    update();
}

void NotePitchVibratoTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event)
        return;
    const QPointF pos = event->scenePos();
    // The state set at the press picks the operation, so a drag continues after the pointer leaves
    // its handle.
    switch (m_opState) {
    case Selecting:
        m_selectOp.dragUpdate(pos);
        m_selectOp.update();
        break;
    case Adding:
        m_addOp.dragUpdate(pos);
        m_addOp.update();
        break;
    case DraggingStartPos:
        m_startPosOp.dragUpdate(pos.x());
        m_startPosOp.update();
        break;
    case DraggingAmplitude:
        m_amplitudeOp.dragUpdate(pos.y());
        m_amplitudeOp.update();
        break;
    case DraggingFrequency:
        m_frequencyOp.dragUpdate(pos.x());
        m_frequencyOp.update();
        break;
    case DraggingPhase:
        m_phaseOp.dragUpdate(pos.x());
        m_phaseOp.update();
        break;
    case DraggingControlPoint:
        m_controlPointOp.dragUpdate(pos);
        m_controlPointOp.update();
        break;
    default:
        break;
    }
    m_lastMousePos = pos;
    if (m_opState == Idle)
        updateRaycastTarget(pos);
    update();
}

void NotePitchVibratoTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    // This must come before the rebuild, which refreshes the hover only when the state is Idle.
    finishGesture();
    // Hover follows what the gesture changed at once, not only after the next paint.
    updateVibratoItems();
    update();
}

void NotePitchVibratoTool::finishGesture()
{
    // Does nothing when idle, so a release without a gesture or a repeated call is harmless to the
    // undo stack.
    switch (m_opState) {
    case Selecting: exitSelect(); break;
    case Adding: exitNewVibrato(); break;
    case DraggingStartPos: exitStartPos(); break;
    case DraggingAmplitude: exitAmplitude(); break;
    case DraggingFrequency: exitFrequency(); break;
    case DraggingPhase: exitPhase(); break;
    case DraggingControlPoint: exitControlPoint(); break;
    default: break;
    }
    m_opState = Idle;
}

// ---- gestures ----------------------------------------------------------------------------

void NotePitchVibratoTool::enterNewVibrato(const std::shared_ptr<SingNote> &note, QPointF pos)
{
    // The marks are cleared without a signal here; exitNewVibrato emits it once the gesture ends.
    clearMarks();
    m_opState = Adding;
    m_addOp.enter({note}, pos);
}

void NotePitchVibratoTool::enterStartPos(const std::shared_ptr<SingNote> &note, float grabOffset)
{
    m_opState = DraggingStartPos;
    // The qualified name calls the base class version directly, bypassing any enter the derived
    // operation declares. The notes are handed over before the drag starts.
    m_startPosOp.NotePitchVibratoOperation::enter({note});
    m_startPosOp.dragStart(double(grabOffset));
}

void NotePitchVibratoTool::enterAmplitude(const std::shared_ptr<SingNote> &note, float grabOffset)
{
    m_opState = DraggingAmplitude;
    m_amplitudeOp.NotePitchVibratoOperation::enter({note});
    m_amplitudeOp.dragStart(double(grabOffset));
}

void NotePitchVibratoTool::enterFrequency(const std::shared_ptr<SingNote> &note, float pressX)
{
    m_opState = DraggingFrequency;
    m_frequencyOp.enter({note}, double(pressX));
}

void NotePitchVibratoTool::enterPhase(const std::shared_ptr<SingNote> &note, float pressX)
{
    m_opState = DraggingPhase;
    m_phaseOp.enter({note}, double(pressX));
}

void NotePitchVibratoTool::enterControlPoint(
    const std::shared_ptr<SingNote> &note, int envelopeIndex, QPointF grabOffset)
{
    m_opState = DraggingControlPoint;
    m_controlPointOp.enter(note, envelopeIndex, grabOffset);
}

void NotePitchVibratoTool::enterSelect(QPointF pos)
{
    m_opState = Selecting;
    m_selectOp.enter(pos);
}

void NotePitchVibratoTool::exitNewVibrato()
{
    // The drag is closed before its result is pushed, and the other editing exits keep the same
    // order.
    m_addOp.dragEnd();
    m_addOp.pushUndoStack();
    m_opState = Idle;
    if (m_state)
        emit m_state->vibratoSelectionChanged();
}

void NotePitchVibratoTool::exitStartPos()
{
    m_startPosOp.dragEnd();
    m_startPosOp.pushUndoStack();
    m_opState = Idle;
}

void NotePitchVibratoTool::exitAmplitude()
{
    m_amplitudeOp.dragEnd();
    m_amplitudeOp.pushUndoStack();
    m_opState = Idle;
}

void NotePitchVibratoTool::exitPhase()
{
    m_phaseOp.dragEnd();
    m_phaseOp.pushUndoStack();
    m_opState = Idle;
}

void NotePitchVibratoTool::exitFrequency()
{
    m_frequencyOp.dragEnd();
    m_frequencyOp.pushUndoStack();
    m_opState = Idle;
}

void NotePitchVibratoTool::exitControlPoint()
{
    m_controlPointOp.dragEnd();
    m_controlPointOp.pushUndoStack();
    m_opState = Idle;
}

void NotePitchVibratoTool::exitSelect()
{
    // Unlike the editing exits, this one makes no call to push an undo step.
    m_selectOp.exit();
    m_opState = Idle;
}
