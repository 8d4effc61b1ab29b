#pragma once

#include <QRectF>

class QPainter;
class QWidget;

// How both image widgets start painting: anti-aliased with smooth pixmaps, clipped
// (replacing any clip) to their whole area rounded by cornerRadius. Returns that area.
// GUI thread only.
QRectF beginRoundedImagePaint(QPainter &painter, const QWidget &widget, double cornerRadius);
