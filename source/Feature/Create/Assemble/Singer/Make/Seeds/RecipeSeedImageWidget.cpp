/*
 * Renders the picture with its shade, bottom border and rounded corners into m_cache, in device
 * pixels, so that painting is a single drawImage. Both setSeedImg and paintEvent go through
 * generateCache, which works only when the ratio differs from m_cacheRatio.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedImageWidget.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "Base/Core/QImage/QImageHelper.h"
#include "Base/Utils/Paint/PaintUtils.h"

namespace {

const QColor kCardColor(0x29, 0x2C, 0x32);
const QColor kBorderColor(0x34, 0x37, 0x40);

} // namespace

RecipeSeedImageWidget::RecipeSeedImageWidget(QWidget *parent)
    : QWidget(parent)
{ }

RecipeSeedImageWidget::~RecipeSeedImageWidget() = default;

void RecipeSeedImageWidget::setSeedImg(const QImage &image)
{
    m_image = image;
    // No real ratio is 0, so this forces a new rendering even at an unchanged ratio.
    m_cacheRatio = 0;
    generateCache(devicePixelRatioF());
    update();
}

void RecipeSeedImageWidget::generateCache(double devicePixelRatio)
{
    if (devicePixelRatio == m_cacheRatio)
        return;
    m_cacheRatio = devicePixelRatio;
    const double r = devicePixelRatio;
    // A widget of 100 by 80 at ratio 1.5 gets a cache of 150 by 120.
    const QSize size(qRound(width() * r), qRound(height() * r));
    m_cache = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_cache.fill(Qt::transparent);
    if (size.isEmpty())
        return;

    QPainter painter(&m_cache);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull())
        painter.drawImage(QPoint(0, 0), QImageHelper::scaleAndClip(m_image, size, Qt::AlignCenter));
    // Above 27 logical pixels the gradient stays fully clear, so the shade begins only there.
    QLinearGradient shade(0, 27 * r, 0, size.height());
    QColor clear = kCardColor;
    clear.setAlpha(0);
    QColor dark = kCardColor;
    dark.setAlpha(0x7F);
    shade.setColorAt(0, clear);
    shade.setColorAt(1, dark);
    painter.fillRect(QRect(QPoint(0, 0), size), shade);
    // Rounded up to whole rows: one at ratio 1, two at 1.25.
    const int bottomRows = int(std::ceil(r));
    painter.fillRect(QRect(0, size.height() - bottomRows, size.width(), bottomRows), kBorderColor);
    // The painter has to let go of m_cache before the mask is applied to it.
    painter.end();

    PaintUtils::generateRoundMaskCache(3 * r);
    PaintUtils::roundMask(m_cache, 3 * r, PaintUtils::TopLeft | PaintUtils::TopRight);
}

void RecipeSeedImageWidget::paintEvent(QPaintEvent *)
{
    generateCache(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.drawImage(QRectF(rect()), m_cache);
}
