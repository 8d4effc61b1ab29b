#pragma once

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

struct AudioDeviceChangedDialogForm;

// Tells that the output device list changed and offers the devices, the new one
// preselected; reports the confirmed one and changes nothing itself. Deletes itself when
// closed. The content is made at the first show, open or exec. GUI thread only.
class AudioDeviceChangedDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    explicit AudioDeviceChangedDialog(QWidget *parent = nullptr);
    ~AudioDeviceChangedDialog() override;

    // Lists the engine's output devices; preselects the first of newDevices, or the
    // current device when the set is empty (the first entry when the name is not listed).
    void updateDeviceList(const QSet<QString> &newDevices);
    QString currentDevice() const;
    QList<QString> deviceList() const { return m_deviceList; }

    // The setters emit only on a real change.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize &iconSize);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // Unlike QDialog::open, sets no window modality.
    void open() override;
    int exec() override;
    void show();

Q_SIGNALS:
    void outputDeviceConfirmed(const QString &outputDevice);
    void iconChanged();
    void iconSizeChanged();
    void titleChanged();
    void messageChanged();

public Q_SLOTS:
    void onCancelClicked();
    void onConfirmClicked();

private:
    void makeContent();

    AudioDeviceChangedDialogForm *m_ui = nullptr;
    QList<QString> m_deviceList;
    QSet<QString> m_newDevices;
    QString m_icon;
    QSize m_iconSize {46, 46};
    QString m_title;
    QString m_message;
    bool m_contentMade = false;
};
