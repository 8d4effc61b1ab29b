#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

class CommonToolTipper;

// The transport bar's metronome switch, with one dot per beat of the bar in two columns;
// the dot of the beat being played is lit. GUI thread only.
class RIRMetronomeControl : public QWidget
{
    Q_OBJECT

public:
    explicit RIRMetronomeControl(QWidget *parent = nullptr);

    // The dot of that beat lights (-1: none).
    void updateClock(int index);
    int litDot() const { return m_litDot; }
    void setPointCount(int count);
    int pointCount() const { return m_pointCount; }
    bool isChecked() const { return m_checked; }
    // The centre of each dot, in widget coordinates (row by row, left column first).
    QList<QPointF> dotCentres() const;
    CommonToolTipper *toolTipper() const { return m_toolTipper; }

Q_SIGNALS:
    void playNodeMusic(bool isPlay);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void makeToolTip();

    int m_pointCount = 2;
    int m_litDot = -1;
    bool m_checked = false;
    QList<double> m_columnXs {14.0, 27.0};
    bool m_hovered = false;
    CommonToolTipper *m_toolTipper = nullptr;
};
