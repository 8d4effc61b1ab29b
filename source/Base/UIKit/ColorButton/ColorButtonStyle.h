#pragma once

#include <QFont>
#include <QPoint>

#include "Base/UIKit/ColorButton/ButtonColorGroup.h"
#include "Base/UIKit/Image/ImageStyle.h"
#include "Base/UIKit/TextStyle/TextStyle.h"

// The whole look of a ColorButton. Plain value; any thread.
class ColorButtonStyle
{
public:
    // Back white, text black, image white; centred text and image; 0.15 s; radius 4.
    ColorButtonStyle();

    const ButtonColorGroup &backColor() const { return m_backColor; }
    void setBackColor(const ButtonColorGroup &group) { m_backColor = group; }
    const ButtonColorGroup &textColor() const { return m_textColor; }
    void setTextColor(const ButtonColorGroup &group) { m_textColor = group; }
    const ButtonColorGroup &imageColor() const { return m_imageColor; }
    void setImageColor(const ButtonColorGroup &group) { m_imageColor = group; }

    void setBackNormalColor(const QColor &color) { m_backColor.setNormal(color); }
    void setBackHoverColor(const QColor &color) { m_backColor.setHover(color); }
    void setBackPressedColor(const QColor &color) { m_backColor.setPressed(color); }
    void setTextNormalColor(const QColor &color) { m_textColor.setNormal(color); }
    void setTextHoverColor(const QColor &color) { m_textColor.setHover(color); }
    void setTextPressedColor(const QColor &color) { m_textColor.setPressed(color); }
    void setImageNormalColor(const QColor &color) { m_imageColor.setNormal(color); }
    void setImageHoverColor(const QColor &color) { m_imageColor.setHover(color); }
    void setImagePressedColor(const QColor &color) { m_imageColor.setPressed(color); }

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
    ButtonColorGroup m_backColor;
    ButtonColorGroup m_textColor;
    ButtonColorGroup m_imageColor;
    TextStyle m_textStyle;
    ImageStyle m_imageStyle;
    double m_colorChangeTime = 0.15;
    double m_roundRadius = 4.0;
};
