/*
 * A checkable square that paints its colour inside a border, white when checked and transparent
 * otherwise.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserItem.h"

#include <QPainter>

namespace {

constexpr int kSide = 16;
constexpr int kFrame = 2;

} // namespace

TrackColorChooserItem::TrackColorChooserItem(const QColor &color, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(color)
{
    setCheckable(true);
    // Checking one swatch unchecks its siblings under the same parent, and clicking the checked
    // one again leaves it checked.
    setAutoExclusive(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize TrackColorChooserItem::sizeHint() const
{
    return QSize(kSide, kSide);
}

QSize TrackColorChooserItem::minimumSizeHint() const
{
    return sizeHint();
}

void TrackColorChooserItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), isChecked() ? QColor(Qt::white) : QColor(Qt::transparent));
    // Drawn second, over the fill above, so only the border shows it: a side of 16 leaves a 12 by
    // 12 centre.
    painter.fillRect(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame), m_color);
}
