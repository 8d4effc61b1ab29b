#pragma once

#include <QWidget>

class QLabel;

// The router chooser in the voice-seed list's title: the router's name and a small
// triangle, lit while hovered or while its menu is open. GUI thread only.
class VoiceSeedToolButton : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceSeedToolButton(QWidget *parent = nullptr);

    // A disabled button hides its triangle and ignores presses.
    void setBtnEnabled(bool enabled);
    bool getBtnEnabled() const { return m_enabled; }
    // Checked while the menu it opened is shown.
    void setBtnChecked(bool checked);
    bool getBtnChecked() const { return m_checked; }
    void setLabelStyle(bool lit);
    void setTextLabel(const QString &text);
    QString getTextLabel() const;

    QSize sizeHint() const override;

signals:
    // A left press while enabled and not checked.
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWidget *m_mainWid = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_indicatorLabel = nullptr;
    bool m_enabled = true;
    bool m_checked = false;
};
