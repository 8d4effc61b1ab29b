#pragma once

#include <QColor>
#include <QString>

#include "Base/Core/Animation/AnimationProperty.h"
#include "Base/UIKit/Button/Button.h"
#include "Base/UIKit/ColorButton/ColorButtonStyle.h"
#include "Base/UIKit/ColorButton/internal/ColorFace.h"

class IImage;

// A painted push button whose back, text and icon colours glide to the colours of its
// state (normal, hover, pressed) on every press, release, enter and leave. Connect to
// Button::clicked. GUI thread only.
class ColorButton : public Button
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    const ColorButtonStyle &style() const { return m_style; }
    // Retargets the colours to the new style's state colours without restarting the
    // transition.
    void setStyle(const ColorButtonStyle &style);

    QString text() const { return m_face.text(); }
    void setText(const QString &text) { m_face.setText(text); }
    IImage *image() const { return m_face.image(); }
    // Takes ownership; the previous image is deleted. Null removes the image.
    void setImage(IImage *image) { m_face.setImage(image); }

    // The colours shown now.
    QColor backColor() const { return m_face.backColor().value(); }
    QColor textColor() const { return m_face.textColor().value(); }
    QColor imageColor() const { return m_face.imageColor().value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

    // Starts a transition from the colours shown now to the state colours.
    void changeColor();
    // Start = the colour shown now, destination = the state colour of the group.
    void correctColorSE(AnimationProperty<QColor> &property, const ButtonColorGroup &group);
    // Destination = the state colour of the group.
    void changeDestinationColor(AnimationProperty<QColor> &property, const ButtonColorGroup &group);

private slots:
    void onMousePress();
    void onMouseRelease();
    void onMouseEnter();
    void onMouseExit();

private:
    // Pressed wins over hover.
    QColor stateColor(const ButtonColorGroup &group) const;

    ColorButtonStyle m_style;
    ColorFace m_face;
};
