/*
 * Paints a scroll handle as a rounded bar with a darker one inset by a pixel. The base class
 * supplies the handle's two ends for the track length set through setLength.
 */
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedVScrollBar.h"

#include <QPainter>

VoiceSeedVScrollBar::VoiceSeedVScrollBar(QScrollBar *mirrored)
    : FakeScrollBar(mirrored)
{ }

void VoiceSeedVScrollBar::setLength(double viewLength, double paintLength)
{
    m_viewLength = viewLength;
    m_paintLength = paintLength;
    update();
}

void VoiceSeedVScrollBar::paintEvent(QPaintEvent *)
{
    const double length = m_paintLength;
    const double start = min(length);
    const double end = max(length);
    // Nothing to scroll, or no bar to mirror.
    if ((start == 0 && end == length) || end <= start)
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(69, 70, 73));
    // With ends at 50 and 110 the outer bar is 8 by 60 and the inner one 6 by 58.
    painter.drawRoundedRect(QRectF(0, start, 8, end - start), 4, 4);
    painter.setBrush(QColor(27, 29, 34));
    painter.drawRoundedRect(QRectF(1, start + 1, 6, end - start - 2), 3, 3);
}
