#pragma once

#include <QWidget>

// A plain toolbar control without a tool tip.
class PatternToolTitleControl : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void makeToolTip() { }
};
