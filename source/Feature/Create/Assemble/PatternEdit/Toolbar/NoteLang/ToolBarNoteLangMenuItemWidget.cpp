#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuItemWidget.h"

// Skeleton bodies; the note-language slice replaces them.
ToolBarNoteLangMenuItemWidget::ToolBarNoteLangMenuItemWidget(QWidget *parent) : QWidget(parent) { }
ToolBarNoteLangMenuItemWidget::~ToolBarNoteLangMenuItemWidget() = default;
void ToolBarNoteLangMenuItemWidget::setItemText(const QString &) { }
QString ToolBarNoteLangMenuItemWidget::itemText() const { return {}; }
void ToolBarNoteLangMenuItemWidget::setItemChecked() { }
bool ToolBarNoteLangMenuItemWidget::isItemChecked() const { return false; }
void ToolBarNoteLangMenuItemWidget::setItemDisabled() { m_disabled = true; }
void ToolBarNoteLangMenuItemWidget::mouseReleaseEvent(QMouseEvent *) { }
void ToolBarNoteLangMenuItemWidget::enterEvent(QEnterEvent *) { }
void ToolBarNoteLangMenuItemWidget::leaveEvent(QEvent *) { }
