#pragma once

#include <QWidget>

// The see-through sheet laid over the whole studio while the lyric box is open: it draws
// nothing and takes the mouse and the keys that would otherwise reach the studio. A child
// widget of the studio window. GUI thread only.
class NoteLRCEditBGCoverWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NoteLRCEditBGCoverWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
