#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Ui {
class EmptyTrackTransButton;
}

// A large icon-and-text button of the empty track's conversion page, with a pressed look
// and an optional painted dashed-circle icon. GUI thread only.
class EmptyTrackTransButton : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyTrackTransButton(QWidget *parent = nullptr);
    ~EmptyTrackTransButton() override;

    void setTextLabel(const QString &text);
    // SVG resource paths; rendered at the widget's pixel ratio.
    void setIconLabel(const QString &normalPath, const QString &pressedPath);
    void setUsePaint(bool usePaint);

    bool isPressed() const { return m_pressed; }
    bool usesPaint() const { return m_usePaint; }
    double pixelRatio() const { return m_ratio; }
    QPixmap normalPixmap() const { return m_normalPixmap; }
    QPixmap pressedPixmap() const { return m_pressedPixmap; }
    Ui::EmptyTrackTransButton *ui() const { return m_ui; }

Q_SIGNALS:
    // A left click released inside the button.
    void btnClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void generateNewPixmap();
    void setPressedLook(bool pressed);
    void paintDashedCircle();

    Ui::EmptyTrackTransButton *m_ui;
    QString m_normalPath;
    QString m_pressedPath;
    QPixmap m_normalPixmap;
    QPixmap m_pressedPixmap;
    double m_ratio = 0.0;
    bool m_pressed = false;
    bool m_usePaint = false;
};
