#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"

#include <QPainter>
#include <QPainterPath>

#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

namespace {
constexpr qreal kCornerRadius = 8.0;
} // namespace

PatternEditInvalidView::PatternEditInvalidView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &PatternEditInvalidView::textChanged, this, qOverload<>(&QWidget::update));
    m_dprDetector = WidgetDprChangeDetector::get(this);
    // The corner follows the window's maximised state.
    if (m_dprDetector) {
        connect(m_dprDetector, &WidgetDprChangeDetector::windowStateChanged, this,
            qOverload<>(&QWidget::update));
    }
}

void PatternEditInvalidView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void PatternEditInvalidView::overrideSizeHint(const QSize &size)
{
    m_sizeHintOverride = size;
    updateGeometry();
}

void PatternEditInvalidView::overrideMinSizeHint(const QSize &size)
{
    m_minSizeHintOverride = size;
    updateGeometry();
}

QSize PatternEditInvalidView::sizeHint() const
{
    if (m_sizeHintOverride.width() < 0 || m_sizeHintOverride.height() < 0)
        return QWidget::sizeHint();
    return m_sizeHintOverride;
}

QSize PatternEditInvalidView::minimumSizeHint() const
{
    if (m_minSizeHintOverride.width() < 0 || m_minSizeHintOverride.height() < 0)
        return QWidget::minimumSizeHint();
    return m_minSizeHintOverride;
}

void PatternEditInvalidView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x22, 0x26));
    const QRectF area(0, 0, width(), height());
    if (m_dprDetector && m_dprDetector->isWindowConsideredMaximized()) {
        painter.drawRect(area);
    } else {
        // Only the bottom-right corner is rounded: the panel's edge against the window's.
        const qreal r = kCornerRadius;
        QPainterPath path;
        path.moveTo(area.topLeft());
        path.lineTo(area.topRight());
        path.lineTo(area.right(), area.bottom() - r);
        path.arcTo(QRectF(area.right() - 2 * r, area.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(area.bottomLeft());
        path.closeSubpath();
        painter.drawPath(path);
    }

    QFont font;
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 128));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
