/*
 * Renders the styled button into a pixmap and paints that, asking the style again when the state,
 * text, icon, icon size, widget size or pixel ratio differs from the last rendering.
 */
#include "Feature/Create/Assemble/Singer/Library/List/SingerPicturedPushButton.h"

#include <QPainter>
#include <QStyleOptionButton>

#include <cmath>

SingerPicturedPushButton::SingerPicturedPushButton(QWidget *parent)
    : QPushButton(parent)
{ }

SingerPicturedPushButton::SingerPicturedPushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{ }

void SingerPicturedPushButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const double ratio = devicePixelRatioF();
    const qint64 iconKey = option.icon.cacheKey();
    if (m_face.isNull() || m_faceState != option.state || m_faceText != option.text
        || m_faceIconKey != iconKey || m_faceIconSize != option.iconSize || m_faceSize != size()
        || m_face.devicePixelRatio() != ratio) {
        // One face is kept, so hovering and leaving renders twice.
        m_faceState = option.state;
        m_faceText = option.text;
        m_faceIconKey = iconKey;
        m_faceIconSize = option.iconSize;
        m_faceSize = size();
        m_face = QPixmap(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
        // A button of zero width or height gives a null pixmap, on which no painter can open; the
        // null face forces another attempt at the next paint.
        if (m_face.isNull())
            return;
        m_face.setDevicePixelRatio(ratio);
        m_face.fill(Qt::transparent);
        QPainter facePainter(&m_face);
        style()->drawControl(QStyle::CE_PushButton, &option, &facePainter, this);
    }
    QPainter(this).drawPixmap(0, 0, m_face);
}
