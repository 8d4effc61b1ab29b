/*
 * Lays out the shown pattern's pitch anchors as dots, finds the one under the pointer, works out a
 * preview curve and paints the result. Each drawBack rebuilds the layout, the hit test and the
 * preview in that order, since each stage reads the one before; drawFront then paints from that
 * layout, so it has to run after drawBack. Layout entries sit in a reused pool, and the hover
 * target points into it. While a gesture runs, the layout neither repeats the hit test nor offers
 * a preview. Mouse positions become ticks and pitches through three converters that the gesture
 * operations share.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchAnchorTool.h"

#include <QPainter>

#include <cmath>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/Utils/Math/Circle.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {
// Hit radius in scene pixels, slightly larger than the 5.5 pixel ring that drawFront paints around
// a hovered or selected dot.
constexpr float kAnchorRadius = 6.0f;
// The curve pulls an anchor onto itself when it lies closer than this, in scene pixels.
constexpr double kSnapDistancePx = 8.0;
constexpr float kPreviewRadius = 2.0f;
const QColor kBandFill(0x90, 0x87, 0xF6, 25);

// Copies of some groups only, without the pattern's user-pitch callbacks: the preview must
// never touch the model.
AnchorGroups detachedGroups(const AnchorGroups &groups, const QList<long long> &indexes)
{
    QList<QList<AnchorUIInfo>> copies;
    for (const long long g : indexes) {
        // An index outside the groups is skipped, so the result may hold fewer groups than were
        // asked for, or none.
        if (g >= 0 && g < groups.size())
            copies.append(groups.at(g).uiinfo());
    }
    return AnchorGroups(copies, {}, {}, {});
}
} // namespace

// Without a state the converters answer 0.0 and no signal is connected. Members initialise in the
// order the class declares them, so the converters must stay declared ahead of the three
// operations, which use them through the tool.
NotePitchAnchorTool::NotePitchAnchorTool(SingPatternEditState *state)
    : m_state(state)
    , m_target(new NPAnchorRaycastTargetNone)
    , m_mouseX2pos([state](double x) {
        const SingPatternEditGraphicsScene *scene = state ? state->scene() : nullptr;
        return scene ? scene->getTickForPaintX(x) : 0.0;
    })
    , m_mouseY2pitch([state](double y) {
        const RIRPianoScaleYAxisCalculator *calcY = state ? state->scaleCalcY() : nullptr;
        // An anchor is drawn half a semitone above its pitch value, so reading a y back takes that
        // half off again: pitch 60 is painted at 60.5, and the y of 60.5 reads as 60. Every
        // conversion to paint y adds the same 0.5.
        return calcY ? calcY->getSemitoneForPaintY(y) - 0.5 : 0.0;
    })
    , m_mouse2pospitch([this, state](QPointF p) {
        const double tick = m_mouseX2pos(p.x());
        double pitch = m_mouseY2pitch(p.y());
        const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
        const RIRPianoScaleYAxisCalculator *calcY = state ? state->scaleCalcY() : nullptr;
        if (snapPitch() && pattern && calcY) {
            // Ticks here count from the pattern's start while the project converts whole-song
            // positions, hence the added pattern position: tick 480 in a pattern at 1920 is looked
            // up at 2400.
            const QList<float> times
                = {float(Project::instance()->pos2Time(pattern->pos() + tick))};
            const QList<float> curve
                = pattern->getApplyUserPitch(times, pattern->getOriginPitch(times));
            // An empty answer becomes NaN, which the finite test below rejects along with points
            // where the curve has no value; the pointer's own pitch then stays.
            const float v = curve.value(0, qQNaN());
            // The distance is measured on screen, not in semitones, so the pull feels the same at
            // any vertical zoom. With the pointer at y 200, a curve at y 205 catches it and one at
            // y 208 does not.
            if (std::isfinite(v) && std::abs(calcY->getPaintYForSemitone(v + 0.5) - p.y()) < kSnapDistancePx)
                pitch = v;
        }
        // Only the pitch snaps; the tick is passed on as the pointer gave it.
        return QPointF(tick, pitch);
    })
    , m_dragOperation(state, this)
    , m_selectOperation(state, this)
    , m_deleteOperation(state, this)
{
    if (state) {
        connect(state, &SingPatternEditState::currPatternChanged, this,
            &NotePitchAnchorTool::onPatternChange);
        connect(state, &SingPatternEditState::pianoToolChanged, this,
            &NotePitchAnchorTool::onToolChange);
        connect(state, &SingPatternEditState::selectAllAnchorAsked, this,
            &NotePitchAnchorTool::selectAllAnchors);
        connect(state, &SingPatternEditState::deleteSelectedAnchorAsked, this,
            &NotePitchAnchorTool::deleteAllSelectedAnchors);
    }
    // The view may not exist yet at this point; drawBack tries again at each paint.
    connectView();
}

NotePitchAnchorTool::~NotePitchAnchorTool()
{
    delete m_target;
    // The target refers to a pool entry without owning it, so the entries are freed here,
    // separately.
    qDeleteAll(m_items);
}

void NotePitchAnchorTool::connectView()
{
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    // Called at every paint, so a view that is already connected must be left alone, or each paint
    // would add another connection. The QPointer turns null when its view is destroyed, so a later
    // view is not mistaken for it.
    if (!view || view == m_connectedView)
        return;
    m_connectedView = view;
    connect(view, &SingPatternEditView::onMouseLeaveViewPort, this, [this]() {
        m_mousePos = QPointF(-1, -1);
        update();
    });
}

bool NotePitchAnchorTool::anchorToolActive() const
{
    return m_state && m_state->toolMode() == PianoTools::PTM_Pitch
        && m_state->pitchModeTool() == PianoTools::PIT_Anchor;
}

int NotePitchAnchorTool::vuvmode() const
{
    if (m_keys.alt && m_keys.shift)
        return 1;
    return m_keys.alt ? 2 : 0;
}

std::shared_ptr<SingPattern> NotePitchAnchorTool::gesturePattern() const
{
    // The shown pattern can change in mid-gesture, while the gesture's records still index the
    // anchors of the pattern it began on.
    if (m_opState != 0 && m_gesturePattern)
        return m_gesturePattern;
    return m_state ? m_state->currPattern() : nullptr;
}

void NotePitchAnchorTool::update()
{
    if (SingPatternEditView *view = m_state ? m_state->view() : nullptr)
        view->visionUpdate();
}

void NotePitchAnchorTool::pushUndoStack(const QList<AnchorChangeInfo *> &changes)
{
    RIRUndoStack *stack = m_state ? m_state->undoStack() : nullptr;
    if (!stack) {
        // The records are taken over in either case: deleted here when there is no stack,
        // otherwise handed to the command. Callers must not use them afterwards.
        qDeleteAll(changes);
        return;
    }
    stack->push(new NotePitchAnchorCommand(m_state, gesturePattern(), changes, nullptr, false));
}

QList<const NPAnchorItem *> NotePitchAnchorTool::anchorItems() const
{
    QList<const NPAnchorItem *> items;
    // Entries from m_itemsUsed on are leftovers of an earlier, larger layout and must not be read
    // as anchors.
    for (int i = 0; i < m_itemsUsed; ++i)
        items.append(m_items.at(i));
    return items;
}

void NotePitchAnchorTool::setTarget(NPAnchorRaycastTarget *target)
{
    // Takes ownership of the new target and frees the old one, so earlier pointers from
    // raycastTarget() become invalid. Passing the target already held would leave m_target
    // dangling.
    delete m_target;
    m_target = target;
}

AnchorIndex NotePitchAnchorTool::hoveredIndex() const
{
    if (!m_target || m_target->type() != 1)
        return {};
    const auto *hit = static_cast<const NPAnchorRaycastTargetAnchor *>(m_target);
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    // The index dates from the last layout, and the model may have lost that anchor since, so it
    // is checked against the current groups before anyone uses it.
    if (!hit->item || !pattern || !pattern->pitchDeltaAnchors().indexLegal(hit->item->index))
        return {};
    return hit->item->index;
}

// ---- layout and hit test -------------------------------------------------------------------

void NotePitchAnchorTool::updateAnchorItems()
{
    // Reset ahead of the early return, so that a missing pattern or view leaves no old dots to
    // paint or hit.
    m_itemsUsed = 0;
    for (NPAnchorItem *item : std::as_const(m_items))
        item->hovered = false;
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    const SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    const RIRPianoScaleYAxisCalculator *calcY = m_state ? m_state->scaleCalcY() : nullptr;
    if (!pattern || !view || !scene || !calcY) {
        clearPreview();
        return;
    }

    const Project *project = Project::instance();
    const double start = pattern->pos();
    // The view's left and right edges as pattern ticks: pixel to time, time to song position,
    // minus the pattern's start.
    const float left = float(project->time2Pos(m_state->computeTimeX(0)) - start);
    const float right = float(project->time2Pos(m_state->computeTimeX(float(view->rect().width()))) - start);

    const AnchorGroups &groups = pattern->pitchDeltaAnchors();
    for (long long g = 0; g < groups.size(); ++g) {
        const AnchorGroup &group = groups.at(g);
        for (long long p = 0; p < group.size(); ++p) {
            const Anchor &anchor = group.at(p);
            // Relies on the anchors of a group being in rising tick order. With a view from 400 to
            // 900 and anchors at 0, 480 and 960, the first is skipped, the second laid out and the
            // third ends this group; the next group is still examined.
            if (anchor.pos() > right)
                break;
            if (anchor.pos() < left)
                continue;
            // The pool grows but does not shrink, and its entries keep their addresses, so the
            // target's pointer stays valid across layouts. The entry may be refilled with another
            // anchor, though, until the next hit test.
            if (m_itemsUsed == m_items.size())
                m_items.append(new NPAnchorItem);
            NPAnchorItem *item = m_items.at(m_itemsUsed++);
            item->index = AnchorIndex(g, p);
            item->x = float(scene->getPaintXForTick(float(anchor.pos())));
            item->y = float(calcY->getPaintYForSemitone(float(anchor.pitch()) + 0.5));
            item->radius = kAnchorRadius;
            item->hovered = false;
        }
    }

    // Anchors can move under a resting pointer through scrolling, zooming or undo, so an idle
    // layout repeats the hit test at the last known position.
    if (m_opState == 0)
        updateRaycastTarget(m_mousePos);
    buildPreview();
}

void NotePitchAnchorTool::updateRaycastTarget(QPointF scenePos)
{
    // Also covers a null state, which is why m_state is used unchecked below.
    if (!anchorToolActive())
        return;
    SingPatternEditView *view = m_state->view();
    if (view && view->isMiddleDragging()) {
        setTarget(new NPAnchorRaycastTargetNone);
        return;
    }
    m_state->setViewCursor(CursorFactory::QovCustomCursors::Anchor);
    for (int i = 0; i < m_itemsUsed; ++i) {
        NPAnchorItem *item = m_items.at(i);
        // The first hit wins, in group and then point order. With dots at x 100 and 106 on one
        // height, a pointer at 103 lies in both circles and takes the one laid out first.
        if (MathUtils::Raycast(Circle {QPointF(item->x, item->y), item->radius}, scenePos)) {
            item->hovered = true;
            setTarget(new NPAnchorRaycastTargetAnchor(item));
            return;
        }
    }
    setTarget(new NPAnchorRaycastTargetNone);
}

// ---- preview -------------------------------------------------------------------------------

void NotePitchAnchorTool::clearPreview()
{
    m_preAnchorGroups = AnchorGroups();
    m_previewPoint = QPointF(-1, -1);
    // A zero radius is what tells drawBack to paint no preview dot.
    m_previewRadius = 0.0f;
}

void NotePitchAnchorTool::buildPreview()
{
    clearPreview();
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    SingPatternEditView *view = m_state ? m_state->view() : nullptr;
    const SingPatternEditGraphicsScene *scene = m_state ? m_state->scene() : nullptr;
    const RIRPianoScaleYAxisCalculator *calcY = m_state ? m_state->scaleCalcY() : nullptr;
    if (m_opState != 0 || !anchorToolActive() || !pattern || !view || !scene || !calcY)
        return;
    // After the pointer leaves the view, m_mousePos is (-1, -1); a position that maps outside the
    // viewport gets no preview.
    const QPoint inView = view->mapFromScene(m_mousePos);
    const QSize port = view->viewport()->size();
    if (inView.x() < 0 || inView.y() < 0 || inView.x() > port.width() || inView.y() > port.height())
        return;

    const AnchorGroups &groups = pattern->pitchDeltaAnchors();
    const AnchorIndex hovered = hoveredIndex();
    if (!hovered.invalid()) {
        // The joins a press on this anchor would make.
        const long long g = hovered.groupIndex;
        const QList<long long> selected = groups.selectedGroupIndexs();
        QList<long long> shown = {g};
        if (hovered.pointIndex == 0 && selected.contains(g - 1))
            shown.prepend(g - 1);
        // A group with a single anchor is first and last at once, so both neighbours can join:
        // hovering group 3 with groups 2 and 4 selected shows 2, 3 and 4. Index order matters,
        // because the joining below works on neighbours.
        if (hovered.pointIndex == groups.at(g).size() - 1 && selected.contains(g + 1))
            shown.append(g + 1);
        m_preAnchorGroups = detachedGroups(groups, shown);
        // Each call has to reduce the number of groups, or this loop would not end; three groups
        // take two calls. The null change list means nothing is recorded for undo.
        while (m_preAnchorGroups.size() > 1)
            m_preAnchorGroups.connectNearGroup(0, nullptr);
        // The radius is still zero here, so a hovered anchor previews the joined curve without a
        // dot for a new anchor.
        return;
    }
    if (groups.selectedAnchorIndexs().isEmpty())
        return;

    // The groups that an anchor at the pointer's tick would link with. They are merged first so
    // that the new anchor goes into one continuous group; with none, it starts a group of its own.
    const QList<long long> linked = groups.linkGroupIndexs(m_mouseX2pos(m_mousePos.x()));
    m_preAnchorGroups = detachedGroups(groups, linked);
    while (m_preAnchorGroups.size() > 1)
        m_preAnchorGroups.connectNearGroup(0, nullptr);
    const QPointF tickPitch = m_mouse2pospitch(m_mousePos);
    const AnchorUIInfo anchor(tickPitch.x(), tickPitch.y(), vuvmode(), false);
    bool inserted = true;
    if (!m_preAnchorGroups.isEmpty())
        inserted = m_preAnchorGroups[0].insert(anchor, false, 0, false, nullptr) >= 0;
    else
        m_preAnchorGroups.insert(anchor, false, false, nullptr);
    // A negative index means the group refused the anchor. The dot is then left out, while the
    // merged groups stay as the preview.
    if (!inserted)
        return;
    // Placed from the converted tick and pitch, so a snapped dot sits on the curve and not under
    // the pointer.
    m_previewPoint = QPointF(float(scene->getPaintXForTick(float(tickPitch.x()))),
        float(calcY->getPaintYForSemitone(float(tickPitch.y()) + 0.5)));
    m_previewRadius = kPreviewRadius;
}

QList<float> NotePitchAnchorTool::getPreviewPitch(const QList<float> &times) const
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern)
        return QList<float>(times.size(), qQNaN());
    // Evaluates the groups left by the last preview build, so the answer is only as recent as the
    // last layout.
    return pattern->getParam(times, m_preAnchorGroups);
}

QList<bool> NotePitchAnchorTool::getPreviewVUV(const QList<float> &times) const
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    if (!pattern)
        return QList<bool>(times.size(), false);
    return pattern->getApplyAnchorVUV(times, m_preAnchorGroups);
}

// ---- painting ------------------------------------------------------------------------------

void NotePitchAnchorTool::drawBack(QPainter *painter)
{
    if (!painter)
        return;
    connectView();
    updateAnchorItems();
    if (m_previewRadius <= 0.0f)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_previewColor);
    painter->drawEllipse(m_previewPoint, m_previewRadius, m_previewRadius);
    painter->restore();
}

void NotePitchAnchorTool::drawFront(QPainter *painter)
{
    const std::shared_ptr<SingPattern> pattern = m_state ? m_state->currPattern() : nullptr;
    // A non-null pattern implies a non-null state, which the next line relies on.
    if (!painter || !pattern)
        return;
    const PianoTools::PitchTool tool = m_state->pitchModeTool();
    const QColor idle
        = tool == PianoTools::PIT_Anchor || tool == PianoTools::PIT_Eraser ? m_idleColor : m_idleFaintColor;
    const AnchorGroups &groups = pattern->pitchDeltaAnchors();
    for (int i = 0; i < m_itemsUsed; ++i) {
        const NPAnchorItem *item = m_items.at(i);
        // The model may have changed since the layout (an undo between two paints).
        if (!groups.indexLegal(item->index))
            continue;
        // Selection is read from the model at paint time, whereas hover comes from the layout; an
        // anchor that is both gets the selected colours.
        const bool selected = groups.at(item->index).selected();
        if (selected || item->hovered) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(selected ? m_selectedDotColor : m_hoverDotColor);
            painter->drawEllipse(QRectF(item->x - 2, item->y - 2, 4, 4));
            painter->setPen(QPen(selected ? m_selectedRingColor : m_hoverRingColor, 1.0));
            painter->setBrush(Qt::transparent);
            painter->drawEllipse(QRectF(item->x - 5.5, item->y - 5.5, 11, 11));
        } else {
            painter->setPen(Qt::NoPen);
            painter->setBrush(idle);
            painter->drawEllipse(QRectF(item->x - 2, item->y - 2, 4, 4));
        }
    }
    if (m_opState == 1) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(kBandFill);
        painter->setPen(QPen(QColor(255, 255, 255, 255), 1));
        // Drawn after the dots, so the band's translucent fill lies over them.
        painter->drawRect(m_selectOperation.rect(m_mousePos));
    }
}
