/*
 * Repaints the logo whenever the radius or the quality flag really changes. The setters emit, the
 * constructor's connections turn that into update(), and paintEvent() blurs afresh from the
 * untouched source image, so blurs do not add up.
 */
#include "Test/Unit/Units/Drawing/TestBlurImageCanvasWidget.h"

#include <QPainter>

#include "Base/Core/QImage/QImageHelper.h"

TestBlurImageCanvasWidget::TestBlurImageCanvasWidget(QWidget *parent)
    : QWidget(parent)
    , m_image(QStringLiteral(":/res/AppIcon/main_logo_256.png"))
{
    const auto repaint = [this]() { update(); };
    connect(this, &TestBlurImageCanvasWidget::radiusChanged, this, repaint);
    connect(this, &TestBlurImageCanvasWidget::preferQualityChanged, this, repaint);
}

void TestBlurImageCanvasWidget::setRadius(double radius)
{
    // The comparison is relative, so tiny rounding differences cause no repaint.
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
}

void TestBlurImageCanvasWidget::setPreferQuality(bool preferQuality)
{
    if (m_preferQuality == preferQuality)
        return;
    m_preferQuality = preferQuality;
    emit preferQualityChanged();
}

void TestBlurImageCanvasWidget::paintEvent(QPaintEvent *)
{
    // Read at each paint, as the window may have moved to another screen. At ratio 2, 256 pixels
    // cover 128 units.
    m_image.setDevicePixelRatio(devicePixelRatioF());
    const QImage blurred = QImageHelper::blurImage(m_image, m_radius, m_preferQuality);
    const QSizeF size = blurred.deviceIndependentSize();
    QPainter painter(this);
    // In a widget 400 wide, an image 128 wide starts at 200 - 64 = 136.
    painter.drawImage(
        QRectF(rect()).center() - QPointF(size.width() / 2, size.height() / 2), blurred);
}
