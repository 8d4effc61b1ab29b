/*
 * Lets the base label paint its text, then lays a gradient over the right edge when the text is
 * wider than the room between the margins.
 */
#include "Feature/Create/Assemble/Singer/Library/List/SingerMaqueeLabel.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kFadeWidth = 20;
const QColor kPanelBackground(32, 34, 38);

} // namespace

SingerMaqueeLabel::SingerMaqueeLabel(QWidget *parent)
    : HoverScrollLabel(parent)
{ }

void SingerMaqueeLabel::paintEvent(QPaintEvent *event)
{
    HoverScrollLabel::paintEvent(event);
    if (!textOverflows())
        return;
    const QRect view = viewRect();
    // right() is the last pixel inside the view, hence the 19: with right() at 99 the fade covers
    // 80 to 99.
    const QRect fade(view.right() - (kFadeWidth - 1), view.top(), kFadeWidth, view.height());
    QLinearGradient gradient(fade.left(), 0, fade.left() + kFadeWidth, 0);
    QColor transparent = kPanelBackground;
    transparent.setAlpha(0);
    gradient.setColorAt(0, transparent);
    gradient.setColorAt(1, kPanelBackground);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(fade, gradient);
}

bool SingerMaqueeLabel::textOverflows()
{
    if (m_measuredTextWidth < 0 || m_measuredText != text() || m_measuredFont != font()) {
        m_measuredText = text();
        m_measuredFont = font();
        m_measuredTextWidth = getTextSize().width();
    }
    const QMargins margins = margin();
    // Compared with the current width on each call, so a resize needs no new measurement.
    return m_measuredTextWidth > width() - margins.left() - margins.right();
}
