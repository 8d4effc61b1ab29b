#include "Base/UIKit/ColorButton/ColorButton.h"

ColorButton::ColorButton(QWidget *parent)
    : Button(parent)
    , m_face(this)
{
    m_face.retarget(m_style, ColorFace::AllColors, this, &ColorButton::changeDestinationColor);

    connect(this, &Button::mousePress, this, &ColorButton::onMousePress);
    connect(this, &Button::mouseRelease, this, &ColorButton::onMouseRelease);
    connect(this, &Button::mouseEnter, this, &ColorButton::onMouseEnter);
    connect(this, &Button::mouseExit, this, &ColorButton::onMouseExit);
}

void ColorButton::setStyle(const ColorButtonStyle &style)
{
    m_style = style;
    m_face.retarget(m_style, ColorFace::AllColors, this, &ColorButton::changeDestinationColor);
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
    m_face.retarget(m_style, ColorFace::ShownColors, this, &ColorButton::correctColorSE);
    m_face.startTransition(m_style.colorChangeTime());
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
    m_face.paint(m_style);
}
