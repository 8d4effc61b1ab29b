/*
 * Steps through a list of image paths on a QObject timer and writes each one into the widget's own
 * style sheet. The setters only store a value and signal it; the next tick picks up the frames,
 * key and extra declarations, while the frame rate is read when the timer starts. A timer id of 0
 * means stopped, and starting, stopping and destruction all rely on that.
 */
#include "Base/UIKit/FrameAnimation/FrameAnimateWidget.h"

#include <QImage>
#include <QPixmap>
#include <QTimerEvent>

FrameAnimateWidget::FrameAnimateWidget(QWidget *parent)
    : QLabel(parent)
{ }

FrameAnimateWidget::~FrameAnimateWidget()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
}

void FrameAnimateWidget::setAnimateKey(const QString &key)
{
    m_animateKey = key;
    emit animateKeyChanged();
}

void FrameAnimateWidget::setNoOfFramesPerSecond(int framesPerSecond)
{
    // Zero must never be stored, because startAnimating divides by this value.
    if (framesPerSecond <= 0)
        return;
    m_noOfFramesPerSecond = framesPerSecond;
    emit noOfFramesPerSecondChanged();
}

void FrameAnimateWidget::setFrameSequence(const QStringList &frames)
{
    m_frameSequence = frames;
    emit frameSequenceChanged();
}

void FrameAnimateWidget::setAssociateStyleSheet(const QString &styleSheet)
{
    m_associateStyleSheet = styleSheet;
    emit associateStyleSheetChanged();
}

void FrameAnimateWidget::startAnimating()
{
    if (m_timerId != 0)
        return;
    // Integer division sets the interval in milliseconds: 30 frames per second gives 33.
    m_timerId = startTimer(1000 / m_noOfFramesPerSecond, Qt::CoarseTimer);
}

void FrameAnimateWidget::stopAnimating()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    // Only the index is rewound; the style sheet keeps showing the last frame until the next tick.
    m_index = 0;
}

void FrameAnimateWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QLabel::timerEvent(event);
        return;
    }

    const int count = int(m_frameSequence.size());
    // Three frames run 0, 1, 2, 0. The same test brings the index back to 0 when the list has been
    // replaced by a shorter one.
    m_index = m_index + 1 < count ? m_index + 1 : 0;
    // With an empty list the index is 0 and so is the count, so the tick ends before at() is
    // reached.
    if (m_index < 0 || m_index >= count)
        return;
    animateByStyleSheet(m_frameSequence.at(m_index));
}

void FrameAnimateWidget::animateByStyleSheet(const QString &frame)
{
    // For a widget named "spin" and the key "image", a frame ":/a.png" gives "#spin{image:
    // url(:/a.png); }" when there are no extra declarations.
    setStyleSheet(QStringLiteral("#%1{%2: url(%3); %4}")
                      .arg(objectName(), m_animateKey, frame, m_associateStyleSheet));
}

void FrameAnimateWidget::animateByPixMap(const QString &frame)
{
    const double ratio = devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(QImage(frame));
    pixmap.setDevicePixelRatio(ratio);
    // Scaling is done in device pixels: a 100x50 widget at ratio 2 offers 200x100, so a square
    // picture becomes 100x100 pixels. Tagged with the ratio again below, it covers 50x50 logical
    // pixels.
    pixmap = pixmap.scaled(size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(pixmap);
    setAlignment(Qt::AlignCenter);
}
