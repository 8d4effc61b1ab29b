/*
 * Exposes the rectangle and the radii as Qt properties in which storing, notifying and painting
 * form one chain: a changed value is stored, its signal fires, and a repaint follows. The signals
 * carry no value, so a listener reads the getter.
 */
#pragma once

#include <QRectF>
#include <QWidget>

// Paints one rounded rectangle with its own radius per corner. GUI thread only.
class TestCustomRoundedRectCanvasWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QRectF baseRect READ baseRect WRITE setBaseRect NOTIFY baseRectChanged)
    Q_PROPERTY(double topLeft READ topLeft WRITE setTopLeft NOTIFY topLeftChanged)
    Q_PROPERTY(double topRight READ topRight WRITE setTopRight NOTIFY topRightChanged)
    Q_PROPERTY(double bottomRight READ bottomRight WRITE setBottomRight NOTIFY bottomRightChanged)
    Q_PROPERTY(double bottomLeft READ bottomLeft WRITE setBottomLeft NOTIFY bottomLeftChanged)

public:
    explicit TestCustomRoundedRectCanvasWidget(QWidget *parent = nullptr);

    QRectF baseRect() const { return m_baseRect; }
    void setBaseRect(const QRectF &baseRect);
    double topLeft() const { return m_topLeft; }
    void setTopLeft(double radius);
    double topRight() const { return m_topRight; }
    void setTopRight(double radius);
    double bottomRight() const { return m_bottomRight; }
    void setBottomRight(double radius);
    double bottomLeft() const { return m_bottomLeft; }
    void setBottomLeft(double radius);

Q_SIGNALS:
    void baseRectChanged();
    void topLeftChanged();
    void topRightChanged();
    void bottomRightChanged();
    void bottomLeftChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // These defaults repeat the starting values of the spin boxes in TestCustomRoundedRectForm.
    // The form sends nothing to the canvas before the first click on Update, so changing one side
    // alone makes editors and picture disagree at start.
    QRectF m_baseRect {0, 0, 50, 30};
    double m_topLeft = 10;
    double m_topRight = 0;
    double m_bottomRight = 20;
    double m_bottomLeft = 6;
};
