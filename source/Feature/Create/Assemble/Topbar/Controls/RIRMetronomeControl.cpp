/*
 * Paints a grid of beat dots over a background that shows the checked and hover states. A left
 * press toggles the switch and emits the new state, while updateClock() moves the lit dot from
 * outside. Each change of state ends in update(), and paintEvent() takes the positions from
 * dotCentres().
 */
#include "Feature/Create/Assemble/Topbar/Controls/RIRMetronomeControl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "Base/UIKit/ToolTip/CommonToolTipper.h"

namespace {

constexpr double kDotDiameter = 8.0;
constexpr int kRowDistance = 12;

} // namespace

RIRMetronomeControl::RIRMetronomeControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    installEventFilter(this);
    makeToolTip();
}

void RIRMetronomeControl::updateClock(int index)
{
    // Not checked against the dot count: an index without a dot simply lights none.
    m_litDot = index;
    update();
}

void RIRMetronomeControl::setPointCount(int count)
{
    if (count == m_pointCount)
        return;
    m_pointCount = count;
    update();
}

QList<QPointF> RIRMetronomeControl::dotCentres() const
{
    QList<QPointF> centres;
    if (m_pointCount < 1)
        return centres;
    // Rows laid out for the 54 px control; one or two dots sit on its middle row.
    int firstRowY = 9;
    if (m_pointCount <= 2)
        firstRowY = height() / 2;
    else if (m_pointCount <= 4)
        firstRowY = 21;
    else if (m_pointCount <= 6)
        firstRowY = 15;
    // Even indexes go left, odd ones right, with a new row every two dots. With 4 dots the rows
    // are at 21 and 33, so dot 3 sits at (27, 33).
    for (int i = 0; i < m_pointCount; ++i)
        centres.append(QPointF(m_columnXs.at(i % 2), firstRowY + (i / 2) * kRowDistance));
    return centres;
}

bool RIRMetronomeControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            m_hovered = event->type() == QEvent::HoverEnter;
            update();
            // Hover events end here and don't reach the widget's own event handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RIRMetronomeControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_checked = !m_checked;
    // Switching on lights the first dot at once. This is set before the signal, so a listener's
    // updateClock() isn't overwritten.
    m_litDot = m_checked ? 0 : -1;
    update();
    Q_EMIT playNodeMusic(m_checked);
    event->accept();
}

void RIRMetronomeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The checked background wins, so hovering shows no change while the switch is on.
    if (m_checked)
        painter.fillRect(rect(), QColor(144, 135, 246));
    else if (m_hovered)
        painter.fillRect(rect(), QColor(144, 135, 246, 127));
    const QList<QPointF> centres = dotCentres();
    for (int i = 0; i < centres.size(); ++i) {
        painter.setBrush(i == m_litDot ? QColor(255, 255, 255) : QColor(255, 255, 255, 76));
        painter.drawEllipse(centres.at(i), kDotDiameter / 2.0, kDotDiameter / 2.0);
    }
}

void RIRMetronomeControl::makeToolTip()
{
    m_toolTipper = new CommonToolTipper(
        this, CommonToolTip::Instant, CommonToolTip::Below, tr("节拍器"), QString());
}
