#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"

// Skeleton bodies; the controls slice replaces them.
PatternToolFoldControl::PatternToolFoldControl(QWidget *parent) : QWidget(parent) { }
PatternToolFoldControl::~PatternToolFoldControl() = default;
void PatternToolFoldControl::setFold(bool fold) { m_fold = fold; }
void PatternToolFoldControl::makeToolTip() { }
void PatternToolFoldControl::setNormalColor(const QString &colour) { m_normalColor = colour; }
void PatternToolFoldControl::setHoverColor(const QString &colour) { m_hoverColor = colour; }
void PatternToolFoldControl::mousePressEvent(QMouseEvent *) { }
void PatternToolFoldControl::mouseReleaseEvent(QMouseEvent *) { setFold(!m_fold); emit foldWidClicked(); }
void PatternToolFoldControl::enterEvent(QEnterEvent *) { }
void PatternToolFoldControl::leaveEvent(QEvent *) { }
