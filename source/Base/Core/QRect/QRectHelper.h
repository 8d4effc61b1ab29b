#pragma once

#include <QRectF>

class QWidget;

// GUI thread only.
class QRectHelper
{
public:
    // The rectangle, in logical pixels, along which a pen one device pixel wide stays
    // inside the widget.
    static QRectF rectForDrawingBorder(const QWidget *widget);
};
