#pragma once

#include <QColor>
#include <QString>

#include "Base/Core/Animation/AnimationProperty.h"
#include "Base/UIKit/Button/Toggle.h"
#include "Base/UIKit/ColorButton/internal/ColorFace.h"
#include "Base/UIKit/ColorToggle/ColorToggleStyle.h"

class IImage;

// A painted checkable button whose back, text and icon colours glide to the colours of
// its checked and hover state on every enter, leave and change of the checked state.
// State changes are announced by Toggle::checkedChange. GUI thread only.
class ColorToggle : public Toggle
{
    Q_OBJECT
public:
    explicit ColorToggle(QWidget *parent = nullptr);

    const ColorToggleStyle &style() const { return m_style; }
    // Retargets the colours to the new style's state colours without restarting the
    // transition.
    void setStyle(const ColorToggleStyle &style);

    QString text() const { return m_face.text(); }
    void setText(const QString &text) { m_face.setText(text); }
    IImage *image() const { return m_face.image(); }
    // Takes ownership; the previous image is deleted. Null removes the image.
    void setImage(IImage *image) { m_face.setImage(image); }

    // The colours shown now.
    QColor backColor() const { return m_face.backColor().value(); }
    QColor textColor() const { return m_face.textColor().value(); }
    QColor imageColor() const { return m_face.imageColor().value(); }

    // Moves the colours towards those of `checked` while the checked state stays as it is.
    void syncUI(bool checked);

public slots:
    void onMouseEnter();
    void onMouseExit();
    void onCheckedChange(bool isChecked);

protected:
    void paintEvent(QPaintEvent *event) override;

    // Starts a transition from the colours shown now to the state colours.
    void changeColor();
    // Start = the colour shown now, destination = the state colour of the group.
    void correctColorSE(AnimationProperty<QColor> &property, const ToggleStateColorGroup &group);
    // Destination = the state colour of the group.
    void changeDestinationColor(
        AnimationProperty<QColor> &property, const ToggleStateColorGroup &group);

private:
    QColor stateColor(const ToggleStateColorGroup &group) const;

    ColorToggleStyle m_style;
    ColorFace m_face;
};
