#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

// The musical-scale control above the key column: shows the key and the scale; hovered, it
// turns into the scale's on/off switch and the button that shows the scale settings bar. It
// only reports choices; the view applies them to the rows. GUI thread only.
class PianoToolFoldControl : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QStackedWidget *stackedWidget = nullptr;
        QWidget *scaleLabelPage = nullptr;
        QWidget *labelPanel = nullptr;
        QLabel *toneLabel = nullptr;
        QLabel *scaleLabel = nullptr;
        QWidget *scaleSwitchPage = nullptr;
        QWidget *switchPanel = nullptr;
        QPushButton *scaleSwitchBtn = nullptr;
        QPushButton *scaleTriBtn = nullptr;
    };

    explicit PianoToolFoldControl(QWidget *parent = nullptr);
    ~PianoToolFoldControl() override;

    QSize sizeHint() const override;

    // The scale name elided to the label's 50 px.
    QString getElidedTextForScaleLabel() const;

    const Ui &ui() const { return *m_ui; }
    bool isMusicalScaleOn() const;
    QString tone() const { return m_tone; }
    QString scale() const { return m_scale; }

public slots:
    // From the settings bar: a pick always means the scale is on.
    void handleConfChanged(const QString &tone, const QString &scale);

signals:
    void musicalScaleChanged(bool checked, int toneIndex, QString scale);
    void musicalScaleConfWidVisible(bool isVisible, QString tone, QString scale);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    void switchScale(bool checked);
    void toggleScaleConfVisible(bool checked);

private:
    void setUpForm();
    void updateTriIcon();

    Ui *m_ui = nullptr;
    QString m_tone = QStringLiteral("C");
    QString m_scale = QStringLiteral("Major");
};
