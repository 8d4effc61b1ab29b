/*
 * Declares a canvas whose two properties control the blur and announce their changes, so controls
 * can be connected straight to the setters.
 */
#pragma once

#include <QImage>
#include <QWidget>

// Paints the application logo blurred, centred at its natural size. GUI thread only.
class TestBlurImageCanvasWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(
        bool preferQuality READ preferQuality WRITE setPreferQuality NOTIFY preferQualityChanged)

public:
    explicit TestBlurImageCanvasWidget(QWidget *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool preferQuality() const { return m_preferQuality; }
    void setPreferQuality(bool preferQuality);

Q_SIGNALS:
    void radiusChanged();
    void preferQualityChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Equals the start value of the form's spin box; the form connects after filling its controls,
    // so a different value here would not be corrected until the user edits the box.
    double m_radius = 5.0;
    bool m_preferQuality = true;
    QImage m_image;
};
