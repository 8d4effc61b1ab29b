#pragma once

#include <QColor>

class QWidget;
class WidgetDprChangeDetector;

// Fills an editor panel's background from inside its paintEvent: square while its window
// counts as maximised (no window corner to follow), else with the bottom-right corner
// rounded; the panel's translucent background shows through the corner.
void paintPanelBackground(QWidget *panel, const WidgetDprChangeDetector *watcher,
    const QColor &colour, double bottomRightRadius = 8.0);
