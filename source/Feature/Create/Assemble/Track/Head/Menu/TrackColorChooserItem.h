#pragma once

#include <QAbstractButton>
#include <QColor>

// One swatch of the colour chooser; checked shows a 2-pixel white frame. GUI thread only.
class TrackColorChooserItem : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TrackColorChooserItem(const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
