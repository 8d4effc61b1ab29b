#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"

// Skeleton bodies; the note-language slice replaces them.
ToolBarNoteLangWidget::ToolBarNoteLangWidget(QWidget *parent) : QWidget(parent) { }
ToolBarNoteLangWidget::~ToolBarNoteLangWidget() = default;
void ToolBarNoteLangWidget::setLangLabel(const QString &) { }
QString ToolBarNoteLangWidget::langLabel() const { return {}; }
void ToolBarNoteLangWidget::setCurrLangsList(QList<LanguageNS::Language> langs, bool isNoteLang) { m_currLangs = langs; m_isNoteLang = isNoteLang; }
void ToolBarNoteLangWidget::setDisabledLangsList(QList<LanguageNS::Language> langs) { m_disabledLangs = langs; }
void ToolBarNoteLangWidget::showLangMenu() { }
void ToolBarNoteLangWidget::mouseReleaseEvent(QMouseEvent *) { }
void ToolBarNoteLangWidget::enterEvent(QEnterEvent *) { }
void ToolBarNoteLangWidget::leaveEvent(QEvent *) { }
