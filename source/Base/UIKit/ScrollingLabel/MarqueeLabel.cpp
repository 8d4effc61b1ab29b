/*
 * The text, font, margin and colour setters mark the cached picture stale, and the next paint
 * rebuilds it for the current pixel ratio. A PermanentAnimationValue supplies the distance
 * scrolled, mapped from seconds by path(), and its valueChanged signal schedules a repaint. While
 * it runs, paintEvent draws two copies one period apart, and drawCache cuts each to the space
 * inside the margins.
 */
#include "Base/UIKit/ScrollingLabel/MarqueeLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Base/Core/Animation/PermanentAnimationValue.h"
#include "Base/Utils/Math/MathUtils.h"

MarqueeLabel::MarqueeLabel(QWidget *parent)
    : QWidget(parent)
    , m_scrollPosition(new PermanentAnimationValue(this))
{
    m_scrollPosition->setMapping(path());
    connect(m_scrollPosition, &PermanentAnimationValue::valueChanged, this,
        qOverload<>(&QWidget::update));
}

void MarqueeLabel::setText(const QString &text)
{
    m_text = text;
    invalidateCache();
}

void MarqueeLabel::setFont(const QFont &font)
{
    m_font = font;
    invalidateCache();
}

void MarqueeLabel::setMargin(const QMargins &margin)
{
    m_margin = margin;
    invalidateCache();
}

void MarqueeLabel::setColor(const QColor &color)
{
    m_color = color;
    invalidateCache();
}

void MarqueeLabel::setVelocity(double velocity)
{
    m_velocity = velocity;
    // A running position restarts from where it stands with the new mapping.
    m_scrollPosition->setMapping(path());
}

void MarqueeLabel::startScroll()
{
    m_scrollPosition->start();
}

void MarqueeLabel::stopScroll()
{
    m_scrollPosition->stop();
}

void MarqueeLabel::reset()
{
    m_scrollPosition->setValue(0);
}

bool MarqueeLabel::isScrolling() const
{
    return m_scrollPosition->isRunning();
}

double MarqueeLabel::scrollPosition() const
{
    return m_scrollPosition->value();
}

bool MarqueeLabel::needScroll() const
{
    // Measures afresh, because m_textSize is set only while the cache is built and may still be
    // unset or stale.
    return getTextSize().width() > width() - m_margin.left() - m_margin.right();
}

QRect MarqueeLabel::viewRect() const
{
    // QRect's corner points are inclusive, hence the -1: width 100 with side margins of 10 spans
    // 10 to 89, which is 80 pixels.
    return QRect(QPoint(m_margin.left(), m_margin.top()),
        QPoint(width() - 1 - m_margin.right(), height() - 1 - m_margin.bottom()));
}

QSize MarqueeLabel::getTextSize() const
{
    return QFontMetrics(m_font).size(Qt::TextSingleLine, m_text);
}

std::function<double(double)> MarqueeLabel::path() const
{
    // The function holds a bare pointer to the label, so it must not outlive it.
    return [this](double seconds) { return seconds * m_velocity; };
}

void MarqueeLabel::invalidateCache()
{
    // No real ratio equals 0, so the next paint rebuilds the picture.
    m_cacheRatio = 0;
    update();
}

void MarqueeLabel::paintEvent(QPaintEvent *)
{
    const double ratio = metric(PdmDevicePixelRatioScaled) / devicePixelRatioFScale();
    if (m_cacheRatio != ratio)
        generateCache(ratio);

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isScrolling()) {
        // Text of 200 with a gap of 30 repeats every 230 pixels; at distance 500 the shift is 40
        // and the copies go to -40 and 190.
        const double period = m_textSize.width() + m_gap;
        // A second copy fills the gap behind the first, so the loop is seamless.
        const double shift = period > 0 ? std::fmod(scrollPosition(), period) : 0.0;
        drawCache(&painter, -shift);
        drawCache(&painter, period - shift);
    } else {
        drawCache(&painter, 0);
    }
}

void MarqueeLabel::generateCache(double devicePixelRatio)
{
    m_cacheRatio = devicePixelRatio;
    m_textSize = getTextSize();
    const int available = height() - m_margin.top() - m_margin.bottom();
    if (available < m_textSize.height())
        m_textSize.setHeight(std::max(available, 0));

    m_cache = QPixmap(qRound(m_textSize.width() * devicePixelRatio),
        qRound(m_textSize.height() * devicePixelRatio));
    m_cache.setDevicePixelRatio(devicePixelRatio);
    // An empty text or no room in height gives a null pixmap, which cannot be painted on;
    // drawCache then draws nothing.
    if (m_cache.isNull())
        return;
    m_cache.fill(Qt::transparent);

    QPainter painter(&m_cache);
    painter.setPen(m_color);
    painter.setFont(m_font);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(m_cache.size())), m_text);
}

void MarqueeLabel::drawCache(QPainter *painter, double x)
{
    if (m_cache.isNull())
        return;
    const QRectF view(m_margin.left(), m_margin.top(), width() - m_margin.left() - m_margin.right(),
        height() - m_margin.top() - m_margin.bottom());
    const QRectF target = MathUtils::GetRectFromAlign(
        view, QPointF(x, 0), QSizeF(m_textSize), Qt::AlignLeft | Qt::AlignVCenter);
    // A target starting 30 pixels left of a 100 pixel view with 160 pixels of text has cutLeft 30
    // and cutRight -30, leaving 100 visible.
    const double cutLeft = std::max(view.left() - target.left(), 0.0);
    const double cutRight = std::min(view.right() - target.right(), 0.0);
    const double visible = m_textSize.width() + cutRight - cutLeft;
    if (visible <= 0)
        return;
    // The source rectangle counts the pixmap's own pixels, the target logical ones, so only the
    // source is scaled by the ratio.
    const QRectF source(
        cutLeft * m_cacheRatio, 0, visible * m_cacheRatio, m_textSize.height() * m_cacheRatio);
    painter->drawPixmap(QRectF(target.left() + cutLeft, target.top(), visible, m_textSize.height()),
        m_cache, source);
}
