#pragma once

#include <QWidget>

// The drop-position marker between seeds while a seed is dragged: a one-pixel white line
// along its right edge. GUI thread only.
class RecipeSeedDragLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeSeedDragLineWidget(QWidget *parent = nullptr);
    ~RecipeSeedDragLineWidget() override;
};
