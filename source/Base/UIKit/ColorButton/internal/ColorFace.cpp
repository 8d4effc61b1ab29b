#include "Base/UIKit/ColorButton/internal/ColorFace.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Animation/AnimationValue.h"
#include "Base/UIKit/Image/IImage.h"
#include "Base/UIKit/Image/ImageStyle.h"
#include "Base/UIKit/TextStyle/TextStyle.h"
#include "Base/Utils/Math/MathUtils.h"

namespace {

AnimationPath *easeOutPath()
{
    AnimationPath *path = AnimationPathSVT::EaseOut ? AnimationPathSVT::EaseOut->clone() : nullptr;
    return path ? path : AnimationPathSVT::Linear->clone();
}

} // namespace

ColorFace::ColorFace(QWidget *widget)
    : m_widget(widget)
{
    m_progress = new AnimationValue(widget, easeOutPath(), [widget](double) { widget->update(); });
    // The progress rests at its end, so destinations set now show at once.
    m_progress->animateTo(1, 1, 0);
    for (auto *property : {&m_backColor, &m_textColor, &m_imageColor})
        property->setDriver(m_progress);
}

ColorFace::~ColorFace()
{
    delete m_image;
}

void ColorFace::setText(const QString &text)
{
    m_text = text;
    m_widget->update();
}

void ColorFace::setImage(IImage *image)
{
    if (image == m_image)
        return;
    delete m_image;
    m_image = image;
    m_widget->update();
}

void ColorFace::startTransition(double seconds)
{
    m_progress->animateTo(0, 1, seconds);
    // The progress would otherwise keep its old value until the clock's next tick, and an
    // event arriving before that tick would take its start from colours never shown.
    if (m_progress->isRunning())
        m_progress->tick();
}

void ColorFace::paint(
    double roundRadius, const TextStyle &textStyle, const ImageStyle &imageStyle) const
{
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF frame(0, 0, m_widget->width(), m_widget->height());
    const double radius = std::abs(roundRadius);
    painter.setBrush(m_backColor.value());
    painter.drawRoundedRect(frame, radius, radius);

    if (!m_text.isEmpty()) {
        painter.setPen(m_textColor.value());
        painter.setFont(textStyle.font);
        painter.drawText(frame.translated(textStyle.offset), textStyle.alignment, m_text);
    }

    if (m_image) {
        // The paint device's scaled ratio metric / 65536.
        const double ratio = m_widget->devicePixelRatio();
        QImage picture = m_image->image(ratio).convertToFormat(QImage::Format_ARGB32);
        MathUtils::Multiply(picture, m_imageColor.value().rgba());
        const QRectF target = MathUtils::GetRectFromAlign(
            frame, imageStyle.offset, QSizeF(m_image->size()), imageStyle.alignment);
        painter.drawImage(target, picture);
    }
}
