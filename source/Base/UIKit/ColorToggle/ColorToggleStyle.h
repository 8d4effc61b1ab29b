#pragma once

#include <QFont>
#include <QPoint>

#include "Base/UIKit/ColorToggle/ToggleStateColorGroup.h"
#include "Base/UIKit/Image/ImageStyle.h"
#include "Base/UIKit/TextStyle/TextStyle.h"

// The whole look of a ColorToggle. Plain value; any thread.
class ColorToggleStyle
{
public:
    // Back white, text black, image white when checked and transparent when unchecked;
    // centred text and image; 0.15 s; radius 4.
    ColorToggleStyle();

    const ToggleStateColorGroup &backColor() const { return m_backColor; }
    void setBackColor(const ToggleStateColorGroup &group) { m_backColor = group; }
    const ToggleStateColorGroup &textColor() const { return m_textColor; }
    void setTextColor(const ToggleStateColorGroup &group) { m_textColor = group; }
    const ToggleStateColorGroup &imageColor() const { return m_imageColor; }
    void setImageColor(const ToggleStateColorGroup &group) { m_imageColor = group; }

    void setBackCheckedNormalColor(const QColor &c) { m_backColor.setCheckedNormal(c); }
    void setBackCheckedHoverColor(const QColor &c) { m_backColor.setCheckedHover(c); }
    void setBackUncheckedNormalColor(const QColor &c) { m_backColor.setUncheckedNormal(c); }
    void setBackUncheckedHoverColor(const QColor &c) { m_backColor.setUncheckedHover(c); }
    void setTextCheckedNormalColor(const QColor &c) { m_textColor.setCheckedNormal(c); }
    void setTextCheckedHoverColor(const QColor &c) { m_textColor.setCheckedHover(c); }
    void setTextUncheckedNormalColor(const QColor &c) { m_textColor.setUncheckedNormal(c); }
    void setTextUncheckedHoverColor(const QColor &c) { m_textColor.setUncheckedHover(c); }
    void setImageCheckedNormalColor(const QColor &c) { m_imageColor.setCheckedNormal(c); }
    void setImageCheckedHoverColor(const QColor &c) { m_imageColor.setCheckedHover(c); }
    void setImageUncheckedNormalColor(const QColor &c) { m_imageColor.setUncheckedNormal(c); }
    void setImageUncheckedHoverColor(const QColor &c) { m_imageColor.setUncheckedHover(c); }

    const TextStyle &textStyle() const { return m_textStyle; }
    void setTextStyle(const TextStyle &style) { m_textStyle = style; }
    void setFont(const QFont &font) { m_textStyle.font = font; }
    // Qt alignment flags.
    void setTextAlign(int alignment) { m_textStyle.alignment = alignment; }
    void setTextOffset(const QPoint &offset) { m_textStyle.offset = offset; }

    const ImageStyle &imageStyle() const { return m_imageStyle; }
    void setImageStyle(const ImageStyle &style) { m_imageStyle = style; }

    // Seconds; 0 or less switches colours at once.
    double colorChangeTime() const { return m_colorChangeTime; }
    void setColorChangeTime(double seconds) { m_colorChangeTime = seconds; }
    double roundRadius() const { return m_roundRadius; }
    void setRoundRadius(double radius) { m_roundRadius = radius; }

private:
    ToggleStateColorGroup m_backColor;
    ToggleStateColorGroup m_textColor;
    ToggleStateColorGroup m_imageColor;
    TextStyle m_textStyle;
    ImageStyle m_imageStyle;
    double m_colorChangeTime = 0.15;
    double m_roundRadius = 4.0;
};
