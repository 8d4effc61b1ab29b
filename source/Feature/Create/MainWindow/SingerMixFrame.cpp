/*
 * Carries each resize of the frame over to its container child, found by name every time, so a
 * frame without one behaves as a plain QFrame.
 */
#include "Feature/Create/MainWindow/SingerMixFrame.h"

#include <QResizeEvent>

SingerMixFrame::SingerMixFrame(QWidget *parent)
    : QFrame(parent)
{ }

QWidget *SingerMixFrame::content() const
{
    return findChild<QWidget *>(QStringLiteral("trackControlWidget"));
}

void SingerMixFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    QWidget *container = content();
    if (!container)
        return;
    container->setFixedHeight(height());
    if (m_expandContent)
        container->setFixedWidth(width());
}
