/*
 * Wraps a text label in a translucent window with a rounded background, which setText fits to its
 * text and changePos places above a control.
 */
#include "Feature/Create/Assemble/Track/Mixer/SliderValueIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Qt::ToolTip makes it a window despite the parent, so it can be drawn outside the slider that
// owns it.
SliderValueIndicator::SliderValueIndicator(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::ToolTip)
    , m_label(new QLabel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_label->setStyleSheet(QStringLiteral("color: white"));
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    hide();
}

QString SliderValueIndicator::text() const
{
    return m_label->text();
}

void SliderValueIndicator::setText(const QString &text)
{
    if (m_label->text() == text)
        return;
    m_label->setText(text);
    adjustSize();
}

void SliderValueIndicator::changePos(const QPointF &globalPos, const QRect &globalControlRect)
{
    const double x = std::clamp(
        globalPos.x(), double(globalControlRect.left()), double(globalControlRect.right()));
    // With a control from 100 to 163 and the pointer at 200, x is 163; a width of 31 gives left =
    // 163 - 15 = 148.
    const int left = int(std::lround(x)) - (width() - 1) / 2;
    // A control top of 300 and a height of 28 give 265, so the lowest row is 292.
    const int top = globalControlRect.top() - (height() - 1) - 8;
    move(left, top);
}

void SliderValueIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x22, 0x26));
    painter.drawRoundedRect(rect(), 4, 4, Qt::AbsoluteSize);
}
