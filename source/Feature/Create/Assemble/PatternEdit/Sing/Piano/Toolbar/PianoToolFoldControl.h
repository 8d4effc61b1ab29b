#pragma once

#include <QPushButton>
#include <QString>

// The musical-scale switch of the piano roll. Turning it on highlights the chosen key and
// scale and shows the scale options; the options report back through handleConfChanged.
// GUI thread only.
class PianoToolFoldControl : public QPushButton
{
    Q_OBJECT

public:
    explicit PianoToolFoldControl(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    bool isMusicalScaleOn() const { return isChecked(); }
    // The tonic's pitch class and the scale's name.
    int primaryTone() const { return m_primaryTone; }
    QString scaleConf() const { return m_scale; }

public slots:
    // key: a pitch-class name ("C", "C#" ...); an unknown key or scale keeps the old one.
    void handleConfChanged(const QString &key, const QString &scale);

signals:
    void musicalScaleChanged(bool on, int primaryTone, QString scale);
    void musicalScaleConfWidVisible(bool visible, QString key, QString scale);

private:
    void onToggled(bool on);

    int m_primaryTone = 0;
    QString m_scale = QStringLiteral("Major");
};
