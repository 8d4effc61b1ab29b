#include "Feature/Create/Assemble/Topbar/Controls/RIRRecordControl.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

namespace {

constexpr int kDotDiameter = 18;
const QRect kDisabledIconRect(4, 11, 32, 32);

} // namespace

RIRRecordControl::RIRRecordControl(QWidget *parent)
    : QWidget(parent)
{
    makeToolTip();
}

void RIRRecordControl::btnClick()
{
    m_checked = !m_checked;
    Q_EMIT btnClicked(m_checked);
    update();
}

void RIRRecordControl::setBtnChecked(bool checked)
{
    m_checked = checked;
    update();
}

void RIRRecordControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    update();
    event->accept();
}

void RIRRecordControl::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (rect().contains(event->position().toPoint())) {
        m_checked = !m_checked;
        Q_EMIT btnClicked(m_checked);
    }
    update();
    event->accept();
}

void RIRRecordControl::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void RIRRecordControl::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void RIRRecordControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!isEnabled()) {
        const qreal ratio = devicePixelRatioF();
        const QSize pixelSize(
            qRound(kDisabledIconRect.width() * ratio), qRound(kDisabledIconRect.height() * ratio));
        QPixmap icon
            = QIcon(QStringLiteral(":/res/Feature/Create/Assemble/Topbar/record_disabled.svg"))
                  .pixmap(pixelSize);
        painter.drawPixmap(kDisabledIconRect, icon);
        return;
    }
    if (m_hovered || m_pressed)
        painter.fillRect(rect(), QColor(26, 27, 31, 126));
    QColor dot = m_checked ? QColor(235, 87, 87) : QColor(255, 255, 255);
    dot.setAlpha(m_pressed ? 127 : 255);
    painter.setBrush(dot);
    const QRectF circle((width() - kDotDiameter) / 2.0, (height() - kDotDiameter) / 2.0,
        kDotDiameter, kDotDiameter);
    painter.drawEllipse(circle);
}

void RIRRecordControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Below, tr("录音"), QStringLiteral("R"));
}
