/*
 * Shows an avatar picture that a provider function renders in device pixels, and lets the user
 * pick another from a popup. A left release opens the popup, a pick comes back as an index, and
 * the popup's destruction closes the cycle. The menuShow signal marks both ends of that cycle and
 * drives the hover and menu flags that paintEvent reads. The provider is kept, so the picture can
 * be rendered again when the pixel ratio changes.
 */
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/MSThumbnailWidget.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Make/Thumbnail/Menu/MSThumbnailMenu.h"

namespace {

constexpr int kMenuWidth = 274;
constexpr int kMenuHeight = 323;
constexpr int kIconSide = 20;
constexpr double kRectRadius = 4.0;

const QColor kBorderColour(0x34, 0x37, 0x40);
const QColor kEmptyColour(0x20, 0x22, 0x26);
const QColor kOverlayColour(0, 0, 0, 128);

} // namespace

MSThumbnailWidget::MSThumbnailWidget(QWidget *parent)
    : QWidget(parent)
    , m_selectIcon(new QSvgRenderer(
          QStringLiteral(":/res/Feature/Create/Assemble/TrackConfig/select_avatar.svg"), this))
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &MSThumbnailWidget::menuShow, this, &MSThumbnailWidget::handleMenuShow);
}

MSThumbnailWidget::~MSThumbnailWidget()
{
    // A popup has no parent; it must not outlive the avatar it picks for.
    if (m_menu) {
        // Deleting the popup emits destroyed, whose handler would emit menuShow from this
        // half-destroyed widget. The connections therefore have to go first.
        m_menu->disconnect(this);
        delete m_menu.data();
    }
}

void MSThumbnailWidget::loadAvatar(const AvatarProvider &provider)
{
    m_provider = provider;
    renderAvatar();
    update();
}

void MSThumbnailWidget::updateAvatar()
{
    // No repaint is requested here, because paintEvent itself calls this and would otherwise
    // schedule another paint. Callers outside painting need their own update().
    renderAvatar();
}

void MSThumbnailWidget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void MSThumbnailWidget::setRectangle(bool rectangle)
{
    if (rectangle == m_rectangle)
        return;
    m_rectangle = rectangle;
    update();
}

void MSThumbnailWidget::setNeedLoadAvatar(bool needLoad)
{
    m_needLoadAvatar = needLoad;
}

void MSThumbnailWidget::setAvatarAcceptDrops(bool accept)
{
    setAcceptDrops(accept);
}

void MSThumbnailWidget::setSingerDragForAvatar(bool dragging)
{
    m_singerDrag = dragging;
    update();
}

void MSThumbnailWidget::showAvatarMenu(const QPoint &pos)
{
    auto *menu = new MSThumbnailMenu(nullptr);
    // The popup deletes itself on close. The QPointer then becomes null, which is how the hover
    // handlers and the destructor learn that no popup is left.
    m_menu = menu;
    connect(menu, &QObject::destroyed, this, [this] { emit menuShow(false); });
    // The new picture is loaded before the pick is announced, so listeners already find it in
    // avatarImage() unless loading was left to the host. Closing comes last and only schedules the
    // deletion, so the popup is still alive while its own signal is being delivered.
    connect(menu, &MSThumbnailMenu::avatarSelected, this, [this, menu](int index) {
        if (m_needLoadAvatar)
            loadAvatar([index](const QSize &size) { return MixSinger::getHead(index, size); });
        emit avatarSelected(index);
        menu->close();
    });
    emit menuShow(true);
    menu->setFixedSize(kMenuWidth, kMenuHeight);
    menu->move(mapToGlobal(pos));
    menu->show();
    menu->raise();
}

MSThumbnailMenu *MSThumbnailWidget::openMenu() const
{
    return m_menu.data();
}

void MSThumbnailWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget the mouse grabber, so the matching release arrives
    // here and not at the parent.
    event->accept();
}

void MSThumbnailWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_enabled)
        showAvatarMenu(event->position().toPoint());
}

void MSThumbnailWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // While a popup exists, the hover flag belongs to handleMenuShow. Enter and leave events must
    // not change it, or the overlay would vanish as soon as the pointer moved into the popup.
    if (!m_enabled || m_menu)
        return;
    m_hover = true;
    update();
}

void MSThumbnailWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_enabled || m_menu)
        return;
    m_hover = false;
    update();
}

void MSThumbnailWidget::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const QRectF roundRect(1, 1, w - 2, h - 2);
    const QRect outerEllipse(QPoint(1, 1), QPoint(w - 2, h - 2));

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    if (!m_avatar.isNull()) {
        // A move to a screen with another scale shows up here first, so the picture is rendered
        // again before m_ratio is used below. The null check above also keeps the initial ratio of
        // 0 out of the division.
        if (!qFuzzyCompare(devicePixelRatioF(), m_ratio))
            updateAvatar();
        // The picture is made in device pixels; the brush maps it back onto logical ones.
        QBrush brush(m_avatar);
        brush.setTransform(QTransform::fromScale(1.0 / m_ratio, 1.0 / m_ratio));
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        if (m_rectangle)
            painter.drawRoundedRect(roundRect, kRectRadius, kRectRadius);
        else
            painter.drawEllipse(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)));
    }

    painter.setPen(QPen(kBorderColour, 1));
    painter.setBrush(m_avatar.isNull() ? QBrush(kEmptyColour) : QBrush(Qt::transparent));
    if (m_rectangle)
        painter.drawRoundedRect(roundRect, kRectRadius, kRectRadius);
    else
        painter.drawEllipse(outerEllipse);

    if (m_singerDrag) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kOverlayColour);
        painter.drawEllipse(outerEllipse);

        const QString text = tr("替换\n歌手");
        QFont font = this->font();
        const QRect box = QFontMetrics(font).boundingRect(rect(), Qt::AlignCenter, text);
        const double widgetDiagonal = QLineF(0, 0, w - 1, h - 1).length();
        const double textDiagonal = QLineF(box.topLeft(), box.bottomRight()).length();
        // The factor makes the text's diagonal 0.9 / sqrt(2) of the widget's, which for a square
        // widget is about 0.9 of its side, so the text fits inside the circle. With diagonals of
        // 141 and 50 the font grows by about 1.8 and the text's diagonal becomes 90 in a widget
        // 101 wide. A font sized in pixels reports a point size of -1 and is left as it is.
        if (textDiagonal > 0 && font.pointSizeF() > 0)
            font.setPointSizeF(
                font.pointSizeF() * (widgetDiagonal / textDiagonal) / std::sqrt(2.0) * 0.9);
        painter.setOpacity(0.8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text);
        // The replace overlay takes precedence: the select icon below is not drawn during a singer
        // drag.
        return;
    }

    if (m_hover && m_enabled) {
        if (m_menuOpen && !m_rectangle) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kOverlayColour);
            painter.drawEllipse(outerEllipse);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        const QPoint topLeft = m_rectangle ? QPoint(w - 24, h - 24)
                                           : QPoint((w - kIconSide) / 2, (h - kIconSide) / 2);
        m_selectIcon->render(&painter, QRectF(topLeft, QSizeF(kIconSide, kIconSide)));
    }
}

void MSThumbnailWidget::renderAvatar()
{
    if (!m_provider)
        return;
    const double ratio = devicePixelRatioF();
    // A 35-pixel side at ratio 1.5 asks for 53 device pixels, as 52.5 rounds up. The size is read
    // at this moment, so the widget should have its final size before a load.
    const QSize size(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    m_avatar = m_provider(size);
    m_avatar.setDevicePixelRatio(ratio);
    m_ratio = ratio;
}

void MSThumbnailWidget::handleMenuShow(bool open)
{
    m_hover = open;
    m_menuOpen = open;
    update();
}
