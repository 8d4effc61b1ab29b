#include "Base/UIKit/ColorButton/ColorButton.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "Base/Core/Animation/AnimationPathSVT.h"
#include "Base/Core/Animation/AnimationValue.h"
#include "Base/UIKit/Image/IImage.h"
#include "Base/Utils/Math/MathUtils.h"

namespace {

AnimationPath *easeOutPath()
{
    AnimationPath *path = AnimationPathSVT::EaseOut ? AnimationPathSVT::EaseOut->clone() : nullptr;
    return path ? path : AnimationPathSVT::Linear->clone();
}

} // namespace

ColorButton::ColorButton(QWidget *parent)
    : Button(parent)
{
    m_progress = new AnimationValue(this, easeOutPath(), [this](double) { update(); });
    // The progress rests at its end, so the destinations below show at once.
    m_progress->animateTo(1, 1, 0);
    for (auto *property : {&m_backColor, &m_textColor, &m_imageColor})
        property->setDriver(m_progress);
    changeDestinationColor(m_backColor, m_style.backColor());
    changeDestinationColor(m_textColor, m_style.textColor());
    changeDestinationColor(m_imageColor, m_style.imageColor());

    connect(this, &Button::mousePress, this, &ColorButton::onMousePress);
    connect(this, &Button::mouseRelease, this, &ColorButton::onMouseRelease);
    connect(this, &Button::mouseEnter, this, &ColorButton::onMouseEnter);
    connect(this, &Button::mouseExit, this, &ColorButton::onMouseExit);
}

ColorButton::~ColorButton()
{
    delete m_image;
}

void ColorButton::setStyle(const ColorButtonStyle &style)
{
    m_style = style;
    changeDestinationColor(m_backColor, m_style.backColor());
    changeDestinationColor(m_textColor, m_style.textColor());
    changeDestinationColor(m_imageColor, m_style.imageColor());
    update();
}

void ColorButton::setText(const QString &text)
{
    m_text = text;
    update();
}

void ColorButton::setImage(IImage *image)
{
    if (image == m_image)
        return;
    delete m_image;
    m_image = image;
    update();
}

QColor ColorButton::stateColor(const ButtonColorGroup &group) const
{
    if (isPressed())
        return group.pressed();
    if (isHover())
        return group.hover();
    return group.normal();
}

void ColorButton::changeDestinationColor(
    AnimationProperty<QColor> &property, const ButtonColorGroup &group)
{
    property.setDestinationValue(stateColor(group));
}

void ColorButton::correctColorSE(AnimationProperty<QColor> &property, const ButtonColorGroup &group)
{
    property.setStartValue(property.value());
    property.setDestinationValue(stateColor(group));
}

void ColorButton::changeColor()
{
    correctColorSE(m_backColor, m_style.backColor());
    if (!m_text.isEmpty())
        correctColorSE(m_textColor, m_style.textColor());
    if (m_image)
        correctColorSE(m_imageColor, m_style.imageColor());
    m_progress->animateTo(0, 1, m_style.colorChangeTime());
    // The progress would otherwise keep its old value until the clock's next tick, and an
    // event arriving before that tick would take its start from colours never shown.
    if (m_progress->isRunning())
        m_progress->tick();
}

void ColorButton::onMousePress()
{
    changeColor();
}

void ColorButton::onMouseRelease()
{
    changeColor();
}

void ColorButton::onMouseEnter()
{
    // While held, the pressed colours stay until the release.
    if (!isPressed())
        changeColor();
}

void ColorButton::onMouseExit()
{
    if (!isPressed())
        changeColor();
}

void ColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF frame(0, 0, width(), height());
    const double radius = std::abs(m_style.roundRadius());
    painter.setBrush(backColor());
    painter.drawRoundedRect(frame, radius, radius);

    if (!m_text.isEmpty()) {
        const TextStyle &textStyle = m_style.textStyle();
        painter.setPen(textColor());
        painter.setFont(textStyle.font);
        painter.drawText(frame.translated(textStyle.offset), textStyle.alignment, m_text);
    }

    if (m_image) {
        const double ratio = metric(PdmDevicePixelRatioScaled) / devicePixelRatioFScale();
        QImage picture = m_image->image(ratio).convertToFormat(QImage::Format_ARGB32);
        MathUtils::Multiply(picture, imageColor().rgba());
        const ImageStyle &imageStyle = m_style.imageStyle();
        const QRectF target = MathUtils::GetRectFromAlign(
            frame, imageStyle.offset, QSizeF(m_image->size()), imageStyle.alignment);
        painter.drawImage(target, picture);
    }
}
