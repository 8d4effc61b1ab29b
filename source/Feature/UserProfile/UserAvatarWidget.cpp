#include "Feature/UserProfile/UserAvatarWidget.h"

#include <QPainter>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"

namespace {

constexpr int kDiscSide = 196;
constexpr int kAvatarSide = 188;

} // namespace

UserAvatarWidget::UserAvatarWidget(QWidget *parent)
    : QWidget(parent)
{ }

void UserAvatarWidget::updateImg(const QString &path)
{
    QOV_LOG_DEBUG << "image = " << path;
    m_imagePath = path;
    loadPixmap();
    update();
}

void UserAvatarWidget::loadPixmap()
{
    // Also on a first paint before any updateImg.
    if (m_imagePath.isEmpty())
        m_imagePath = kDefaultAvatar;
    m_pixmap = QPixmapHelper::pixmapToSquare(m_imagePath);
    m_pixmapRatio = devicePixelRatioF();
}

void UserAvatarWidget::setHasMask(bool hasMask)
{
    m_hasMask = hasMask;
    repaint();
    Q_EMIT hasMaskChanged();
}

void UserAvatarWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(0, 0, kDiscSide, kDiscSide));

    const double ratio = devicePixelRatioF();
    // Reloading here, not through updateImg, so a paint does not schedule another one.
    if (ratio != m_pixmapRatio)
        loadPixmap();

    const int side = static_cast<int>(kAvatarSide * ratio);
    if (!m_pixmap.isNull()) {
        QPixmap scaled = m_pixmap.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled.setDevicePixelRatio(ratio);
        const QPixmap round = QPixmapHelper::getRoundRectPixmap(
            scaled, QSize(kAvatarSide, kAvatarSide), kAvatarSide / 2);
        painter.drawPixmap(QRect(4, 4, width() - 8, height() - 8), round);
    }
    if (m_hasMask) {
        QPixmap mask(kMaskImage);
        mask = mask.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawPixmap(QRect(2, 0, width() - 4, height() - 4), mask);
    }
}
