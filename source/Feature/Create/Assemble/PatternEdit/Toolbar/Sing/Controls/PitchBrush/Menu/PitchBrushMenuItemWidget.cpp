#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/Menu/PitchBrushMenuItemWidget.h"

// Skeleton bodies; the controls slice replaces them.
PitchBrushMenuItemWidget::PitchBrushMenuItemWidget(QWidget *parent) : QWidget(parent) { }
PitchBrushMenuItemWidget::~PitchBrushMenuItemWidget() = default;
void PitchBrushMenuItemWidget::setText(const QString &) { }
QString PitchBrushMenuItemWidget::text() const { return {}; }
void PitchBrushMenuItemWidget::setImage(const QString &img) { m_img = img; }
void PitchBrushMenuItemWidget::setChecked(bool) { }
bool PitchBrushMenuItemWidget::isChecked() const { return false; }
void PitchBrushMenuItemWidget::setBorderRadius(const QString &) { }
QSize PitchBrushMenuItemWidget::sizeHint() const { return QSize(118, 34); }
void PitchBrushMenuItemWidget::mouseReleaseEvent(QMouseEvent *) { emit toolSelected(); }
void PitchBrushMenuItemWidget::enterEvent(QEnterEvent *event) { QWidget::enterEvent(event); }
void PitchBrushMenuItemWidget::leaveEvent(QEvent *event) { QWidget::leaveEvent(event); }
