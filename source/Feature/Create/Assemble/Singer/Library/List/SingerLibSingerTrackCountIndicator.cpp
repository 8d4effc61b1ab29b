/*
 * Paints a row of small figures between two hairlines, the leading ones in the accent colour for
 * the sing tracks in use. Project loads and track additions or removals lead to syncCount(), which
 * reads the count anew from the live project and hands it to setUsedCount() for a repaint. The two
 * cell pictures are drawn ahead of painting by syncAssetIfNeeded(), so paintEvent() just places
 * ready pixmaps.
 */
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibSingerTrackCountIndicator.h"

#include <QPainter>

#include <cmath>

#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Project/Project.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

constexpr int kCellWidth = 4;
constexpr int kCellHeight = 8;
constexpr int kCellPitch = 8;
// 19 pitches of 8 plus the last cell's offset of 3 give 155. It must change together with
// kCellCount, kCellPitch or kCellWidth, or the row is no longer centred.
constexpr int kRowSpan = 155; // from the first cell's left to the last cell's right pixel
const QColor kUsedColour(144, 135, 246);
const QColor kLineColour(52, 55, 64); // also the free cell's colour

// A small figure: a 2 x 2 head over a 4 x 3 body, on transparent ground.
QPixmap cellPicture(const QColor &colour, double dpr)
{
    // The pixmap is sized in device pixels, 6 x 12 at a ratio of 1.5. With the ratio set before
    // the painter opens, the rectangles below stay in logical units.
    QPixmap pixmap(int(std::lround(kCellWidth * dpr)), int(std::lround(kCellHeight * dpr)));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRectF(1, 1, 2, 2));
    painter.drawRect(QRectF(0, 4, 4, 3));
    return pixmap;
}

} // namespace

SingerLibSingerTrackCountIndicator::SingerLibSingerTrackCountIndicator(QWidget *parent)
    : QWidget(parent)
{
    if (RIRProjectIO *io = RIRProjectIO::instance())
        connect(
            io, &RIRProjectIO::projectLoaded, this, &SingerLibSingerTrackCountIndicator::syncCount);
    if (CreateManager *create = CreateManager::instance()) {
        // TrackViewState is looked up inside the callback, once the main studio widget exists, and
        // its signals stay unconnected if there is none then.
        create->runAfterMainStudioWidgetConstructed(this, [this] {
            if (TrackViewState *state = TrackViewState::aliveObjectIfAny()) {
                connect(state, &TrackViewState::trackAdded, this,
                    &SingerLibSingerTrackCountIndicator::syncCount);
                connect(state, &TrackViewState::trackRemoved, this,
                    &SingerLibSingerTrackCountIndicator::syncCount);
            }
        });
    }
    if (WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(this))
        connect(detector, &WidgetDprChangeDetector::devicePixelRatioChanged, this,
            &SingerLibSingerTrackCountIndicator::syncAssetIfNeeded);
    syncAssetIfNeeded();
}

QSize SingerLibSingerTrackCountIndicator::sizeHint() const
{
    return QSize(214, 24);
}

QSize SingerLibSingerTrackCountIndicator::minimumSizeHint() const
{
    return QSize(214, 24);
}

void SingerLibSingerTrackCountIndicator::syncCount()
{
    // Without a live project the row shows no used cell.
    Project *project = Project::instance();
    setUsedCount(project ? project->getSingTrackCount() : 0);
}

void SingerLibSingerTrackCountIndicator::setUsedCount(int count)
{
    // The count is stored unclamped: paintEvent() compares it with each index, so 25 simply
    // colours all 20 cells.
    m_usedCount = count;
    update();
}

void SingerLibSingerTrackCountIndicator::syncAssetIfNeeded()
{
    const double dpr = devicePixelRatioF();
    if (!m_usedCell.isNull() && !m_freeCell.isNull() && m_usedCell.devicePixelRatio() == dpr
        && m_freeCell.devicePixelRatio() == dpr)
        return;
    m_usedCell = cellPicture(kUsedColour, dpr);
    m_freeCell = cellPicture(kLineColour, dpr);
    update();
}

// At the hinted 214 x 24 this gives (29, 8), leaving 29 pixels free on both sides; at a width of
// 100 x becomes -28.
QPoint SingerLibSingerTrackCountIndicator::firstCellOrigin() const
{
    // Integer division truncating toward zero, as the row is centred.
    return QPoint(((width() - 1) - kRowSpan) / 2, ((height() - 1) - (kCellHeight - 1)) / 2);
}

void SingerLibSingerTrackCountIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint origin = firstCellOrigin();
    for (int i = 0; i < kCellCount; ++i) {
        painter.drawPixmap(QRect(origin.x() + kCellPitch * i, origin.y(), kCellWidth, kCellHeight),
            i < m_usedCount ? m_usedCell : m_freeCell);
    }
    // Antialiasing goes off again so that the one-pixel border lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kLineColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void SingerLibSingerTrackCountIndicator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncAssetIfNeeded();
}
