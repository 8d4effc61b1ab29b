#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBGCoverWidget.h"

NoteLRCEditBGCoverWidget::NoteLRCEditBGCoverWidget(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The hint alone keeps it a child: it only asks for no system frame if ever made a window.
    setWindowFlag(Qt::FramelessWindowHint, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void NoteLRCEditBGCoverWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
}
