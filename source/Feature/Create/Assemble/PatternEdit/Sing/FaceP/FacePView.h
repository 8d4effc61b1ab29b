#pragma once

#include <QWidget>

// The parameter curve view under the piano roll. The piano-roll state holds the one the
// parameter panel registers and repaints it when the shown pattern's synthesis state changes.
class FacePView : public QWidget
{
    Q_OBJECT

public:
    explicit FacePView(QWidget *parent = nullptr);
};
