/*
 * Leaves the scrolling to QScrollBar and replaces only the painting. min() and max() map the value
 * onto the bar's height, taking that height as the visible page; paintEvent draws between them,
 * and resizeEvent feeds their difference to the native handle's style.
 */
#include "Base/UIKit/Scroll/VerticalScrollBar.h"

#include <QPainter>

VerticalScrollBar::VerticalScrollBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{ }

double VerticalScrollBar::min() const
{
    const double h = height();
    const double document = maximum() - minimum() + h;
    return document > 0 ? value() * h / document : 0;
}

double VerticalScrollBar::max() const
{
    const double h = height();
    const double document = maximum() - minimum() + h;
    return document > 0 ? (value() + h) * h / document : 0;
}

void VerticalScrollBar::resizeEvent(QResizeEvent *event)
{
    QScrollBar::resizeEvent(event);
    // The native handle must never be shorter than the painted one, and the arrow buttons
    // take no room.
    setStyleSheet(QStringLiteral("QScrollBar:vertical {    padding: 0;}"
                                 "QScrollBar::handle:vertical {min-height:%1;}"
                                 "QScrollBar::sub-line:vertical, QScrollBar::add-line:vertical "
                                 "{    width: 0;    height: 0;}")
                      .arg(max() - min()));
}

void VerticalScrollBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const double top = min();
    const double bottom = max();
    // With minimum, maximum and value at 0 the handle would fill the bar, so nothing is painted.
    if (top == 0 && bottom == height())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 51));
    painter.drawRoundedRect(
        QRect(2, static_cast<int>(top), 8, static_cast<int>(bottom - top)), 4, 4);
    // Inset by one pixel on each side, so the translucent white beneath stays visible as an
    // outline.
    painter.setBrush(QColor(0x1D, 0x1F, 0x23));
    painter.drawRoundedRect(
        QRect(3, static_cast<int>(top + 1), 6, static_cast<int>(bottom - top - 2)), 3, 3);
}
