/*
 * Draws the animation clock's rate as text and as a bar, repainting on each AnimationManager
 * update. showEvent() and hideEvent() start and stop m_keepTicking as a pair, so a hidden meter
 * does not hold the clock awake.
 */
#include "Test/Unit/Units/Global/FPSWidget.h"

#include <QPainter>

#include <algorithm>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/Animation/PermanentAnimationValue.h"

namespace {
constexpr int kMaxFps = 120;
}

FPSWidget::FPSWidget(QWidget *parent)
    : QWidget(parent)
    , m_keepTicking(new PermanentAnimationValue(this))
{
    connect(AnimationManager::instance(), &AnimationManager::update, this,
        qOverload<>(&QWidget::update));
}

void FPSWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_keepTicking->start();
}

void FPSWidget::hideEvent(QHideEvent *event)
{
    m_keepTicking->stop();
    QWidget::hideEvent(event);
}

void FPSWidget::paintEvent(QPaintEvent *)
{
    // The cast drops the fraction, so 60.9 is shown as 60 and stays orange; green starts at 61.
    const int fps = static_cast<int>(std::min(AnimationManager::FPS(), double(kMaxFps)));
    const int w = width();
    const int h = height();

    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignTop | Qt::AlignLeft,
        QStringLiteral("FPS：") + QString::number(fps));

    // A one-pixel outline reaches one row past the given height: at h = 36, top is 17 and the bar
    // 18, ending on row 35, the last one.
    const int top = (h - 1) / 2;
    const int barHeight = h / 2;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, top, w, barHeight);

    QColor barColor(255, 0, 0);
    if (fps >= 61)
        barColor = QColor(0, 255, 0);
    else if (fps >= 31)
        barColor = QColor(255, 128, 0);
    painter.setBrush(barColor);
    // At 60 fps and a width of 240 the bar is 60 / 120 * 240 = 120 pixels wide.
    painter.drawRect(0, top, static_cast<int>(double(fps) / kMaxFps * w), barHeight);
}
