#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineView.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackGraphicsView.h"
#include "Feature/Create/Assemble/Track/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr double kItemTop = 4.0;
constexpr double kItemHeight = 76.0;
constexpr double kCornerRadius = 2.0;
const QColor kDisabledColor(0x64, 0x68, 0x76);
const QColor kTimelineBackground(0x29, 0x2C, 0x32);
const QColor kNameColor(0x1A, 0x1E, 0x27);
const QColor kNoTrackColor(0x90, 0x87, 0xF6);
const QColor kNotAllowedColor(0xEB, 0x57, 0x57);

// A track index of -1 belongs to no track, so no track range holds it.
bool inTracks(int index, const std::pair<int, int> &tracks)
{
    return index >= 0 && tracks.first <= index && index <= tracks.second;
}

bool isLine(const std::pair<double, double> &range)
{
    return std::abs(range.second - range.first) < 1.0;
}

} // namespace

PatternBaseGraphicsObject::PatternBaseGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
    RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern,
    QGraphicsItem *parent)
    : RIRScaleGraphicsObject(scaleCalcX, scaleCalcY, parent)
    , m_pattern(std::move(pattern))
    , m_track(std::move(track))
    , m_state(state)
{
    setFlags(QGraphicsItem::ItemIsSelectable);
    if (m_state) {
        connect(m_state, &TrackViewState::actionFocusChanged, this, [this] { update(); });
        connect(m_state, &TrackViewState::patternNameChanged, this,
            [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
                if (pattern && pattern == m_pattern)
                    update(nameRect());
            });
        connect(m_state, &TrackViewState::patternEnabledChanged, this,
            [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
                if (pattern && pattern == m_pattern)
                    update();
            });
    }
    setAcceptHoverEvents(true);
}

PatternBaseGraphicsObject::~PatternBaseGraphicsObject() = default;

// ---- state -------------------------------------------------------------------------------

TrackGraphicsScene *PatternBaseGraphicsObject::scene() const
{
    return qobject_cast<TrackGraphicsScene *>(QGraphicsItem::scene());
}

RIRTrackScaleYAxisCalculator *PatternBaseGraphicsObject::scaleCalcY() const
{
    return static_cast<RIRTrackScaleYAxisCalculator *>(RIRScaleGraphicsObject::scaleCalcY());
}

TempoManager *PatternBaseGraphicsObject::tempoManager() const
{
    return Project::instance();
}

// ---- previews ----------------------------------------------------------------------------

void PatternBaseGraphicsObject::beginPreview()
{
    if (!m_isPreview) {
        initPreview();
        m_isPreview = true;
    }
    updatePosition();
}

void PatternBaseGraphicsObject::initPreview()
{
    if (!m_pattern)
        return;
    prepareGeometryChange();
    setPreviewPos(m_pattern->pos());
    setPreviewClipDur(m_pattern->clipDur());
    setPreviewClipPos(m_pattern->clipPos());
    m_previewDeleted = false;
    m_previewInnerClips.clear();
    setPreviewTrackIndex(patternActualTrackIndex());
}

void PatternBaseGraphicsObject::setPreviewClipPos(int clipPos)
{
    prepareGeometryChange();
    m_previewClipPos = clipPos;
    updatePosition();
}

void PatternBaseGraphicsObject::setPreviewClipDur(int clipDur)
{
    prepareGeometryChange();
    m_previewClipDur = clipDur;
}

bool PatternBaseGraphicsObject::canCommitPreview() const
{
    if (m_previewTrackIndex < 0)
        return false;
    Project *project = Project::instance();
    if (m_previewTrackIndex < project->trackCount()) {
        // An empty track (not a pattern track) is turned into the needed kind.
        const auto target
            = std::dynamic_pointer_cast<PatternTrack>(project->getTrackAt(m_previewTrackIndex));
        if (target && m_state && !m_state->isTrackCompatibleWithPatternUI(target, this))
            return false;
    }
    if (tempoManager()->pos2Time(viewPos(false) + viewDur(false)) > 900.0)
        return false;
    if (!canExtendTowardBegin() && m_previewClipPos < 0)
        return false;
    return true;
}

void PatternBaseGraphicsObject::discardPreview()
{
    m_isPreview = false;
    updatePosition();
    if (!qFuzzyCompare(m_painterBaseOpacity, 1.0))
        setPainterBaseOpacityBase(1.0);
}

void PatternBaseGraphicsObject::extendTowardBegin(
    QUndoCommand *parent, std::shared_ptr<PatternTrack> track)
{
    Q_UNUSED(parent)
    Q_UNUSED(track)
    A_ASSERT(!canExtendTowardBegin());
}

int PatternBaseGraphicsObject::previewPriority() const
{
    return (m_previewDeleted ? 1 : 0) + (m_previewInnerClips.isEmpty() ? 0 : 1);
}

void PatternBaseGraphicsObject::setIsDragActionPreviewSrc(bool isSrc)
{
    m_isDragActionPreviewSrc = isSrc;
    setAcceptedMouseButtons(isSrc ? Qt::NoButton : Qt::AllButtons);
}

void PatternBaseGraphicsObject::setPainterBaseOpacityBase(double opacity)
{
    if (!qFuzzyCompare(m_painterBaseOpacity, opacity))
        m_painterBaseOpacity = opacity;
}

void PatternBaseGraphicsObject::setPainterOpacity(QPainter *painter, double factor) const
{
    painter->setOpacity(painterBaseOpacity() * factor);
}

// ---- view values -------------------------------------------------------------------------

bool PatternBaseGraphicsObject::forPaintPreviewEntity(bool forPaint) const
{
    if (!m_isPreview)
        return false;
    return !forPaint || isSelected() || m_isClipActionTgt || m_isImportDropTgt
        || tempoManager() != static_cast<TempoManager *>(Project::instance());
}

int PatternBaseGraphicsObject::viewPos(bool forPaint) const
{
    return forPaintPreviewEntity(forPaint) ? m_previewPos + m_previewClipPos : patternActualPos();
}

int PatternBaseGraphicsObject::viewDur(bool forPaint) const
{
    if (forPaintPreviewEntity(forPaint))
        return m_previewClipDur;
    return m_pattern ? m_pattern->clipDur() : 0;
}

int PatternBaseGraphicsObject::viewBegin(bool forPaint) const
{
    if (forPaintPreviewEntity(forPaint))
        return m_previewPos;
    return m_pattern ? m_pattern->pos() : 0;
}

int PatternBaseGraphicsObject::viewClipPos(bool forPaint) const
{
    if (forPaintPreviewEntity(forPaint))
        return m_previewClipPos;
    return m_pattern ? m_pattern->clipPos() : 0;
}

int PatternBaseGraphicsObject::viewTrackIndex(bool forPaint) const
{
    return forPaintPreviewEntity(forPaint) ? m_previewTrackIndex : patternActualTrackIndex();
}

bool PatternBaseGraphicsObject::isPatternEnabled() const
{
    return !m_pattern || m_pattern->isEnabled();
}

PatternBaseGraphicsObject *PatternBaseGraphicsObject::clone() const
{
    return PatternGraphicsObjectFactory::create(
        scaleCalcX(), scaleCalcY(), m_state, m_track, m_pattern, nullptr);
}

// ---- committed values --------------------------------------------------------------------

int PatternBaseGraphicsObject::patternActualPos() const
{
    if (!m_pattern) {
        QOV_LOG_WARN << "called when pattern() is null";
        return 0;
    }
    return m_pattern->pos() + m_pattern->clipPos();
}

int PatternBaseGraphicsObject::patternActualEnd() const
{
    if (!m_pattern) {
        QOV_LOG_WARN << "called when pattern() is null";
        return 0;
    }
    return patternActualPos() + m_pattern->clipDur();
}

int PatternBaseGraphicsObject::patternActualTrackIndex() const
{
    return Project::instance()->getTrackIndex(m_track);
}

int PatternBaseGraphicsObject::patternIndex() const
{
    return m_track ? m_track->getPatternIndex(m_pattern) : -1;
}

// ---- time mapping ------------------------------------------------------------------------

double PatternBaseGraphicsObject::getPaintXForTick(double tick) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    if (!calcX)
        return 0.0;
    const double p = viewPos(true);
    return calcX->getPaintXForTick(p + tick) - calcX->getPaintXForTick(p);
}

double PatternBaseGraphicsObject::getTickForPaintX(double x) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    if (!calcX)
        return 0.0;
    const double p = viewPos(true);
    return calcX->getTickForPaintX(calcX->getPaintXForTick(p) + x) - p;
}

double PatternBaseGraphicsObject::timeZeroXOffset() const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    if (!calcX)
        return 0.0;
    const TempoManager *tempo = tempoManager();
    return calcX->getPaintXForTime([tempo](double seconds) { return tempo->time2Pos(seconds); },
        tempo->pos2Time(viewPos(true)));
}

double PatternBaseGraphicsObject::getPaintXForTime(double seconds) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    if (!calcX)
        return 0.0;
    const TempoManager *tempo = tempoManager();
    return calcX->getPaintXForTime([tempo](double s) { return tempo->time2Pos(s); },
               tempo->pos2Time(viewPos(true)) + seconds)
        - timeZeroXOffset();
}

double PatternBaseGraphicsObject::getTimeForPaintX(double x) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    if (!calcX)
        return 0.0;
    const TempoManager *tempo = tempoManager();
    return calcX->getTimeForPaintX(
               [tempo](double tick) { return tempo->pos2Time(tick); }, timeZeroXOffset() + x)
        - tempo->pos2Time(viewPos(true));
}

double PatternBaseGraphicsObject::localTickToGlobal(double tick, bool forPaint) const
{
    return tick + viewPos(forPaint);
}

double PatternBaseGraphicsObject::globalTickToLocal(double tick, bool forPaint) const
{
    return tick - viewPos(forPaint);
}

double PatternBaseGraphicsObject::localTimeToGlobal(double seconds, bool forPaint) const
{
    return tempoManager()->pos2Time(viewPos(forPaint)) + seconds;
}

double PatternBaseGraphicsObject::globalTimeToLocal(double seconds, bool forPaint) const
{
    return seconds - tempoManager()->pos2Time(viewPos(forPaint));
}

int PatternBaseGraphicsObject::getCelledTickForTick(int tick, CellMode mode) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    const int q = viewPos(false);
    return calcX ? calcX->getCelledTickForTick(q + tick, mode) - q : tick;
}

int PatternBaseGraphicsObject::getCelledTickForPaintX(double x, CellMode mode) const
{
    return getCelledTickForTick(int(getTickForPaintX(x)), mode);
}

int PatternBaseGraphicsObject::getCellConsideredTickForTick(int tick, CellMode mode) const
{
    const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX();
    const int q = viewPos(false);
    return calcX ? calcX->getCellConsideredTickForTick(q + tick, mode) - q : tick;
}

int PatternBaseGraphicsObject::getCellConsideredTickForPaintX(double x, CellMode mode) const
{
    return getCellConsideredTickForTick(int(getTickForPaintX(x)), mode);
}

// ---- geometry ----------------------------------------------------------------------------

const QFont &PatternBaseGraphicsObject::nameFont()
{
    static const QFont font = [] {
        QFont f = QApplication::font();
        f.setPixelSize(9);
        return f;
    }();
    return font;
}

const QFontMetrics &PatternBaseGraphicsObject::nameFontMetrics()
{
    static const QFontMetrics metrics(nameFont());
    return metrics;
}

const QIcon &PatternBaseGraphicsObject::forbiddenIcon()
{
    static const QIcon icon(
        QStringLiteral(":/res/Feature/Create/Assemble/TrackView/forbidden.svg"));
    return icon;
}

double PatternBaseGraphicsObject::headerHeight()
{
    return nameFontMetrics().height() + 12.0;
}

double PatternBaseGraphicsObject::paintWidth() const
{
    return getPaintXForTick(viewDur(true));
}

QRectF PatternBaseGraphicsObject::boundingRect() const
{
    return QRectF(-1.0, -1.0, paintWidth() + 2.0, 82.0);
}

QRectF PatternBaseGraphicsObject::baseRect() const
{
    return QRectF(0.0, kItemTop, paintWidth(), kItemHeight);
}

QPainterPath PatternBaseGraphicsObject::basePath() const
{
    QPainterPath path;
    path.addRoundedRect(baseRect(), kCornerRadius, kCornerRadius);
    return path;
}

QRectF PatternBaseGraphicsObject::headerRect() const
{
    return QRectF(0.0, kItemTop, paintWidth(), headerHeight());
}

QPainterPath PatternBaseGraphicsObject::headerPath() const
{
    QPainterPath rect;
    rect.addRect(headerRect());
    return basePath().intersected(rect);
}

QRectF PatternBaseGraphicsObject::clientAreaRect() const
{
    const double h = headerHeight();
    return QRectF(0.0, h + kItemTop, paintWidth(), kItemHeight - h);
}

QPainterPath PatternBaseGraphicsObject::bodyPath() const
{
    QPainterPath rect;
    rect.addRect(bodyRect());
    return basePath().intersected(rect);
}

QRectF PatternBaseGraphicsObject::nameRect() const
{
    return QRectF(4.0, 8.0, paintWidth() - 8.0, nameFontMetrics().height() + 4.0);
}

std::optional<QRectF> PatternBaseGraphicsObject::visibleItemRect() const
{
    const TrackGraphicsScene *s = scene();
    const QRectF vision = s ? s->visionRect() : QRectF();
    if (vision.isNull())
        return std::nullopt;
    return mapRectFromScene(vision);
}

QRectF PatternBaseGraphicsObject::viewNameRect() const
{
    const double w = paintWidth();
    double left = 4.0;
    double right = w - 4.0;
    if (const auto visible = visibleItemRect()) {
        left = std::max(left, visible->left() + 4.0);
        right = std::min(right, visible->right() - 4.0);
    }
    return QRectF(left, 8.0, right - left, nameFontMetrics().height() + 4.0);
}

QRectF PatternBaseGraphicsObject::selectionRect() const
{
    if (!viewPartiallySelected())
        return {};
    const auto [begin, end]
        = shouldPaintConsiderPreviewSelection() ? shownSelection() : stateSelection();
    const double p = viewPos(true);
    const double left = getPaintXForTick(begin - p);
    const double right = getPaintXForTick(end - p);
    double width = right - left;
    if (isLine({begin, end}))
        width = std::max(width, 1.0);
    return QRectF(left, 3.0, width, 78.0);
}

QPainterPath PatternBaseGraphicsObject::selectionBodyPath() const
{
    if (!viewPartiallySelected())
        return {};
    QPainterPath rect;
    rect.addRect(selectionRect());
    return rect.intersected(bodyPath());
}

QPainterPath PatternBaseGraphicsObject::selectedHeaderPath() const
{
    QPainterPath rect;
    rect.addRect(headerRect().intersected(selectionRect()));
    return basePath().intersected(rect);
}

// ---- selection ---------------------------------------------------------------------------

std::pair<double, double> PatternBaseGraphicsObject::stateSelection() const
{
    return m_state ? m_state->horizontalSelectionRange() : std::make_pair(0.0, 0.0);
}

std::pair<double, double> PatternBaseGraphicsObject::shownSelection() const
{
    if (const TrackGraphicsScene *s = scene())
        return s->viewHorizontalSelectionRange();
    return stateSelection();
}

std::pair<int, int> PatternBaseGraphicsObject::shownVerticalSelection() const
{
    if (const TrackGraphicsScene *s = scene())
        return s->viewVerticalSelection();
    return m_state ? m_state->verticalSelection() : std::make_pair(-1, -1);
}

bool PatternBaseGraphicsObject::isFullySelected() const
{
    if (shouldBeActionTransparent() || !m_state)
        return false;
    const auto [begin, end] = stateSelection();
    return begin <= viewPos(false) && end >= viewEnd(false)
        && inTracks(viewTrackIndex(false), m_state->verticalSelection());
}

bool PatternBaseGraphicsObject::isPartiallySelected(bool allowLine) const
{
    if (!m_state)
        return false;
    const auto [begin, end] = stateSelection();
    const bool line = isLine({begin, end});
    if ((line && !allowLine) || shouldBeActionTransparent())
        return false;
    const bool tracks = inTracks(viewTrackIndex(false), m_state->verticalSelection());
    const int pos = viewPos(false);
    const int itemEnd = viewEnd(false);
    if (line) {
        if (itemEnd == int(begin))
            return false;
        if (pos == int(begin))
            return tracks;
    }
    return tracks && begin < itemEnd && end > pos;
}

bool PatternBaseGraphicsObject::isStrictPartiallySelected(bool allowLine) const
{
    return isPartiallySelected(allowLine) && !isFullySelected();
}

bool PatternBaseGraphicsObject::shouldPaintConsiderPreviewSelection() const
{
    if (m_dragAction == 4 && isSelected())
        return true;
    const TrackGraphicsScene *s = scene();
    const int sceneAction = s ? s->currPatternDragAction() : 0;
    return sceneAction == 2 || sceneAction == 3;
}

bool PatternBaseGraphicsObject::viewPartiallySelected() const
{
    if (!m_pattern || !m_state)
        return false;
    if (!m_isDragActionPreviewSrc && shouldPaintConsiderPreviewSelection()) {
        const auto [begin, end] = shownSelection();
        return begin <= viewEnd(true) && end >= viewPos(true)
            && inTracks(viewTrackIndex(true), shownVerticalSelection());
    }
    const auto [begin, end] = stateSelection();
    return begin <= patternActualEnd() && end >= patternActualPos()
        && inTracks(patternActualTrackIndex(), m_state->verticalSelection());
}

bool PatternBaseGraphicsObject::viewFullySelected() const
{
    if (!m_pattern || !m_state)
        return false;
    if (m_isDragActionPreviewSrc) {
        const auto [begin, end] = stateSelection();
        return begin <= patternActualPos() && end >= patternActualEnd()
            && inTracks(patternActualTrackIndex(), m_state->verticalSelection());
    }
    if (m_dragAction == 4 && isSelected()) {
        const auto [begin, end] = shownSelection();
        return begin <= viewPos(true) && end >= viewEnd(true)
            && inTracks(viewTrackIndex(true), shownVerticalSelection());
    }
    return isFullySelected();
}

bool PatternBaseGraphicsObject::viewStrictPartiallySelected() const
{
    return viewPartiallySelected() && !viewFullySelected();
}

// ---- colours -----------------------------------------------------------------------------

QColor PatternBaseGraphicsObject::baseColor() const
{
    return m_track ? m_track->color() : kNoTrackColor;
}

QColor PatternBaseGraphicsObject::subColor() const
{
    return m_track ? m_track->subColor() : QColor(Qt::black);
}

bool PatternBaseGraphicsObject::shouldDrawSelectionBackground() const
{
    return isPatternEnabled();
}

// ---- painting ----------------------------------------------------------------------------

void PatternBaseGraphicsObject::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const bool enabled = isPatternEnabled();
    const bool selected = viewPartiallySelected();
    const QColor base = baseColor();
    const QColor sub = enabled ? subColor() : kDisabledColor;
    const double w = paintWidth();
    const double h = headerHeight();
    const QPen outlinePen(sub, 1.0, Qt::SolidLine);
    const QLineF headerLine(0.0, h + kItemTop, w, h + kItemTop);

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setOpacity(painterBaseOpacity());

    painter->setBrush(Qt::NoBrush);
    painter->setPen(outlinePen);
    painter->drawPath(basePath());

    if (enabled) {
        painter->save();
        painter->setBrush(base);
        painter->setPen(Qt::NoPen);
        painter->setClipRect(headerRect());
        painter->drawPath(basePath());
        painter->restore();
    }

    painter->setPen(outlinePen);
    painter->drawLine(headerLine);

    if (selected && !enabled) {
        painter->save();
        painter->setClipRect(selectionRect());
        painter->setPen(QPen(Qt::white, 1.0));
        painter->drawPath(basePath());
        painter->drawLine(headerLine);
        painter->restore();
    }

    const QColor fill
        = MathUtils::LineLerp(kTimelineBackground, contentBackgroundColor().value_or(base), 0.8f);
    if (enabled) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->setClipRect(bodyRect());
        painter->drawPath(basePath());
        painter->restore();
    }

    if (selected && shouldDrawSelectionBackground()) {
        painter->save();
        painter->setBrush(Qt::white);
        painter->setPen(Qt::NoPen);
        painter->drawPath(selectionBodyPath());
        painter->restore();
    }

    if (enabled && m_state) {
        painter->save();
        painter->setClipPath(bodyPath());
        m_state->drawTickCellLines(
            painter, bodyRect(), [this](double x) { return getTickForPaintX(x); },
            [this](double tick) { return getPaintXForTick(tick); },
            [this](double tick) { return localTickToGlobal(tick, true); },
            [this](double tick) { return globalTickToLocal(tick, true); }, fill, sub);
        painter->restore();
    }

    {
        painter->save();
        const QRectF nameArea = viewNameRect();
        const QString text = getViewName(int(nameArea.width()));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->setPen(enabled ? kNameColor : kDisabledColor);
        painter->setFont(nameFont());
        painter->drawText(nameArea, flags, text);
        if (selected && !enabled) {
            painter->setClipRect(selectionRect());
            painter->setPen(Qt::white);
            painter->drawText(nameArea, flags, text);
        }
        painter->restore();
    }

    // A direct paint with a default option exposes nothing; it means the whole item.
    const QRectF exposed
        = option && !option->exposedRect.isNull() ? option->exposedRect : boundingRect();
    if (exposed.intersects(clientAreaRect())) {
        painter->save();
        painter->setClipPath(bodyPath());
        painter->translate(0.0, h + kItemTop);
        QStyleOptionGraphicsItem bodyOption;
        if (option)
            bodyOption = *option;
        bodyOption.exposedRect = exposed.translated(0.0, -(h + kItemTop));
        paintClientPatternArea(QRectF(0.0, 0.0, w, kItemHeight - h), painter, &bodyOption, widget,
            QPointF(0.0, h + kItemTop));
        painter->restore();
    }

    if (shouldDrawNotAllowedOverlay() && m_isPreview && !canCommitPreview()) {
        painter->setBrush(kNotAllowedColor);
        setPainterOpacity(painter, 0.5);
        painter->setPen(outlinePen);
        painter->drawRoundedRect(baseRect(), kCornerRadius, kCornerRadius);
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        const QPixmap icon = forbiddenIcon().pixmap(QSize(24, 24), ratio);
        const QRectF visible = visibleItemRect().value_or(clientAreaRect());
        const QPointF center = visible.intersected(clientAreaRect()).center();
        painter->drawPixmap((center - QPointF(12.0, 12.0)).toPoint(), icon);
    }
}

// ---- naming ------------------------------------------------------------------------------

QString PatternBaseGraphicsObject::elideViewName(int maxWidth, const QString &text) const
{
    const QFontMetrics &metrics = nameFontMetrics();
    return metrics.elidedText(text, Qt::ElideMiddle,
        std::min(30 * metrics.horizontalAdvance(QLatin1Char('a')), maxWidth));
}

QString PatternBaseGraphicsObject::getViewName(int maxWidth) const
{
    return m_pattern ? elideViewName(maxWidth, m_pattern->name()) : QString();
}

void PatternBaseGraphicsObject::askUserRename()
{
    if (!m_pattern)
        return;
    auto *editor = new FloatLineEdit(m_pattern->name());
    m_renameEditor = editor;
    editor->setFontSize(nameFont().pixelSize());
    const QPointer<TrackViewState> state = m_state;
    connect(editor, &FloatLineEdit::editingFinishedWithResult, editor,
        [state, track = m_track, pattern = m_pattern](const QString &text) {
            // The name as shown again is no rename: it would freeze a default name into a
            // typed one.
            if (!state || text == pattern->name())
                return;
            // The raw name, so that an undo gives a default-named pattern its default back.
            RIRUndoStack::instance()->push(
                new PatternNameCommand(state, track, pattern, pattern->rawName(), text));
        });
    updatePosition();
    editor->show();
    editor->selectAll();
    editor->activateWindow();
    editor->setFocus();
}

FloatLineEdit *PatternBaseGraphicsObject::renameEditor() const
{
    return m_renameEditor.data();
}

void PatternBaseGraphicsObject::placeRenameEditor()
{
    FloatLineEdit *editor = m_renameEditor.data();
    const TimelineView *view = m_state ? m_state->view() : nullptr;
    const QWidget *viewport = view ? view->viewport() : nullptr;
    if (!editor || !viewport || !QGraphicsItem::scene())
        return;
    const QPoint viewPoint = view->mapFromScene(mapToScene(QPointF(4.0, 8.0)));
    const QPoint topLeft = viewport->mapToGlobal(viewPoint);
    const QFontMetrics editorMetrics(editor->font());
    int left = topLeft.x();
    int right = left + int(paintWidth() - 8.0) - 1;
    const int height = editorMetrics.height() + 4;
    left = std::max(left, viewport->mapToGlobal(QPoint(0, 0)).x());
    right = std::min(right, viewport->mapToGlobal(QPoint(viewport->width() - 4, 0)).x());
    const int minWidth = 10 * editorMetrics.averageCharWidth();
    if (right - left + 1 < minWidth)
        right = left + minWidth - 1;
    editor->setGeometry(QRect(QPoint(left, topLeft.y()), QPoint(right, topLeft.y() + height - 1)));
}

// ---- placing and events ------------------------------------------------------------------

void PatternBaseGraphicsObject::updatePosition()
{
    // The width follows the view values too, which a preview may just have switched.
    prepareGeometryChange();
    const double tick = viewPos(true);
    double x = 0.0;
    if (const TrackGraphicsScene *s = scene())
        x = s->getPaintXForTick(tick);
    else if (const RIRTimelineScaleXAxisCalculator *calcX = scaleCalcX())
        x = calcX->getPaintXForTick(tick);
    const RIRTrackScaleYAxisCalculator *calcY = scaleCalcY();
    setPos(x, calcY ? calcY->getPaintYForTrackIndex(viewTrackIndex(true)) : 0.0);
    placeRenameEditor();
}

bool PatternBaseGraphicsObject::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::GraphicsSceneMouseDoubleClick) {
        mouseDoubleClickEvent(static_cast<QGraphicsSceneMouseEvent *>(event));
        return true;
    }
    return QGraphicsItem::sceneEvent(event);
}

QVariant PatternBaseGraphicsObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == QGraphicsItem::ItemSelectedHasChanged) {
        const double z = zValue();
        if (z == 0.0 || z == 1.0)
            setZValue(value.toBool() ? 1.0 : 0.0);
    }
    return QGraphicsItem::itemChange(change, value);
}
