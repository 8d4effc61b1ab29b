#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

// A vertical bar slider of a seed's weight, 0..100, growing up from the bottom or down from
// the top. Its own enabled flag only greys and freezes the bar: releases still report, so a
// linked style slider tells its value. GUI thread only.
class RecipeSeedSliderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecipeSeedSliderWidget(QWidget *parent = nullptr);
    ~RecipeSeedSliderWidget() override;

    // Raises no signal.
    void setValue(int value);
    int getValue() const;
    void setPreValue(int value) { m_preValue = value; }
    int getPreValue() const { return m_preValue; }
    void setRectColor(const QColor &color);
    void setIsUp(bool isUp) { m_isUp = isUp; }
    // The slider's own flag; hides QWidget::setEnabled on purpose (the widget keeps taking
    // events so that a release reports).
    void setEnabled(bool enabled);
    bool isSliderEnabled() const { return m_enabled; }
    double opacity() const { return m_opacity; }

Q_SIGNALS:
    void sliderValueChanged(int value);
    void sliderStopped(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void resetToZero();

    QPointF m_pos;
    QColor m_color = QColor(0x90, 0x87, 0xF6);
    bool m_isUp = true;
    bool m_enabled = true;
    double m_opacity = 1.0;
    int m_preValue = 0;
};
