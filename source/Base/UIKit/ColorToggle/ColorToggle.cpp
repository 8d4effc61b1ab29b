#include "Base/UIKit/ColorToggle/ColorToggle.h"

ColorToggle::ColorToggle(QWidget *parent)
    : Toggle(parent)
    , m_face(this)
{
    m_face.retarget(m_style, ColorFace::AllColors, this, &ColorToggle::changeDestinationColor);

    connect(this, &Button::mouseEnter, this, &ColorToggle::onMouseEnter);
    connect(this, &Button::mouseExit, this, &ColorToggle::onMouseExit);
    connect(this, &Toggle::checkedChange, this, &ColorToggle::onCheckedChange);
}

void ColorToggle::setStyle(const ColorToggleStyle &style)
{
    m_style = style;
    m_face.retarget(m_style, ColorFace::AllColors, this, &ColorToggle::changeDestinationColor);
    update();
}

void ColorToggle::syncUI(bool checked)
{
    const bool wasChecked = isChecked();
    syncChecked(checked);
    changeColor();
    syncChecked(wasChecked);
}

void ColorToggle::onMouseEnter()
{
    changeColor();
}

void ColorToggle::onMouseExit()
{
    changeColor();
}

void ColorToggle::onCheckedChange(bool)
{
    changeColor();
}

QColor ColorToggle::stateColor(const ToggleStateColorGroup &group) const
{
    const ToggleColorGroup &colors = isChecked() ? group.checked() : group.unchecked();
    return isHover() ? colors.hover() : colors.normal();
}

void ColorToggle::changeDestinationColor(
    AnimationProperty<QColor> &property, const ToggleStateColorGroup &group)
{
    property.setDestinationValue(stateColor(group));
}

void ColorToggle::correctColorSE(
    AnimationProperty<QColor> &property, const ToggleStateColorGroup &group)
{
    property.setStartValue(property.value());
    property.setDestinationValue(stateColor(group));
}

void ColorToggle::changeColor()
{
    m_face.retarget(m_style, ColorFace::ShownColors, this, &ColorToggle::correctColorSE);
    m_face.startTransition(m_style.colorChangeTime());
}

void ColorToggle::paintEvent(QPaintEvent *)
{
    m_face.paint(m_style);
}
