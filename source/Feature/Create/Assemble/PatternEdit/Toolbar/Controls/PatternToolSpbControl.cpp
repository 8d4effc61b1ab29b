#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolSpbControl::PatternToolSpbControl(QWidget *parent) : QWidget(parent) { }
PatternToolSpbControl::~PatternToolSpbControl() = default;
void PatternToolSpbControl::setSegmentPerBeatValue(const QString &) { }
QString PatternToolSpbControl::getSegmentPerBeatValue() const { return {}; }
void PatternToolSpbControl::setSegmentPerBeatChecked(bool open) { m_open = open; }
void PatternToolSpbControl::makeToolTip() { }
void PatternToolSpbControl::mouseReleaseEvent(QMouseEvent *) { if (m_open) return; setSegmentPerBeatChecked(true); emit spbWidgetClicked(); }
void PatternToolSpbControl::enterEvent(QEnterEvent *) { }
void PatternToolSpbControl::leaveEvent(QEvent *) { }
