#pragma once

#include <QColor>
#include <QFlags>
#include <QWidget>

// A transparent overlay that paints a soft shadow strip along chosen edges of its own
// rectangle. It never takes mouse input. Setters do not repaint: call update() after
// changing a visible shadow. GUI thread only.
class CommonShadowWidget : public QWidget
{
    Q_OBJECT
public:
    enum Direction {
        None = 0,
        Left = 1,
        Right = 2,
        Top = 4,
        Bottom = 8,
    };
    Q_ENUM(Direction)
    Q_DECLARE_FLAGS(Directions, Direction)

    enum ShadowStyle {
        Light = 0,
        Dark = 1,
    };
    Q_ENUM(ShadowStyle)

    explicit CommonShadowWidget(QWidget *parent = nullptr);

    // Also replaces both colours with the style's preset. A value outside the enumeration
    // stops the program.
    void setShadowStyle(ShadowStyle style);
    ShadowStyle shadowStyle() const { return m_shadowStyle; }

    const Directions &directions() const { return m_directions; }
    void setDirections(const Directions &directions) { m_directions = directions; }
    // Depth of each strip in pixels.
    double distance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }

    // The colour at the widget's edge and the one `distance` pixels inside it.
    QColor edgeColor() const { return m_edgeColor; }
    QColor innerColor() const { return m_innerColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Directions m_directions = None;
    double m_distance = 12.0;
    float m_opacity = 0.2f;
    ShadowStyle m_shadowStyle = Light;
    QColor m_edgeColor;
    QColor m_innerColor;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CommonShadowWidget::Directions)
