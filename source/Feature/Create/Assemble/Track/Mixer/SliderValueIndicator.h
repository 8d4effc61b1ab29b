#pragma once

#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The small floating label that shows a fader's or slider's value while it is dragged, just
// above the control. A frameless tool window owned by its parent; starts hidden. GUI thread
// only.
class SliderValueIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit SliderValueIndicator(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // Centres the indicator on the point's x (kept within the control's horizontal span)
    // with its lowest row 8 rows above the control's top; both in global coordinates.
    void changePos(const QPointF &globalPos, const QRect &globalControlRect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};
