#pragma once

#include <QColor>
#include <QString>

#include "Base/Core/Animation/AnimationProperty.h"

class AnimationValue;
class IImage;
class QWidget;
struct ImageStyle;
struct TextStyle;

// What ColorButton and ColorToggle share: the text, the owned image, the back, text and
// image colours that glide together along one eased progress, and the painting of all three.
// The owner decides the colour of each of its states. GUI thread only.
class ColorFace
{
public:
    // Which colours retarget() reaches.
    enum Colors {
        AllColors,
        // The back colour; the text and image colours only while there is text or an image.
        ShownColors,
    };

    // Repaints widget at every step of the progress, which rests at its end.
    explicit ColorFace(QWidget *widget);
    ~ColorFace();
    ColorFace(const ColorFace &) = delete;
    ColorFace &operator=(const ColorFace &) = delete;

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    IImage *image() const { return m_image; }
    // Takes ownership; the previous image is deleted. Null removes the image.
    void setImage(IImage *image);

    AnimationProperty<QColor> &backColor() { return m_backColor; }
    AnimationProperty<QColor> &textColor() { return m_textColor; }
    AnimationProperty<QColor> &imageColor() { return m_imageColor; }
    const AnimationProperty<QColor> &backColor() const { return m_backColor; }
    const AnimationProperty<QColor> &textColor() const { return m_textColor; }
    const AnimationProperty<QColor> &imageColor() const { return m_imageColor; }

    // Calls the owner's apply(colour, group) with each colour and the style's group for it.
    template <typename Style, typename Owner, typename Group>
    void retarget(const Style &style, Colors colors, Owner *owner,
        void (Owner::*apply)(AnimationProperty<QColor> &, const Group &))
    {
        (owner->*apply)(m_backColor, style.backColor());
        if (colors == AllColors || !m_text.isEmpty())
            (owner->*apply)(m_textColor, style.textColor());
        if (colors == AllColors || m_image)
            (owner->*apply)(m_imageColor, style.imageColor());
    }

    // Runs the progress from 0 to 1 over seconds; 0 or less shows the destinations at once.
    void startTransition(double seconds);

    template <typename Style>
    void paint(const Style &style) const
    {
        paint(style.roundRadius(), style.textStyle(), style.imageStyle());
    }

private:
    void paint(double roundRadius, const TextStyle &textStyle, const ImageStyle &imageStyle) const;

    QWidget *m_widget;
    QString m_text;
    IImage *m_image = nullptr;
    AnimationValue *m_progress = nullptr;
    AnimationProperty<QColor> m_backColor;
    AnimationProperty<QColor> m_textColor;
    AnimationProperty<QColor> m_imageColor;
};
