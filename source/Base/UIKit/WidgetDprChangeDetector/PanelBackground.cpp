/*
 * Fills the panel in one colour, reading the window state at each paint; a null watcher counts as
 * not maximised and gives the rounded corner.
 */
#include "Base/UIKit/WidgetDprChangeDetector/PanelBackground.h"

#include <QPainter>
#include <QWidget>

#include "Base/Core/QPainterPath/QPainterPathHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

void paintPanelBackground(QWidget *panel, const WidgetDprChangeDetector *watcher,
    const QColor &colour, double bottomRightRadius)
{
    QPainter painter(panel);
    painter.setRenderHint(QPainter::Antialiasing);
    // No outline, so the fill alone defines the shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (watcher && watcher->isWindowConsideredMaximized()) {
        painter.drawRect(panel->rect());
        return;
    }
    painter.drawPath(QPainterPathHelper::painterPathOfRoundedRect(
        QRectF(panel->rect()), 0, 0, bottomRightRadius, 0));
}
