#pragma once

#include <QString>
#include <QWidget>

class PianoToolMoreKeyMenuItem;
class PianoToolMoreScaleMenuItem;
class QFrame;
class QPushButton;

// The scale settings bar: the key and scale choosers and the fold button. Shown while the
// scale is on and the user opened it. Set programmatically, nothing is signalled; only the
// user's picks are. GUI thread only.
class PianoToolMoreMenu : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QWidget *mainWidget = nullptr;
        QWidget *mainWidget2 = nullptr;
        PianoToolMoreKeyMenuItem *keyMenuItem = nullptr;
        QFrame *line2 = nullptr;
        PianoToolMoreScaleMenuItem *scaleMenuItem = nullptr;
        QFrame *line1 = nullptr;
        QPushButton *foldBtn = nullptr;
    };

    explicit PianoToolMoreMenu(QWidget *parent = nullptr);
    ~PianoToolMoreMenu() override;

    void setConf(const QString &tone, const QString &scale);

    bool isFoldBtnChecked() const;
    void setFoldBtnChecked(bool checked);
    bool isFoldBtnEnabled() const;
    void setFoldBtnEnabled(bool enabled);
    // Remembers a fold that the pitch tools undid, so that it comes back with the note tools.
    bool isDisabledFromNoteMode() const { return m_disabledFromNoteMode; }
    void setDisabledFromNoteMode(bool disabled) { m_disabledFromNoteMode = disabled; }

    const Ui &ui() const { return *m_ui; }
    PianoToolMoreKeyMenuItem *keyMenuItem() const { return m_ui->keyMenuItem; }
    PianoToolMoreScaleMenuItem *scaleMenuItem() const { return m_ui->scaleMenuItem; }
    QPushButton *foldButton() const { return m_ui->foldBtn; }

signals:
    void confChanged(QString tone, QString scale);
    void musicalScaleFoldChanged(bool isFold);

private slots:
    void toggleScaleFold(bool checked);

private:
    void setUpForm();
    void onChooserChanged(QWidget *chooser);

    Ui *m_ui = nullptr;
    bool m_disabledFromNoteMode = false;
};
