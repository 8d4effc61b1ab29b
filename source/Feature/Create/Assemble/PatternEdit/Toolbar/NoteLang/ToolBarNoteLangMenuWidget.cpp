#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuWidget.h"

// Skeleton bodies; the note-language slice replaces them.
ToolBarNoteLangMenuWidget::ToolBarNoteLangMenuWidget(QWidget *parent) : QWidget(parent) { }
ToolBarNoteLangMenuWidget::~ToolBarNoteLangMenuWidget() = default;
void ToolBarNoteLangMenuWidget::initMenu() { }
void ToolBarNoteLangMenuWidget::setCurrentLangs(const QList<LanguageNS::Language> &) { }
void ToolBarNoteLangMenuWidget::setDisabledLangs(const QList<LanguageNS::Language> &) { }
void ToolBarNoteLangMenuWidget::setTitleLabelText(const QString &) { }
QString ToolBarNoteLangMenuWidget::titleLabelText() const { return {}; }
QSize ToolBarNoteLangMenuWidget::sizeHint() const { return QWidget::sizeHint(); }
