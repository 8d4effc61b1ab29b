#pragma once

#include <QWidget>

// The square above the header column, left of the ruler. GUI thread only.
class DummyTopLeftButton : public QWidget
{
    Q_OBJECT

public:
    explicit DummyTopLeftButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
