#pragma once

#include <QByteArray>

#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"

class FileNameEditWithBrowse;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The project and log inspector: shows the plain content of a project envelope or an
// encrypted log, and packs edited text back into an envelope. A top-level window deleted
// when closed; every state lives in its controls. GUI thread only.
class ProjectSpyMainWidget : public NavigatorWidget
{
    Q_OBJECT

public:
    explicit ProjectSpyMainWidget(QWidget *parent = nullptr);
    ~ProjectSpyMainWidget() override;

    // The encrypted source the radio buttons choose: the named file's bytes or the pasted
    // text. Empty (after a message) when the file does not open.
    QByteArray getEncryptedData();
    // 1, 2 or 1000, from the chosen item's data.
    int currentEncryptVersion() const;

    // The plain content of an envelope (a JSON object) or else of a log text. Empty after a
    // message when nothing could be read.
    QByteArray decrypt(const QByteArray &data);
    QByteArray decryptSegments(QByteArray data);
    QByteArray encrypt(const QByteArray &data, int version);

    // Reads the log file as source and shows what decrypts of it; quiet (no message box), so
    // that it can run while the window opens.
    void showLogFile(const QString &path);

private:
    void buildForm();
    // As decrypt; read says whether anything was read (false after a failure message).
    QByteArray decryptChecked(const QByteArray &data, bool *read);
    // Replaces the file whole, owner-only; false after a message.
    bool writeFile(const QString &path, const QByteArray &bytes);
    void onDecryptClicked();
    void onDecryptToClicked();
    void onEncryptClicked();
    void updateSourceControls();

    QRadioButton *m_fromFileRadioButton = nullptr;
    QRadioButton *m_fromDataRadioButton = nullptr;
    QButtonGroup *m_encryptedSrcButtonGroup = nullptr;
    FileNameEditWithBrowse *m_fileNameBrowseWidget = nullptr;
    QPlainTextEdit *m_encryptedEdit = nullptr;
    QPushButton *m_decryptButton = nullptr;
    QPushButton *m_decryptToButton = nullptr;
    QCheckBox *m_makeJSONprettyCheckBox = nullptr;
    QPushButton *m_encryptButton = nullptr;
    QComboBox *m_cryptoVersionComboBox = nullptr;
    QPlainTextEdit *m_decryptedEdit = nullptr;
};
