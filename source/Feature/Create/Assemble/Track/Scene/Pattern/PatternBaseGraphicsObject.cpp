#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

#include <QApplication>
#include <QCache>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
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
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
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

// Whether a selection rectangle holds an item's whole body: its selected body is the body.
bool coversBody(const QRectF &selection, double width, double headerHeight)
{
    return selection.left() <= 0.0 && selection.right() >= width
        && selection.top() <= headerHeight + kItemTop
        && selection.bottom() >= kItemTop + kItemHeight;
}

// Grid lines this close to a body's side may meet its rounded corners or its antialiased
// edge: they keep the body's clip path; the others need no more than its rectangle.
constexpr double kGridEdgeBand = kCornerRadius + 2.0;

constexpr int kNameFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The outline and body shapes of an item, which depend only on its width and the header's
// height: thousands of items share a handful of widths, and building the paths (the body's
// is an intersection) costs more than drawing a small item.
struct ItemPaths
{
    QPainterPath base;
    QPainterPath body;
};

const ItemPaths &itemPaths(double width, double headerHeight)
{
    // GUI thread only, as all painting.
    static QHash<std::pair<double, double>, ItemPaths> cache;
    const std::pair<double, double> key(width, headerHeight);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    if (cache.size() >= 1024)
        cache.clear();
    ItemPaths paths;
    paths.base.addRoundedRect(
        QRectF(0.0, kItemTop, width, kItemHeight), kCornerRadius, kCornerRadius);
    QPainterPath bodyRect;
    bodyRect.addRect(QRectF(0.0, headerHeight + kItemTop, width, kItemHeight - headerHeight));
    paths.body = paths.base.intersected(bodyRect);
    return *cache.insert(key, paths);
}

// The layers under an item's content: outline, header, header line and body.
struct Frame
{
    const QPainterPath *outline;
    QPen outlinePen;
    QLineF headerLine;
    QRectF headerRect;
    QRectF bodyRect;
    bool enabled;
    QColor base;
    QColor fill;
};

void drawFrame(QPainter *painter, const Frame &frame, const QRectF *whiteOutline)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(frame.outlinePen);
    painter->drawPath(*frame.outline);

    if (frame.enabled) {
        painter->save();
        painter->setBrush(frame.base);
        painter->setPen(Qt::NoPen);
        painter->setClipRect(frame.headerRect);
        painter->drawPath(*frame.outline);
        painter->restore();
    }

    painter->setPen(frame.outlinePen);
    painter->drawLine(frame.headerLine);

    if (whiteOutline) {
        painter->save();
        painter->setClipRect(*whiteOutline);
        painter->setPen(QPen(Qt::white, 1.0));
        painter->drawPath(*frame.outline);
        painter->drawLine(frame.headerLine);
        painter->restore();
    }

    if (frame.enabled) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(frame.fill);
        painter->setClipRect(frame.bodyRect);
        painter->drawPath(*frame.outline);
        painter->restore();
    }
}

// Everything a frame's pixels depend on, down to the item's sub-pixel place on the device.
struct FrameKey
{
    double width = 0.0;
    double headerHeight = 0.0;
    QRgb base = 0;
    QRgb sub = 0;
    QRgb fill = 0;
    double opacity = 0.0;
    bool enabled = false;
    double scaleX = 0.0;
    double scaleY = 0.0;
    double phaseX = 0.0;
    double phaseY = 0.0;
    bool selectedBody = false;
    bool operator==(const FrameKey &other) const
    {
        return width == other.width && headerHeight == other.headerHeight && base == other.base
            && sub == other.sub && fill == other.fill && opacity == other.opacity
            && enabled == other.enabled && scaleX == other.scaleX && scaleY == other.scaleY
            && phaseX == other.phaseX && phaseY == other.phaseY
            && selectedBody == other.selectedBody;
    }
};

// What a kept frame holds over its layers: the name, and the content by its own key.
struct FrameLook
{
    bool name = false;
    QString text;
    QRgb nameColor = 0;
    QRectF nameRect;
    bool content = false;
    QByteArray contentKey;
    bool operator==(const FrameLook &other) const
    {
        return name == other.name && content == other.content
            && (!name
                || (text == other.text && nameColor == other.nameColor
                    && nameRect == other.nameRect))
            && (!content || contentKey == other.contentKey);
    }
};

struct FrameImage
{
    FrameKey key;
    QImage image;
    QPoint offset; // of the image from the device origin's whole pixel
    bool hasGrid = false;
    TickCellLines grid;
    FrameLook look;
};

bool sameLook(
    const FrameImage &frame, const FrameKey &key, const TickCellLines *grid, const FrameLook &look)
{
    return frame.key == key && frame.hasGrid == (grid != nullptr) && (!grid || frame.grid == *grid)
        && frame.look == look;
}

// The last two images of one kind of an item, the latest first: the rows of two tracks
// differ in colour.
struct KeptFrames
{
    FrameImage kept[2];
    const FrameImage *find(
        const FrameKey &key, const TickCellLines *grid, const FrameLook &look) const
    {
        for (const FrameImage &frame : kept) {
            if (!frame.image.isNull() && sameLook(frame, key, grid, look))
                return &frame;
        }
        return nullptr;
    }
    void add(FrameImage made)
    {
        kept[1] = std::move(kept[0]);
        kept[0] = std::move(made);
    }
    qsizetype cost() const { return kept[0].image.sizeInBytes() + kept[1].image.sizeInBytes(); }
};

// An item's kept images: whole looks and, while the item is in a preview, the layers under
// the grid and the content, which do not depend on where it stands at one zoom and sub-pixel
// phase. The grid lines and the content follow the item's place on the timeline: each step
// of a drag shows a look the item has not shown, drawn from its layers until it paints the
// same look again, so that a drag does not render a whole image for every step.
struct FrameImages
{
    KeptFrames whole;
    KeptFrames layers;
    // The whole look last drawn from the layers; its image is null.
    std::optional<FrameImage> pending;
    qsizetype cost() const { return whole.cost() + layers.cost(); }
};

// Frames are kept for items up to this many device pixels wide: most items of a zoomed-out
// song are a few pixels wide, and their three antialiased shapes cost more than the rest.
constexpr double kMaxCachedFrameWidth = 512.0;
constexpr qsizetype kFrameCacheBudget = 24 * 1024 * 1024;

QCache<quintptr, FrameImages> &frameCache()
{
    // Never destroyed: items may outlive the statics at exit. GUI thread only.
    static auto *cache = new QCache<quintptr, FrameImages>(kFrameCacheBudget);
    return *cache;
}

// The name and the content over a kept frame, drawn as the item draws them in place.
struct FrameTop
{
    FrameLook look;
    const QFont *font = nullptr;
    std::function<void(QPainter *)> content;
};

// How much of an item a kept image may hold on this painter: nothing where its transform is
// more than a scale and a move or the item is wide; the name and the content too only where
// the device shows the item one to one, since they measure themselves in device pixels.
enum class Keepable { Nothing, Frame, FrameAndTop };

Keepable keepable(const QPainter *painter, const QRectF &bounds)
{
    const QTransform device = painter->deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0.0 || device.m22() <= 0.0)
        return Keepable::Nothing;
    const QRectF area = device.mapRect(bounds);
    if (area.width() > kMaxCachedFrameWidth || area.isEmpty())
        return Keepable::Nothing;
    const QPaintDevice *target = painter->device();
    const bool oneToOne = device.m11() == 1.0 && device.m22() == 1.0
        && (!target || target->devicePixelRatioF() == 1.0);
    return oneToOne ? Keepable::FrameAndTop : Keepable::Frame;
}

// What drawCachedFrame drew: nothing, the layers under the grid (with the selected white and
// the name of top's look), or all of it.
enum class CachedDraw { Nothing, Layers, Whole };

// The painter of an image made for the device's scale and sub-pixel phase.
void beginFramePainter(QPainter &image, const QTransform &device, const QPoint &offset)
{
    image.setRenderHint(QPainter::Antialiasing, true);
    image.setTransform(QTransform(device.m11(), 0.0, 0.0, device.m22(),
        device.dx() - std::floor(device.dx()) - offset.x(),
        device.dy() - std::floor(device.dy()) - offset.y()));
}

// The layers under the grid at the device's scale and sub-pixel phase: they composite in the
// image as they would on the device, the selected white and the name of look over them.
FrameImage renderLayers(const QPainter *painter, const FrameKey &key, const Frame &frame,
    double opacity, const QRectF &bounds, const QPainterPath &body, bool selectedBody,
    const FrameTop &top, const FrameLook &look)
{
    const QTransform device = painter->deviceTransform();
    const QRect pixels = device.mapRect(bounds)
                             .translated(-std::floor(device.dx()), -std::floor(device.dy()))
                             .toAlignedRect();
    FrameImage made {key, QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied),
        pixels.topLeft(), false, TickCellLines(), look};
    made.image.fill(0);
    QPainter image(&made.image);
    beginFramePainter(image, device, made.offset);
    image.setOpacity(opacity);
    drawFrame(&image, frame, nullptr);
    if (selectedBody) {
        image.save();
        image.setBrush(Qt::white);
        image.setPen(Qt::NoPen);
        image.drawPath(body);
        image.restore();
    }
    if (look.name) {
        // The name row lies above the body, where the grid and the content go.
        image.save();
        image.setPen(QColor::fromRgba(look.nameColor));
        image.setFont(*top.font);
        image.drawText(look.nameRect, kNameFlags, look.text);
        image.restore();
    }
    return made;
}

// The whole look: the grid and the content over a copy of the layers, drawn as the item
// draws them in place over the layers.
FrameImage composeWhole(const QPainter *painter, FrameImage made, const Frame &frame,
    double opacity, const QPainterPath &body, const TickCellLines *grid, const FrameTop &top)
{
    // Painting detaches the image from kept layers.
    made.hasGrid = grid != nullptr;
    made.grid = grid ? *grid : TickCellLines();
    made.look = top.look;
    QPainter image(&made.image);
    beginFramePainter(image, painter->deviceTransform(), made.offset);
    image.setOpacity(opacity);
    if (grid) {
        image.save();
        image.setClipRect(frame.bodyRect);
        TimelineState::drawTickCellLines(&image, *grid, &body);
        image.restore();
    }
    // Over the layers the painter stands as the item leaves it in place.
    image.setBrush(Qt::NoBrush);
    image.setPen(frame.outlinePen);
    if (top.look.content)
        top.content(&image);
    return made;
}

// Draws the frame from an image rendered at the same scale and sub-pixel phase. The painter
// must be keepable() for the frame, and for the top when top has a look. A selected body (the
// whole body selected) is filled white over the layers and a grid drawn over that, both as
// the item would in place: the body's lines at opacity cost more than the rest of a frame.
// The layers are kept too where keepLayers says that the item is moving: a new look over
// them is drawn from them only, and the caller draws the grid and the content over them; the
// look is kept whole when the item shows it again. Nothing is drawn when the cache cannot
// take the image.
CachedDraw drawCachedFrame(QPainter *painter, quintptr owner, const Frame &frame, double width,
    double headerHeight, double opacity, const QRectF &bounds, const QPainterPath &body,
    bool selectedBody, const TickCellLines *grid, const FrameTop &top, bool keepLayers)
{
    const QTransform device = painter->deviceTransform();
    const double wholeX = std::floor(device.dx());
    const double wholeY = std::floor(device.dy());
    const FrameKey key {width, headerHeight, frame.base.rgba(), frame.outlinePen.color().rgba(),
        frame.fill.rgba(), opacity, frame.enabled, device.m11(), device.m22(), device.dx() - wholeX,
        device.dy() - wholeY, selectedBody};
    FrameLook layersLook = top.look;
    layersLook.content = false;
    layersLook.contentKey.clear();
    // Without a grid and a content the layers are the whole look.
    const bool layered = grid || top.look.content;

    QCache<quintptr, FrameImages> &cache = frameCache();
    CachedDraw drawn = CachedDraw::Whole;
    QImage image;
    QPoint offset;
    const FrameImages *found = cache.object(owner);
    if (const FrameImage *whole = found ? found->whole.find(key, grid, top.look) : nullptr) {
        image = whole->image;
        offset = whole->offset;
    } else {
        FrameImages *images = cache.take(owner);
        if (!images)
            images = new FrameImages;
        const FrameImage *layers = images->layers.find(key, nullptr, layersLook);
        if (layers && layered
            && !(images->pending && sameLook(*images->pending, key, grid, top.look))) {
            drawn = CachedDraw::Layers;
            images->pending = FrameImage {
                key, QImage(), QPoint(), grid != nullptr, grid ? *grid : TickCellLines(), top.look};
            image = layers->image;
            offset = layers->offset;
        } else {
            FrameImage under = layers ? *layers
                                      : renderLayers(painter, key, frame, opacity, bounds, body,
                                          selectedBody, top, layersLook);
            if (!layers && layered && keepLayers)
                images->layers.add(under);
            images->pending.reset();
            images->whole.add(layered
                    ? composeWhole(painter, std::move(under), frame, opacity, body, grid, top)
                    : std::move(under));
            image = images->whole.kept[0].image;
            offset = images->whole.kept[0].offset;
        }
        if (!cache.insert(owner, images, std::max<qsizetype>(1, images->cost())))
            return CachedDraw::Nothing;
    }

    painter->save();
    // Back to device pixels: the world transform that cancels the device's own scale.
    const QTransform world = painter->worldTransform();
    const QTransform toDevice = world.inverted() * device;
    painter->setWorldTransform(toDevice.inverted());
    painter->setOpacity(1.0);
    painter->drawImage(QPointF(wholeX + offset.x(), wholeY + offset.y()), image);
    painter->restore();
    return drawn;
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

PatternBaseGraphicsObject::~PatternBaseGraphicsObject()
{
    // Images are kept by the item's address: a later item there starts with none.
    frameCache().remove(quintptr(this));
}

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
        notePreviewTouched();
    }
    updatePosition();
}

void PatternBaseGraphicsObject::setPreview(bool preview)
{
    const bool entering = preview && !m_isPreview;
    m_isPreview = preview;
    if (entering)
        notePreviewTouched();
}

void PatternBaseGraphicsObject::setIsClipActionTgt(bool isTgt)
{
    const bool entering = isTgt && !m_isClipActionTgt;
    m_isClipActionTgt = isTgt;
    if (entering)
        notePreviewTouched();
}

void PatternBaseGraphicsObject::notePreviewTouched()
{
    if (TrackGraphicsScene *s = scene())
        s->notePreviewTouched(this);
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
    if (tempoManager()->pos2Time(viewPos(false) + viewDur(false)) > TrackUtils::kMaxProjectSeconds)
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
    return itemPaths(paintWidth(), headerHeight()).body;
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
    const double w = paintWidth();
    const double h = headerHeight();
    const QPainterPath &body = itemPaths(w, h).body;
    const QRectF selection = selectionRect();
    // A whole item selected (every item of a drag) selects its body as it is: two path
    // intersections per selected item and frame were much of a drag frame.
    if (coversBody(selection, w, h))
        return body;
    QPainterPath rect;
    rect.addRect(selection);
    return rect.intersected(body);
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
    const ItemPaths &paths = itemPaths(w, h);
    const QPainterPath &outline = paths.base;
    const QPainterPath &body = paths.body;

    const QColor fill
        = MathUtils::LineLerp(kTimelineBackground, contentBackgroundColor().value_or(base), 0.8f);
    const double opacity = painterBaseOpacity();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setOpacity(opacity);

    const Frame frame {
        &outline, outlinePen, headerLine, headerRect(), bodyRect(), enabled, base, fill};
    // A white outline over part of a disabled item is drawn in place, between its layers.
    const QRectF whiteOutline = selected && !enabled ? selectionRect() : QRectF();
    const bool selectionBackground = selected && shouldDrawSelectionBackground();
    // A wholly selected body's white goes into the kept frame with the layers under it.
    const bool wholeBodySelected = selectionBackground && coversBody(selectionRect(), w, h);
    // The grid goes with the kept frame unless a part selection's white lies between them.
    const bool grid = enabled && m_state;
    TickCellLines lines;
    if (grid)
        lines = m_state->tickCellLines(
            painter, bodyRect(), [this](double x) { return getTickForPaintX(x); },
            [this](double tick) { return getPaintXForTick(tick); },
            [this](double tick) { return localTickToGlobal(tick, true); },
            [this](double tick) { return globalTickToLocal(tick, true); }, fill, sub, true,
            kGridEdgeBand);
    const bool gridKept = grid && (!selectionBackground || wholeBodySelected);

    QRectF nameArea = viewNameRect();
    const QString text = getViewName(int(nameArea.width()));
    // Past the name's ink the rectangle draws nothing: a name that fits looks the same in
    // any wider one, so that an item moving out of sight keeps its look.
    nameArea.setWidth(std::min(nameArea.width(), nameInkWidth(text)));
    const QColor nameColor = enabled ? kNameColor : kDisabledColor;
    // A direct paint with a default option exposes nothing; it means the whole item.
    const QRectF exposed
        = option && !option->exposedRect.isNull() ? option->exposedRect : boundingRect();
    const bool contentExposed = exposed.intersects(clientAreaRect());
    QStyleOptionGraphicsItem bodyOption;
    if (option)
        bodyOption = *option;
    bodyOption.exposedRect = exposed.translated(0.0, -(h + kItemTop));
    const QRectF clientRect(0.0, 0.0, w, kItemHeight - h);
    const QPointF clientOffset(0.0, h + kItemTop);
    const auto paintContent = [&](QPainter *target) {
        target->save();
        if (clipsContentToRoundedBody())
            target->setClipPath(body);
        else
            target->setClipRect(bodyRect());
        target->translate(clientOffset);
        paintClientPatternArea(clientRect, target, &bodyOption, widget, clientOffset);
        target->restore();
    };

    // The name and content join the kept frame when nothing lies between them and it: no
    // selection drawn in place, and no white name over a disabled item.
    const Keepable keep
        = selected && !enabled ? Keepable::Nothing : keepable(painter, boundingRect());
    FrameTop top;
    if (keep == Keepable::FrameAndTop && (!selectionBackground || wholeBodySelected)) {
        top.look.name = true;
        top.look.text = text;
        top.look.nameColor = nameColor.rgba();
        top.look.nameRect = nameArea;
        top.font = &nameFont();
        if (contentExposed) {
            if (std::optional<QByteArray> key = clientLookKey(clientRect, painter)) {
                top.look.content = true;
                top.look.contentKey = std::move(*key);
                top.content = paintContent;
            }
        }
    }
    const CachedDraw cached = keep == Keepable::Nothing
        ? CachedDraw::Nothing
        : drawCachedFrame(painter, quintptr(this), frame, w, h, opacity, boundingRect(), body,
            wholeBodySelected, gridKept ? &lines : nullptr, top, m_isPreview);
    const bool kept = cached != CachedDraw::Nothing;
    // The layers hold the name, the grid and the content go over them in place.
    const bool keptWhole = cached == CachedDraw::Whole;
    if (kept) {
        // The state drawing the layers in place leaves, for what paints over them.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(outlinePen);
    } else {
        drawFrame(painter, frame, selected && !enabled ? &whiteOutline : nullptr);
    }

    if (selectionBackground && !(kept && wholeBodySelected)) {
        painter->save();
        painter->setBrush(Qt::white);
        painter->setPen(Qt::NoPen);
        painter->drawPath(selectionBodyPath());
        painter->restore();
    }

    if (grid && !(keptWhole && gridKept)) {
        painter->save();
        // Lines run from the body's top to its bottom: away from the rounded corners the
        // body's rectangle clips them as its path would.
        painter->setClipRect(bodyRect());
        TimelineState::drawTickCellLines(painter, lines, &body);
        painter->restore();
    }

    if (!(kept && top.look.name)) {
        painter->save();
        painter->setPen(nameColor);
        painter->setFont(nameFont());
        painter->drawText(nameArea, kNameFlags, text);
        if (selected && !enabled) {
            painter->setClipRect(selectionRect());
            painter->setPen(Qt::white);
            painter->drawText(nameArea, kNameFlags, text);
        }
        painter->restore();
    }

    if (contentExposed && !(keptWhole && top.look.content))
        paintContent(painter);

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
    if (maxWidth == m_elidedWidth && text == m_elidedFrom)
        return m_elidedName;
    const QFontMetrics &metrics = nameFontMetrics();
    m_elidedName = metrics.elidedText(text, Qt::ElideMiddle,
        std::min(30 * metrics.horizontalAdvance(QLatin1Char('a')), maxWidth));
    m_elidedFrom = text;
    m_elidedWidth = maxWidth;
    return m_elidedName;
}

double PatternBaseGraphicsObject::nameInkWidth(const QString &text) const
{
    if (text != m_inkFrom) {
        const QFontMetrics &metrics = nameFontMetrics();
        // Antialiasing may reach a pixel past the ink.
        m_inkWidth = std::max<double>(
                         metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1)
            + 2.0;
        m_inkFrom = text;
    }
    return m_inkWidth;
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
