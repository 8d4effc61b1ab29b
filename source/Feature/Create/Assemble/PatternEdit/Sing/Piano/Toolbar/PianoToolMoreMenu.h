#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;

// The options of the musical scale: key, scale and whether the rows fold to it. Shown while
// the scale is on. Set programmatically, nothing is signalled; only the user's choices are.
// GUI thread only.
class PianoToolMoreMenu : public QWidget
{
    Q_OBJECT

public:
    explicit PianoToolMoreMenu(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    void setConf(const QString &key, const QString &scale);
    QString key() const;
    QString scale() const;

    bool isFoldBtnChecked() const;
    void setFoldBtnChecked(bool checked);
    bool isFoldBtnEnabled() const;
    void setFoldBtnEnabled(bool enabled);
    // Remembers a fold that the pitch tools undid, so that it comes back with the note tools.
    bool isDisabledFromNoteMode() const { return m_disabledFromNoteMode; }
    void setDisabledFromNoteMode(bool disabled) { m_disabledFromNoteMode = disabled; }

    QComboBox *keyBox() const { return m_keyBox; }
    QComboBox *scaleBox() const { return m_scaleBox; }
    QPushButton *foldButton() const { return m_foldButton; }

signals:
    void confChanged(QString key, QString scale);
    void musicalScaleFoldChanged(bool fold);

private:
    QComboBox *m_keyBox;
    QComboBox *m_scaleBox;
    QPushButton *m_foldButton;
    bool m_disabledFromNoteMode = false;
};
