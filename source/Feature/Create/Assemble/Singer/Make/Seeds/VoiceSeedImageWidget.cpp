/*
 * Composes the picture once in device pixels and keeps it in m_cache, with m_cacheRatio as the key
 * that tells whether it is current. Setting an image clears the key and renders at once; a paint
 * renders again only if the screen's ratio has changed. Only the ratio is compared, so the widget
 * must have its final size before an image is set.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedImageWidget.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "Base/Core/QImage/QImageHelper.h"
#include "Base/Utils/Paint/PaintUtils.h"

namespace {
const QColor kRowColour(0x29, 0x2C, 0x32);
const QColor kBorderColour(0x34, 0x37, 0x40);
// Where the darkening starts, in logical pixels.
constexpr double kGradientStart = 21;
constexpr double kCornerRadius = 3;
} // namespace

VoiceSeedImageWidget::VoiceSeedImageWidget(QWidget *parent)
    : QWidget(parent)
{ }

void VoiceSeedImageWidget::setSeedImg(const QImage &image)
{
    m_seedImg = image;
    // Without this reset generateCache would see an unchanged ratio and keep the old picture.
    m_cacheRatio = 0;
    generateCache(devicePixelRatioF());
    update();
}

void VoiceSeedImageWidget::generateCache(double ratio)
{
    if (ratio == m_cacheRatio)
        return;
    m_cacheRatio = ratio;
    // Device pixels: a 52 px wide widget at ratio 1.5 gives 78.
    const QSize size(int(std::round(width() * ratio)), int(std::round(height() * ratio)));
    m_cache = QImage(size, QImage::Format_ARGB32);
    m_cache.fill(Qt::transparent);
    if (size.isEmpty())
        return;

    QPainter painter(&m_cache);
    painter.drawImage(0, 0, QImageHelper::scaleAndClip(m_seedImg, size, Qt::AlignCenter));

    QColor clear = kRowColour;
    clear.setAlpha(0);
    QColor dark = kRowColour;
    dark.setAlpha(127);
    // Left of the start the gradient stays clear; at ratio 1.5 it runs from 31.5 to the right
    // edge.
    QLinearGradient gradient(kGradientStart * ratio, 0, size.width(), 0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, dark);
    painter.setPen(Qt::NoPen);
    painter.fillRect(m_cache.rect(), gradient);

    // Rounded up so that the line covers whole device pixels: 2 at ratio 1.5.
    const int border = int(std::ceil(ratio));
    painter.fillRect(QRect(size.width() - border, 0, border, size.height()), kBorderColour);
    painter.end();

    // Masking comes last so that it also cuts the gradient at the corners.
    const double radius = kCornerRadius * ratio;
    PaintUtils::generateRoundMaskCache(radius);
    PaintUtils::roundMask(m_cache, radius, PaintUtils::TopLeft | PaintUtils::BottomLeft);
}

void VoiceSeedImageWidget::paintEvent(QPaintEvent *)
{
    const double ratio = devicePixelRatioF();
    generateCache(ratio);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The source size is rounded as in generateCache, so the whole cache is mapped onto the
    // logical rect.
    painter.drawImage(rect(), m_cache,
        QRect(0, 0, int(std::round(width() * ratio)), int(std::round(height() * ratio))));
}
