#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolMaxControl::PatternToolMaxControl(QWidget *parent) : QWidget(parent) { }
PatternToolMaxControl::~PatternToolMaxControl() = default;
void PatternToolMaxControl::setMaxWidChecked(bool max) { m_max = max; }
void PatternToolMaxControl::mouseReleaseEvent(QMouseEvent *) { setMaxWidChecked(!m_max); emit maxWidClicked(m_max); }
void PatternToolMaxControl::enterEvent(QEnterEvent *) { }
void PatternToolMaxControl::leaveEvent(QEvent *) { }
