/*
 * Supplies ruler labels as cached pixmaps, shows a preview while tempo markers are dragged and
 * turns clicks into seek requests. Tempo texts, shapes and selection are read through
 * m_tempoMgrTgt, which normally is the project and during a drag the private preview manager.
 * setTempoDragPreviewOffset rebuilds that preview, commitTempoDragPreview pushes it to the undo
 * stack, and discardTempoDragPreview returns the display to the project. A commit leaves the
 * preview active, so the discard has to come after it.
 */
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGraphicsScene.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineState.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoCommands.h"

namespace TimelineRulerPrivate {

namespace {
constexpr int kLabelPixelSize = 9;
const QColor kBpmLabelFill(0x64, 0x68, 0x76);
const QColor kBpmSelectedText(0x34, 0x37, 0x40);

bool isBpmType(LabelType type)
{
    return type == LabelType::BpmLabelNormal || type == LabelType::BpmLabelSelected
        || type == LabelType::BpmLabelLerpNormal || type == LabelType::BpmLabelLerpSelected;
}

bool isSelectedBpmType(LabelType type)
{
    return type == LabelType::BpmLabelSelected || type == LabelType::BpmLabelLerpSelected;
}

bool isLerpBpmType(LabelType type)
{
    return type == LabelType::BpmLabelLerpNormal || type == LabelType::BpmLabelLerpSelected;
}

bool isBarOrBeatType(LabelType type)
{
    return type == LabelType::BarLabel || type == LabelType::BeatLabel
        || type == LabelType::BarSecLabel || type == LabelType::BeatSecLabel;
}
} // namespace

std::unique_ptr<QMouseEvent> mouseMoveAtCursor(const QWidget *widget)
{
    // Both positions come from this one reading of the cursor, so the local and global coordinates
    // of the event agree.
    const QPointF global(QCursor::pos());
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    // The button of a move event is NoButton by Qt's rules; the buttons held travel in both.
    return std::make_unique<QMouseEvent>(QEvent::MouseMove, widget->mapFromGlobal(global), global,
        Qt::MouseButton(int(buttons)), buttons, QGuiApplication::keyboardModifiers(),
        QPointingDevice::primaryPointingDevice());
}

TimelineRulerGlobalState::TimelineRulerGlobalState(QObject *parent)
    : QObject(parent)
    , m_labelFontMetrics(QFont())
{
    // Entries are inserted with cost 1, so the capacity is a number of pixmaps, not of bytes.
    m_labelCache.setMaxCost(kLabelCacheCapacity);
    m_tempoMgrTgt = Project::instance();
    updateCachedFontMetrics();
}

TimelineRulerGlobalState::~TimelineRulerGlobalState() = default;

TimelineRulerGlobalState *TimelineRulerGlobalState::instance()
{
    return singletonInstance<TimelineRulerGlobalState>();
}

void TimelineRulerGlobalState::updateCachedFontMetrics()
{
    m_labelFont = QApplication::font();
    m_labelFont.setPixelSize(kLabelPixelSize);
    m_labelFontMetrics = QFontMetricsF(m_labelFont);
    // Restarted from 0, otherwise the maximum could not shrink when the new font is narrower.
    m_maxFontWidth = 0;
    // Digits 0 to 8 only, as the labels have always been measured.
    for (char digit = '0'; digit <= '8'; ++digit)
        m_maxFontWidth
            = std::max(m_maxFontWidth, m_labelFontMetrics.horizontalAdvance(QString(QChar(digit))));
    m_maxFontHeight = m_labelFontMetrics.height();
    m_pointFontWidth = m_labelFontMetrics.horizontalAdvance(QStringLiteral("."));
    m_fontDescent = m_labelFontMetrics.descent();
}

quint64 TimelineRulerGlobalState::generateLabelCacheKey(
    const QString &text, LabelType type, double devicePixelRatio)
{
    // The type is part of the key because the same text is drawn differently as a bar, beat or
    // tempo label, and the pixel ratio because a pixmap made for one screen scale has the wrong
    // size for another. The seed is fixed so that lookups and inserts compute the same key.
    return quint64(qHashMulti(0, text, static_cast<int>(type), devicePixelRatio));
}

QPixmap TimelineRulerGlobalState::getLabelPixmap(
    const QString &text, LabelType type, double devicePixelRatio)
{
    A_ASSERT(type == LabelType::BarLabel || type == LabelType::BeatLabel
        || type == LabelType::BarSecLabel || type == LabelType::BeatSecLabel);
    return cachedPixmap(text, type, devicePixelRatio,
        [&] { return generateLabelPixmap(text, type, devicePixelRatio); });
}

QPixmap TimelineRulerGlobalState::cachedPixmap(const QString &text, LabelType type,
    double devicePixelRatio, const std::function<QPixmap()> &make)
{
    const quint64 key = generateLabelCacheKey(text, type, devicePixelRatio);
    if (QPixmap *cached = m_labelCache.object(key))
        return *cached;
    QPixmap *made = new QPixmap(make());
    // Copied before the insert: the cache takes ownership of made and may delete it, so the
    // pointer must not be used afterwards. The copy is cheap, as QPixmap shares its data.
    const QPixmap copy = *made;
    const bool inserted = m_labelCache.insert(key, made, 1);
    A_ASSERT(inserted);
    return copy;
}

bool TimelineRulerGlobalState::isLabelCached(
    const QString &text, LabelType type, double devicePixelRatio) const
{
    // Makes nothing on a miss, unlike cachedPixmap.
    return m_labelCache.contains(generateLabelCacheKey(text, type, devicePixelRatio));
}

QPixmap TimelineRulerGlobalState::generateLabelPixmap(
    const QString &text, LabelType type, double devicePixelRatio) const
{
    if (!isBarOrBeatType(type))
        A_UNREACHABLE();
    // Sized by the widest digit instead of the actual text, so labels with equally many characters
    // are equally wide. Three characters at 5.5 px need 16.5 logical px, or 33 device pixels at
    // ratio 2.
    const double width = text.size() * m_maxFontWidth;
    // Digits have nothing below the baseline, so the descent is left out and 1 px is kept as a
    // margin.
    const double height = m_maxFontHeight - m_fontDescent + 1;
    QPixmap pixmap(
        int(std::round(width * devicePixelRatio)), int(std::round(height * devicePixelRatio)));
    // A new pixmap has undefined content, so it must be cleared before the text is drawn over it.
    pixmap.fill(Qt::transparent);
    // Set before the painter is created, so that the drawing below uses logical coordinates while
    // the pixmap holds device pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setFont(m_labelFont);
    QColor color(Qt::white);
    color.setAlphaF(type == LabelType::BarLabel || type == LabelType::BeatLabel ? 0.5 : 0.3);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop, text);
    return pixmap;
}

// ---- tempo labels --------------------------------------------------------------------------

QString TimelineRulerGlobalState::getTempoStr(int index) const
{
    if (!m_tempoMgrTgt || index < 0 || index >= m_tempoMgrTgt->tempoCount())
        return QString();
    const double bpm = m_tempoMgrTgt->getBpm(index);
    const double rounded = std::round(bpm);
    // A BPM that is whole apart from floating-point noise is shown without decimals: 120 gives
    // "120", while 120.5 gives "120.50" and 119.999 gives "120.00".
    if (qFuzzyCompare(bpm, rounded))
        return QString::number(qint64(rounded));
    return QString::number(bpm, 'f', 2);
}

QRectF TimelineRulerGlobalState::tempoLabelRectForText(const QString &text) const
{
    // Just the size of the text bounds is used; their offset is dropped so that the label
    // rectangle starts at the origin.
    const QRectF bounds = m_labelFontMetrics.boundingRect(text);
    return QRectF(0, 0, bounds.width() + 4, bounds.height() - std::trunc(m_fontDescent) + 2);
}

QRectF TimelineRulerGlobalState::getTempoLabelRect(int index) const
{
    return tempoLabelRectForText(getTempoStr(index));
}

QPolygonF TimelineRulerGlobalState::generateTempoLabelPolygon(const QRectF &rect, bool isLerp)
{
    const double x = rect.x();
    const double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    QPolygonF polygon;
    // The left edge runs 4 px below the body and forms the marker's tail. A 30 by 12 rectangle at
    // the origin gives (0,0), (0,16), (4,12), (30,12), (30,0) and back to (0,0).
    polygon << QPointF(x, y) << QPointF(x, y + h + 4) << QPointF(x + 4, y + h)
            << QPointF(x + w, y + h);
    // A ramp adds an arrow tip 4 px beyond the right edge at half height, (34,6) for the same
    // rectangle, which also widens the bounds.
    if (isLerp)
        polygon << QPointF(x + w + 4, y + h / 2);
    polygon << QPointF(x + w, y) << QPointF(x, y);
    return polygon;
}

QPolygonF TimelineRulerGlobalState::getTempoLabelPolygon(int index) const
{
    // The index is checked before isLerp is asked. An index out of range ends up as the plain
    // shape around an empty text.
    const bool isLerp = m_tempoMgrTgt && index >= 0 && index < m_tempoMgrTgt->tempoCount()
        && m_tempoMgrTgt->isLerp(index);
    return generateTempoLabelPolygon(getTempoLabelRect(index), isLerp);
}

QPixmap TimelineRulerGlobalState::getBpmLabelPixmap(
    int index, LabelType type, double devicePixelRatio)
{
    A_ASSERT(type == LabelType::BpmLabelNormal || type == LabelType::BpmLabelSelected
        || type == LabelType::BpmLabelLerpNormal || type == LabelType::BpmLabelLerpSelected);
    // The text, not the index, goes into the cache key, so markers with the same BPM and type
    // share a pixmap and a changed BPM finds another entry by itself.
    const QString text = getTempoStr(index);
    return cachedPixmap(text, type, devicePixelRatio,
        [&] { return generateBpmLabelPixmap(text, type, devicePixelRatio); });
}

QPixmap TimelineRulerGlobalState::generateBpmLabelPixmap(
    const QString &text, LabelType type, double devicePixelRatio) const
{
    if (!isBpmType(type))
        A_UNREACHABLE();
    const QRectF labelRect = tempoLabelRectForText(text);
    const QPolygonF polygon = generateTempoLabelPolygon(labelRect, isLerpBpmType(type));
    // Taken from the polygon and not from labelRect, so the pixmap has room for the tail and the
    // ramp's tip. Both start at the origin, so no offset is needed when painting.
    const QRectF bounds = polygon.boundingRect();
    QPixmap pixmap(int(std::round(bounds.width() * devicePixelRatio)),
        int(std::round(bounds.height() * devicePixelRatio)));
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const bool selected = isSelectedBpmType(type);
    painter.setBrush(selected ? QColor(Qt::white) : kBpmLabelFill);
    painter.drawPolygon(polygon);
    QColor textColor = selected ? kBpmSelectedText : QColor(255, 255, 255, 0x7F);
    painter.setPen(textColor);
    painter.setFont(m_labelFont);
    // Centred in the label's body, so the tail and the tip do not shift the text.
    painter.drawText(labelRect, Qt::AlignCenter | Qt::TextDontClip, text);
    return pixmap;
}

// ---- display target and drag preview ------------------------------------------------------

TempoManager *TimelineRulerGlobalState::projectTempoMgr() const
{
    return Project::instance();
}

void TimelineRulerGlobalState::setTempoMgrTgt(TempoManager *target)
{
    // Compares pointers: rebuilding the preview manager in place emits nothing here, and listeners
    // learn of it from tempoDragPreviewMoveOffsetChanged.
    if (m_tempoMgrTgt == target)
        return;
    m_tempoMgrTgt = target;
    emit tempoMgrTgtChanged();
}

// The offset is the whole distance of the drag in ticks, not a step since the last call, because
// the preview is loaded from the project again for each new offset. Dragging back to 0 shows the
// project itself.
void TimelineRulerGlobalState::setTempoDragPreviewOffset(int offset)
{
    if (offset == m_tempoDragPreviewMoveOffset)
        return;
    m_tempoDragPreviewMoveOffset = offset;
    TempoManager *project = projectTempoMgr();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    if (offset == 0 || !project || !global) {
        // The target is switched before the offset signal, so its listeners already read the
        // project's markers.
        setTempoMgrTgt(project);
        emit tempoDragPreviewMoveOffsetChanged();
        return;
    }

    using TempoObj = std::shared_ptr<TempoManager::Tempo>;
    m_previewTempoMgr.setTempoInfo(project->tempoInfo());

    // Ramps are re-joined after the move: they stay between the same two markers.
    QList<std::pair<TempoObj, TempoObj>> ramps;
    const int count = m_previewTempoMgr.tempoCount();
    for (int i = 0; i < count; ++i) {
        // Ramps are remembered as pairs of marker objects, because indexes change once markers are
        // taken out and put back. The last marker has no successor and so forms no pair.
        if (m_previewTempoMgr.isLerp(i) && i + 1 < count)
            ramps.append({m_previewTempoMgr.getTempo(i), m_previewTempoMgr.getTempo(i + 1)});
    }
    for (int i = 0; i < count; ++i)
        m_previewTempoMgr.setLerp(i, false);

    QList<int> selected = global->selectedTempoIndex(project).values();
    // Deleting from the highest index down keeps the remaining ones valid. Taking out 1 before 3
    // would make 3 point at the marker that used to be 4.
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    QList<TempoObj> moved;
    m_previewSelection.clear();
    for (int index : std::as_const(selected)) {
        // A marker that the manager does not give back is neither moved nor selected in the
        // preview.
        if (TempoObj tempo = m_previewTempoMgr.deleteTempo(index)) {
            moved.append(tempo);
            m_previewSelection.append(tempo);
        }
    }
    // Positions change while the markers are outside the manager; they are added back after the
    // last one has been shifted.
    for (const TempoObj &tempo : std::as_const(moved))
        tempo->setPos(tempo->pos() + offset);
    for (const TempoObj &tempo : std::as_const(moved))
        m_previewTempoMgr.addTempo(tempo);

    const auto indexOf = [this](const TempoObj &tempo) {
        // A marker object that the manager does not find is replaced by the index at its position,
        // so its ramp can still be joined.
        const int index = m_previewTempoMgr.getTempoIndex(tempo);
        return index >= 0 ? index : m_previewTempoMgr.tempoIndexAtPos(tempo->pos(), false);
    };
    for (const auto &[a, b] : std::as_const(ramps)) {
        const int ia = indexOf(a);
        const int ib = indexOf(b);
        if (ia < 0 || ib < 0)
            continue;
        // The drag may have swapped the two ends, hence min and max. Ends at 4 and 1 set the flag
        // on 1, 2 and 3, so markers now lying between them become part of the ramp.
        for (int i = std::min(ia, ib); i < std::max(ia, ib); ++i)
            m_previewTempoMgr.setLerp(i, true);
    }

    // Switched after the ramps are restored, so listeners do not see a half-built preview.
    setTempoMgrTgt(&m_previewTempoMgr);
    emit global->tempoUserEditPreviewing(m_previewTempoMgr.tempoInfo());
    emit tempoDragPreviewMoveOffsetChanged();
}

void TimelineRulerGlobalState::commitTempoDragPreview()
{
    if (m_tempoDragPreviewMoveOffset == 0)
        return;
    TempoManager *project = projectTempoMgr();
    TimelineGlobalState *global = TimelineGlobalState::instance();
    RIRUndoStack *undoStack = RIRUndoStack::instance();
    TempoManager *target = m_tempoMgrTgt;
    if (!project || !global || !undoStack || !target)
        return;
    // The full change sits between the start and end commands and records the project's tempo info
    // as the old state and the preview's as the new one.
    undoStack->push(new TempoEditStartCommand());
    undoStack->push(new TempoFullChangeCommand(project->tempoInfo(), target->tempoInfo()));
    QSet<int> indexes;
    for (const auto &tempo : std::as_const(m_previewSelection)) {
        const int index
            = target->getTempoIndex(std::const_pointer_cast<TempoManager::Tempo>(tempo));
        if (index >= 0)
            indexes.insert(index);
    }
    // The indexes were looked up in the preview, so they fit the project once it has the new
    // order. This therefore has to follow the change command.
    global->setSelectedTempoIndex(indexes, project);
    undoStack->push(new TempoEditEndCommand());
}

void TimelineRulerGlobalState::discardTempoDragPreview()
{
    if (m_tempoDragPreviewMoveOffset == 0)
        return;
    // Cleared before the target is switched, so listeners of tempoMgrTgtChanged already read an
    // offset of 0.
    m_tempoDragPreviewMoveOffset = 0;
    setTempoMgrTgt(projectTempoMgr());
    emit tempoDragPreviewMoveOffsetChanged();
}

bool TimelineRulerGlobalState::isTempoSelected(int index) const
{
    TempoManager *project = projectTempoMgr();
    if (!m_tempoMgrTgt)
        return false;
    // While the project is shown, the shared selection answers by index. In the preview the marker
    // object is compared instead, since a dragged marker can pass others and get a new index.
    if (m_tempoMgrTgt == project) {
        const TimelineGlobalState *global = TimelineGlobalState::instance();
        return global && global->isTempoSelected(index, project);
    }
    const auto tempo = m_tempoMgrTgt->getTempo(index);
    return tempo && m_previewSelection.contains(tempo);
}

bool TimelineRulerGlobalState::isTempoSelected(
    const std::shared_ptr<const TempoManager::Tempo> &tempo) const
{
    if (!tempo)
        return false;
    if (m_tempoMgrTgt == projectTempoMgr()) {
        const TimelineGlobalState *global = TimelineGlobalState::instance();
        return global && global->isTempoSelected(tempo);
    }
    // Matches by object identity, so a different marker with the same position and BPM does not
    // count.
    return m_previewSelection.contains(tempo);
}

void TimelineRulerGlobalState::askSeekByMouseClick(TimelineState *state, QMouseEvent *event)
{
    if (!state || !event)
        return;
    TimelineView *view = state->view();
    TimelineGraphicsScene *scene = state->scene();
    const Project *project = Project::instance();
    if (!view || !scene || !project || !view->tlWidget())
        return;
    // The position is rounded to a whole pixel and then to the nearest grid step, unless snapping
    // is off at the moment.
    const int sceneTick
        = view->getCellConsideredTickForPaintX(std::round(event->position().x()), CellMode::Round);
    // Clamped after the conversion to a global tick: with a duration of 1920, -30 becomes 0 and
    // 2000 becomes 1920. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    const double tick = std::clamp(
        scene->sceneTickToGlobal(sceneTick), 0.0, double(std::max(0, project->duration())));
    // Derived from the clamped tick, so the two values sent with the signal describe the same
    // place.
    const double seconds = project->pos2Time(tick);
    // False just for a right click during playback; a right click while stopped still follows.
    const bool follow = !(state->isPlaying() && event->button() == Qt::RightButton);
    emit view->tlWidget()->clickSeekAsked(seconds, tick, follow);
}

} // namespace TimelineRulerPrivate
