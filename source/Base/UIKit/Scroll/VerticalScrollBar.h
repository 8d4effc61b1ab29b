#pragma once

#include <QScrollBar>

// A vertical QScrollBar with the native behaviour (drag, paging, wheel, keys) that paints
// only a slim rounded handle. GUI thread only.
class VerticalScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit VerticalScrollBar(QWidget *parent = nullptr);

    // Top and bottom of the painted handle, in pixels of the bar.
    double min() const;
    double max() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
