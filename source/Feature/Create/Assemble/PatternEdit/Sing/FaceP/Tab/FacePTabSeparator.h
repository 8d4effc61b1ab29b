#pragma once

#include <QWidget>

// A short vertical line between groups of tabs.
class FacePTabSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit FacePTabSeparator(QWidget *parent = nullptr);
};
