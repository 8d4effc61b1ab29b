#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PatternToolBaseControl.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolBaseControl::PatternToolBaseControl(QWidget *parent) : QWidget(parent) { }
PatternToolBaseControl::~PatternToolBaseControl() = default;
void PatternToolBaseControl::setImg(const QString &img) { m_img = img; }
void PatternToolBaseControl::setBtnChecked(bool on) { m_checked = on; }
void PatternToolBaseControl::setHasIndicator(bool) { }
void PatternToolBaseControl::setIndicatorChecked(bool) { }
void PatternToolBaseControl::setToolBtnOn() { m_hasMenu = true; }
void PatternToolBaseControl::mousePressEvent(QMouseEvent *event) { QWidget::mousePressEvent(event); }
void PatternToolBaseControl::mouseReleaseEvent(QMouseEvent *event) { QWidget::mouseReleaseEvent(event); }
void PatternToolBaseControl::mouseMoveEvent(QMouseEvent *event) { QWidget::mouseMoveEvent(event); }
void PatternToolBaseControl::enterEvent(QEnterEvent *event) { QWidget::enterEvent(event); }
void PatternToolBaseControl::leaveEvent(QEvent *event) { QWidget::leaveEvent(event); }
