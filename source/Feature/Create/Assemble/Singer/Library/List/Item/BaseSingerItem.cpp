/*
 * Draws a singer's card and turns mouse input on it into a drag, a new track or a hover panel.
 * Painting goes through two layers: paintEvent shows the cached face, which paintCard composes
 * from the background, the cached head picture, the badge and the outline, while the labels are
 * child widgets painting above it. A press records a position, a move far enough from it starts
 * the drag, and a release or double click forgets it. Subclasses supply the singer, and those with
 * a head picture call setUpCard once it is set.
 */
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerIdMimeData.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListSearchFilter.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerMaqueeLabel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Platform/FramelessHelper/WindowComposition.h"

namespace {

constexpr int kHeadSize = 74;
constexpr int kPanelGap = 14;
const QColor kBackColor(32, 34, 38);
const QColor kFrameColor(52, 55, 64);
const QColor kHeadLineColor(41, 44, 50);

// A local static, so it exists from the first use on. One executor serves the items of the whole
// process; while it is empty, startDragSinger calls QDrag::exec.
std::function<Qt::DropAction(QDrag *)> &dragExecutor()
{
    static std::function<Qt::DropAction(QDrag *)> s_executor;
    return s_executor;
}

// The card's outline: square on the left, where the item meets the list's edge.
QPainterPath cardPath(const QRectF &rect)
{
    return QPainterPathHelper::painterPathOfRoundedRect(rect, 0, 3.5, 3.5, 0);
}

QFont applicationFont(int pixelSize, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

BaseSingerItem::HeadCache::HeadCache(BaseSingerItem *item)
    : qov::QPixmapCache(item)
    , m_item(item)
{ }

// Works in physical pixels and tags the result with the ratio at the end: at ratio 1.5 the side is
// 74 * 1.5 = 111 pixels and the shade runs over 45 of them. Without a singer the picture holds
// just the shade and the edge line.
QPixmap BaseSingerItem::HeadCache::generateCache(double devicePixelRatio) const
{
    const int side = int(std::lround(kHeadSize * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is masked and converted.
        QPainter painter(&image);
        if (const std::shared_ptr<Singer> singer = m_item->singer())
            painter.drawImage(QRect(0, 0, side, side), singer->head(QSize(side, side)));
        // The left edge darkens into the card.
        QLinearGradient shade(0, 0, 30 * devicePixelRatio, 0);
        shade.setColorAt(0, QColor(52, 55, 64, 127));
        shade.setColorAt(1, QColor(52, 55, 64, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRect(image.rect());
        // The line is one logical pixel wide, rounded up so that it never vanishes: one pixel at
        // ratio 1, two at 1.25.
        painter.fillRect(QRect(0, 0, int(std::ceil(devicePixelRatio)), side), kHeadLineColor);
    }
    // The radius is in physical pixels like the image, so 7.5 at ratio 1.5. Only the right corners
    // are masked, as the left edge lies inside the card.
    const double radius = 5 * devicePixelRatio;
    PaintUtils::generateRoundMaskCache(radius);
    PaintUtils::roundMask(image, radius, PaintUtils::TopRight | PaintUtils::BottomRight);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

BaseSingerItem::DragCursorCache::DragCursorCache(BaseSingerItem *item)
    : qov::QPixmapCache(item)
    , m_item(item)
{ }

QPixmap BaseSingerItem::DragCursorCache::generateCache(double devicePixelRatio) const
{
    const std::shared_ptr<Singer> singer = m_item->singer();
    // The null pixmap tells startDragSinger to set no cursor of its own for the move.
    if (!singer)
        return QPixmap();
    return PaintUtils::generateSingerItemCursor(singer->head(), singer->name(), devicePixelRatio);
}

BaseSingerItem::CardCache::CardCache(BaseSingerItem *item)
    : qov::QPixmapCache(item)
    , m_item(item)
{ }

QPixmap BaseSingerItem::CardCache::generateCache(double devicePixelRatio) const
{
    // Noted before the early return below, so that an empty size counts as drawn too and
    // paintEvent doesn't mark the cache dirty for it again.
    m_drawnSize = m_item->size();
    QPixmap pixmap(int(std::lround(m_item->width() * devicePixelRatio)),
        int(std::lround(m_item->height() * devicePixelRatio)));
    // A width or height of zero gives a null pixmap, on which a painter can't begin.
    if (pixmap.isNull())
        return pixmap;
    // Set before the painter opens, so that paintCard can draw in the item's logical coordinates
    // whatever the ratio.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    m_item->paintCard(painter);
    return pixmap;
}

// singer() is pure virtual and can't be called from here, so the labels get fonts and colours but
// no text. The head cache stays null until a subclass calls setUpCard.
BaseSingerItem::BaseSingerItem(QWidget *parent)
    : QWidget(parent)
    , m_dragCursorCache(std::make_unique<DragCursorCache>(this))
    , m_cardCache(std::make_unique<CardCache>(this))
    , m_nameLabel(new SingerMaqueeLabel(this))
    , m_secondLabel(new SingerMaqueeLabel(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(kWidth, kHeight);
    m_nameLabel->setFont(applicationFont(13, 700));
    m_nameLabel->setColor(Qt::white);
    m_secondLabel->setFont(applicationFont(11, 400));
    m_secondLabel->setColor(QColor(255, 255, 255, 127));
}

BaseSingerItem::~BaseSingerItem() = default;

const QString &BaseSingerItem::searchText() const
{
    // The optional tells "not made yet" from "made but empty": without a singer an empty text is
    // stored and kept, so the first call must wait until the subclass has set its singer.
    if (!m_searchText) {
        const std::shared_ptr<Singer> item = singer();
        m_searchText = item ? SingerLibListSearchFilter::searchText(*item) : QString();
    }
    return *m_searchText;
}

QSize BaseSingerItem::sizeHint() const
{
    return QSize(kWidth, kHeight);
}

QSize BaseSingerItem::minimumSizeHint() const
{
    return QSize(kWidth, kHeight);
}

// The labels "Pop" and "Lyrical" give "#Pop #Lyrical"; no singer or no labels give an empty
// string.
QString BaseSingerItem::styleLabelString() const
{
    const std::shared_ptr<Singer> s = singer();
    if (!s)
        return QString();
    QStringList parts;
    for (const QString &label : s->labels())
        parts.append(QLatin1Char('#') + label);
    return parts.join(QLatin1Char(' '));
}

void BaseSingerItem::drawBack(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBackColor);
    painter.drawPath(cardPath(QRectF(0.5, 0.5, width() - 1, height() - 1)));
    painter.restore();
}

void BaseSingerItem::drawFrame(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen centred on half coordinates fills whole pixels: on a card 200 wide the right
    // edge at 199.5 covers exactly the last column, from 199 to 200.
    painter.setPen(QPen(kFrameColor, 1));
    painter.setBrush(Qt::NoBrush);
    // The left edge falls outside the item: the outline shows on three sides.
    painter.drawPath(cardPath(QRectF(-0.5, 0.5, width(), height() - 1)));
    painter.restore();
}

void BaseSingerItem::drawLanguage(QPainter &painter) const
{
    const std::shared_ptr<Singer> s = singer();
    if (!s)
        return;
    const QString text = getLanguageIndicatorStr(s->language());
    const QFont &font = languageFont();
    const int textWidth = QFontMetrics(font).boundingRect(text).width();
    const int w = width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 153));
    // The plate is one pixel wider than the text on both sides. For a text 20 wide on a card 200
    // wide, the text spans 177 to 197 and the plate 176 to 198.
    painter.drawRoundedRect(QRectF(w - 3 - textWidth - 1, 2, textWidth + 2, 13), 2, 2);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 204));
    painter.drawText(QRectF(w - 3 - textWidth, 3, textWidth, 11), Qt::AlignCenter, text);
    painter.restore();
}

const QFont &BaseSingerItem::languageFont() const
{
    // Built at the first call, so a later change of the application font doesn't reach the badge.
    static const QFont s_font = [] {
        QFont font = QApplication::font();
        font.setPixelSize(9);
        return font;
    }();
    return s_font;
}

void BaseSingerItem::createTrackWithThisSinger()
{
    const std::shared_ptr<Singer> s = singer();
    const SingerIndex index = s ? s->index() : SingerIndex(QString(), -1);
    // Looked up anew for each request, since there may be no live state; the request is then
    // logged and dropped.
    TrackViewState *state = TrackViewState::aliveObjectIfAny();
    if (!state) {
        QOV_LOG_WARN << "no arrangement to add a sing track to.";
        return;
    }
    emit state->createSingTrackAsked(index);
}

// Blocks until the drag has ended. The drag image is made invisible and the cursors set below show
// the state instead: the singer's over a target that takes the move, the forbidden one elsewhere.
void BaseSingerItem::startDragSinger(const QPoint &hotSpot)
{
    hideDetailPanel();
    const std::shared_ptr<Singer> s = singer();
    const SingerIndex index = s ? s->index() : SingerIndex(QString(), -1);

    auto *drag = new QDrag(this);
    drag->setMimeData(SingerIdMimeData::createMimeData(index));
    FramelessHelper::WindowComposition::setInvisibleDragImage(drag, size(), 1.0, hotSpot);
    if (const QPixmap *cursor = m_dragCursorCache->get(); cursor && !cursor->isNull())
        drag->setDragCursor(*cursor, Qt::MoveAction);
    const QCursor forbidden
        = CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Forbidden, this);
    drag->setDragCursor(
        QPixmapHelper::croppedPixmap(forbidden.pixmap(), QPointF(forbidden.hotSpot())),
        Qt::IgnoreAction);

    // Cleared before the drag so that a true value afterwards can only come from a target met
    // during this one.
    m_showSingTrackLimitToast = false;
    // A drop may rebuild the list, and with it delete this item, before exec returns.
    QPointer<BaseSingerItem> self(this);
    // The drag is a child of the item and dies with it, so this pointer must be checked separately
    // before the drag is touched again.
    QPointer<QDrag> guard(drag);
    if (dragExecutor())
        dragExecutor()(drag);
    else
        drag->exec(Qt::MoveAction);
    if (guard)
        guard->deleteLater();
    // Members are read from here on, so a deleted item has to leave now.
    if (!self)
        return;
    if (m_showSingTrackLimitToast) {
        m_showSingTrackLimitToast = false;
        QOVRouterToast::show(
            QCoreApplication::translate("TrackUtils", "歌手轨道数量已经到达上限。"),
            QOVRouterToast::Normal, 3.0, nullptr);
    }
}

void BaseSingerItem::showDetailPanel()
{
    // Made on the first hover and reused afterwards, with the singer the item had at that moment.
    if (!m_detailPanel)
        m_detailPanel = new SingerDetailPanel(singer(), this);
    // Mouse moves over the card call this again and again; a panel already shown keeps its place.
    if (m_detailPanel->isVisible())
        return;
    QPoint pos = mapToGlobal(QPoint(width() + kPanelGap, 0));
    // screenAt returns null for a point on no screen, as when the card touches the right edge of
    // the last one; the position then stays uncorrected.
    if (const QScreen *screen = QGuiApplication::screenAt(pos)) {
        const QRect geometry = screen->geometry();
        // Computed from y and height because QRect::bottom() is one less. With the edge at 1080, a
        // panel 300 high beside a card at 900 would end at 1200, so it moves up to 780.
        const int bottomEdge = geometry.y() + geometry.height();
        if (pos.y() + m_detailPanel->height() > bottomEdge)
            pos.setY(bottomEdge - m_detailPanel->height());
    }
    m_detailPanel->move(pos);
    m_detailPanel->show();
    m_detailPanel->update();
    m_detailPanel->adjustSize();
}

void BaseSingerItem::hideDetailPanel()
{
    if (m_detailPanel && m_detailPanel->isVisible())
        m_detailPanel->hide();
}

void BaseSingerItem::updateHead()
{
    if (!m_headCache)
        return;
    m_headCache->setDirty();
    // The face contains a copy of the head picture, so renewing the head cache alone would leave
    // the old picture on screen.
    m_cardCache->setDirty();
    update();
}

void BaseSingerItem::setDragExecutorForTest(std::function<Qt::DropAction(QDrag *)> executor)
{
    dragExecutor() = std::move(executor);
}

void BaseSingerItem::setUpCard()
{
    // This cache also marks the item as having a head picture: paintCard and updateHead skip that
    // part while it is null.
    m_headCache = std::make_unique<HeadCache>(this);
    m_hoverShowsDetailPanel = true;
    // Moves without a pressed button must reach the item for the panel to follow.
    setMouseTracking(true);
    if (const std::shared_ptr<Singer> s = singer()) {
        m_nameLabel->setText(s->name());
        m_secondLabel->setText(styleLabelString());
    }
}

void BaseSingerItem::placeLabels(int rightInset)
{
    // As tall as their fonts' lines, or the descenders (of "Pop", "Lyrical") are cut.
    const int nameHeight = std::max(16, QFontMetrics(m_nameLabel->font()).height());
    // With the inset of 82 that resizeEvent passes, a card 200 wide gives labels 108 wide: they
    // end at 118, 8 pixels before the head picture at 126.
    m_nameLabel->setGeometry(10, 10, width() - 10 - rightInset, nameHeight);
    m_secondLabel->setGeometry(10, 30, width() - 10 - rightInset,
        std::max(13, QFontMetrics(m_secondLabel->font()).height()));
}

void BaseSingerItem::paintCard(QPainter &painter) const
{
    // The order is the stacking: the head covers the background, the badge lies on the head, and
    // the outline comes last so that nothing hides it.
    drawBack(painter);
    if (m_headCache) {
        if (const QPixmap *head = m_headCache->get(); head && !head->isNull())
            painter.drawPixmap(
                QRectF(width() - kHeadSize, 0, kHeadSize, kHeadSize), *head, QRectF(head->rect()));
    }
    drawLanguage(painter);
    drawFrame(painter);
}

void BaseSingerItem::paintEvent(QPaintEvent *)
{
    // The check must come before get(), or a resized item would be painted with the face of its
    // former size.
    if (m_cardCache->drawnSize() != size())
        m_cardCache->setDirty();
    if (const QPixmap *card = m_cardCache->get(); card && !card->isNull())
        QPainter(this).drawPixmap(0, 0, *card);
}

void BaseSingerItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabels(kHeadSize + 8);
}

void BaseSingerItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void BaseSingerItem::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 4
    // down is enough.
    if (m_pressPos && (event->buttons() & Qt::LeftButton)
        && (pos - *m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Copied and cleared before the drag, because the item may be deleted by the time
        // startDragSinger returns. For the same reason the branch returns at once without touching
        // a member.
        const QPoint hotSpot = *m_pressPos;
        m_pressPos.reset();
        startDragSinger(hotSpot);
        return;
    }
    if (m_hoverShowsDetailPanel) {
        // While a button is held the item keeps receiving moves from outside its bounds, so the
        // position has to be tested.
        if (rect().contains(pos))
            showDetailPanel();
        else
            hideDetailPanel();
    }
    QWidget::mouseMoveEvent(event);
}

void BaseSingerItem::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressPos.reset();
    QWidget::mouseReleaseEvent(event);
}

void BaseSingerItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Forgetting the press keeps a move with the button still held from starting a drag after the
    // track was asked for.
    m_pressPos.reset();
    createTrackWithThisSinger();
    event->accept();
}

void BaseSingerItem::leaveEvent(QEvent *event)
{
    // Moves stop once the pointer has left, so mouseMoveEvent can't be relied on to hide the
    // panel.
    hideDetailPanel();
    QWidget::leaveEvent(event);
}
