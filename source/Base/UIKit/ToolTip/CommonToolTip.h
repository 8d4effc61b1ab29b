#pragma once

#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QScreen;
class QTimer;

// A small frameless tip window: a bold main text and an optional grey sub text (typically
// a shortcut). Shown, placed and hidden by a CommonToolTipper; hides by itself 10 s after
// the last show. GUI thread only.
class CommonToolTip : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)

public:
    enum Type {
        // Full opacity at once; presses on the control leave it alone.
        Instant = 0,
        // Fades in after a pause each time it shows; a press on the control hides it.
        Delayed = 1,
    };

    // Any other value places the tip centred on the anchor.
    enum PosMode {
        Above = 0,
        Below = 1,
        Center = 2,
    };

    CommonToolTip(Type type, QString mainText, QString subText, QWidget *parent = nullptr);

    Type type() const { return m_type; }
    // A value outside Type stops the program.
    void setType(Type type);

    QString mainText() const;
    void setMainText(const QString &mainText);
    QString subText() const;
    // The sub label shows only while the text is non-empty.
    void setSubText(const QString &subText);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

    // anchor is in global coordinates; the tip stays inside screen's available area (not
    // clamped horizontally without a screen).
    void changePos(PosMode mode, const QRect &anchor, QScreen *screen);

    // Shows a hidden tip (fading in for Delayed); always restarts the hide timer.
    void doShow();
    void doHide();

signals:
    void opacityChanged(double opacity);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Type m_type;
    QLabel *m_mainLabel = nullptr;
    QLabel *m_subLabel = nullptr;
    QTimer *m_hideTimer = nullptr;
    double m_opacity = 1.0;
    QGraphicsOpacityEffect *m_opacityEffect = nullptr;
    QPropertyAnimation *m_fadeAnimation = nullptr;
};
